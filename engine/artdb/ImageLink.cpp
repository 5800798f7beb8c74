/*
 * Resolves a stored image name to its file in the database's shared image folder, moving the image
 * there from its record's link folder on first use. ResolveImageLink drives the rest.
 * IsSafeImageName screens the name and ImageLinkFile builds the link path. Then either an existing
 * link file is read back through ReadMarkerLines, or FreeCopyName picks an unused copy name, the
 * image is moved and WriteLinkFile records the move.
 */
#include "engine/artdb/ImageLink.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/artdb/MarkerLines.h"
#include "engine/artdb/RecordFile.h"
#include "engine/artdb/ShiftJisCut.h"
#include "engine/requests/EngineFiles.h"
#include "engine/requests/EngineGlobals.h"
#include "engine/requests/EngineMemory.h"

namespace {

constexpr char kImageFolder[] = "\\_%%image";

std::size_t NameLimit() { return static_cast<std::size_t>(Engine()->orba_name_limit); }

std::string Joined(const std::string& folder, const std::string& name) {
  // A name with a leading backslash is appended as it is, so "\a.png" and "a.png" both give
  // FOLDER\a.png.
  return folder + (name[0] == '\\' ? "" : "\\") + name;
}

bool Exists(const std::string& path) {
  const HFILE file = _lopen(path.c_str(), OF_READ);
  if (file == HFILE_ERROR) return false;
  _lclose(file);
  return true;
}

// Backslash bytes doubled, so that a Shift-JIS trail byte 0x5C reads back as written.
std::string Doubled(const std::string& name) {
  std::string out;
  for (char c : name) {
    out += c;
    if (c == '\\') out += c;
  }
  return out;
}

// The name itself, or stem_k.ext for the first k from 1 whose file the shared folder lacks; the
// stem is cut so that the candidate fits the name limit. Empty after 999 taken names.
std::string FreeCopyName(const std::string& images, const std::string& name) {
  // The stem ends at the first period: for "a.b.png" the candidates are "a_1.b.png", "a_2.b.png"
  // and so on.
  if (!Exists(Joined(images, name))) return name;
  const std::size_t period = name.find('.');
  const std::string stem = name.substr(0, period);
  const std::string extension = period == std::string::npos ? "" : name.substr(period);
  for (int k = 1; k < 1000; ++k) {
    const std::string suffix = "_" + std::to_string(k) + extension;
    // With a limit of 63, k = 1 for "photo.jpeg" gives the 7-byte suffix "_1.jpeg", so the stem
    // keeps at most 56 bytes. A suffix that alone reaches the limit leaves no room for a stem and
    // ends the search.
    if (suffix.size() >= NameLimit()) return "";
    char cut[kImagePathSize];
    CopyWholeCharacters(stem.c_str(), stem.size(), cut, NameLimit() - suffix.size() + 1);
    const std::string candidate = cut + suffix;
    if (!Exists(Joined(images, candidate))) return candidate;
  }
  return "";
}

bool WriteLinkFile(const std::string& path, const std::string& source, const std::string& copy) {
  DeleteFileA(path.c_str());
  const HFILE file = _lcreat(path.c_str(), 0);
  if (file == HFILE_ERROR) return false;
  const std::string lines =
      "orgn_fname = \"" + Doubled(source) + "\"\r\n" + "copy_fname = \"" + Doubled(copy) + "\"\r\n";
  // Success needs every byte written and a successful close; the handle is closed either way.
  const bool written = WriteTextToFile(file, lines.c_str()) == static_cast<int32_t>(lines.size());
  return _lclose(file) == 0 && written;
}

}  // namespace

bool IsSafeImageName(const char* name) {
  const std::size_t length = std::strlen(name);
  if (length == 0 || length > NameLimit()) return false;
  const char* rest = name[0] == '\\' ? name + 1 : name;
  if (*rest == '\0' || std::strstr(rest, "..") != nullptr) return false;
  // Trail bytes are stepped over: 0x5C in a Shift-JIS character is no separator.
  for (const char* p = rest; *p != '\0'; ++p) {
    if (IsShiftJisLeadByte(static_cast<unsigned char>(*p)) && p[1] != '\0') {
      ++p;
      continue;
    }
    if (*p == '\\' || *p == '/' || *p == ':') return false;
  }
  return true;
}

