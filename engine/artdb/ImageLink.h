// The image link store: an image of record N starts in the record's link folder DB.DAT\N and is
// moved, when first placed, into the database's shared image folder "_%%image"; a link file
// DB.DAT\N\BASE.lnk then names its copy there for every later placement.
#pragma once

#include <cstddef>
#include <cstdint>

// Bytes of an image path: a folder of 255 bytes, the shared folder and a name of 63.
inline constexpr std::size_t kImagePathSize = 512;

// Whether an image name can be used: at most orba_name_limit (63) bytes, not empty, and after an
// optional leading backslash no backslash, slash, colon or "..".
bool IsSafeImageName(const char* name);

// The link file of an image name of record n: FOLDER\DB.DAT\N\BASE.lnk, BASE the name up to its
// first period, at most 59 bytes (never half a character). False when it cannot be built.
bool ImageLinkFile(const char* folder, const char* database, int32_t n, const char* name, char* path);

// The full path of the image name (length-prefixed: a length byte, then the characters) of
// record n of the database, moving it into the shared image folder on its first use. 0 with
// the path; -1 for an unsafe name or copy name, a link file that names another image, a missing
// database folder, 1,000 names taken, or a link file that cannot be written (the image is then
// moved back); the system's error code when the move fails. Nothing is moved or written for an
// unsafe name.
int32_t ResolveImageLink(const char* database, int32_t n, const unsigned char* name, char* path);