bool ImageLinkFile(const char* folder, const char* database, int32_t n, const char* name, char* path) {
  unsigned char links[kDatabaseFileNameSize];
  if (!MakeDatabaseFileName(database, links, 1)) return false;
  const char* base = name[0] == '\\' ? name + 1 : name;
  const char* period = std::strchr(base, '.');
  const std::size_t length = period != nullptr ? static_cast<std::size_t>(period - base) : std::strlen(base);
  char stem[kImagePathSize];
  // A buffer of NameLimit() - 3 bytes keeps the stem 4 bytes under the limit, leaving room for
  // ".lnk".
  CopyWholeCharacters(base, length, stem, NameLimit() - 4 + 1);
  const int written = std::snprintf(path, kImagePathSize, "%s%s\\%d\\%s.lnk", folder,
                                    reinterpret_cast<const char*>(links + 1), static_cast<int>(n), stem);
  // A negative result or a path cut at kImagePathSize both give false, so a truncated path is
  // never used.
  return written > 0 && static_cast<std::size_t>(written) < kImagePathSize;
}

int32_t ResolveImageLink(const char* database, int32_t n, const unsigned char* name, char* path) {
  // The path is emptied first so that every failure return leaves an empty path.
  path[0] = '\0';
  // name[0] is the byte count, so up to 255 bytes reach IsSafeImageName, which then applies the
  // name limit.
  const std::string image(reinterpret_cast<const char*>(name + 1), name[0]);
  if (!IsSafeImageName(image.c_str())) return -1;
  char folder[256];
  if (GetArtDatabaseFolder(folder) != kNoErr) return -1;
  unsigned char links[kDatabaseFileNameSize];
  if (!MakeDatabaseFileName(database, links, 1)) return -1;
  const std::string linkFolder =
      std::string(folder) + reinterpret_cast<const char*>(links + 1) + "\\" + std::to_string(n);
  const std::string images = std::string(folder) + kImageFolder;
  char linkPath[kImagePathSize];
  if (!ImageLinkFile(folder, database, n, image.c_str(), linkPath)) return -1;

  if (char* text = ReadWholeFile(linkPath)) {
    std::string source, copy;
    for (const auto& fields : ReadMarkerLines(text, kLinkFileLines)) {
      // A line without a value gives an empty string, and each value is cut to the name limit. A
      // later line with the same key overrides an earlier one.
      const std::string value = fields.size() > 1 ? fields[1].substr(0, NameLimit()) : "";
      if (fields[0] == "orgn_fname") source = value;
      if (fields[0] == "copy_fname") copy = value;
    }
    FreeMemory(text);
    // The stored original must begin with the requested name: a request for "logo.png" accepts a
    // link whose orgn_fname is "logo.png" and refuses one naming "other.png".
    if (source.compare(0, image.size(), image) != 0 || copy.empty() || !IsSafeImageName(copy.c_str())) return -1;
    const std::string resolved = Joined(images, copy);
    if (resolved.size() >= kImagePathSize) return -1;
    std::strcpy(path, resolved.c_str());
    return 0;
  }

  const std::string source = Joined(linkFolder, image);
  // The result is unchecked. An existing folder is fine, and a folder that cannot be made makes
  // the move below fail.
  CreateDirectoryA(images.c_str(), nullptr);
  const std::string copy = FreeCopyName(images, image);
  if (copy.empty()) return -1;
  const std::string target = Joined(images, copy);
  if (target.size() >= kImagePathSize) return -1;
  // The system's error code is returned as it is, so a failed move can be told apart from the -1
  // failures; no link file has been written yet.
  if (!MoveFileA(source.c_str(), target.c_str())) return static_cast<int32_t>(GetLastError());
  if (!WriteLinkFile(linkPath, image, copy)) {
    // Without its link the moved image could never be found again.
    MoveFileA(target.c_str(), source.c_str());
    return -1;
  }
  std::strcpy(path, target.c_str());
  return 0;
}
