#pragma once
// Paths as the system reads them: bytes in the system's code page, read a character at a time
// (installer/TextReading.h), "/" taken for a backslash. Every split, join and trim of a path
// goes through these, so that a name ending in 表, ソ or 圭 (whose second byte is that of a
// backslash) is never cut or taken for a folder's end, whatever the script's language.

#include <string>
#include <string_view>

namespace cairnset {

// The folder part of a path: up to and including the last separator, or the "X:" of a
// drive-relative name ("" without either).
std::string FolderOf(std::string_view path);
// The path's last component: what follows its folder part.
std::string NameOf(std::string_view path);
// The folder with a separator after it, ready for a name: a folder that ends in a name gets
// a backslash; one that already ends in a separator of its own ("\", "A\", "C:\") stays; a
// drive alone ("C:") gets one, as it has always meant that drive's root here; "" stays "".
std::string WithBackslash(const std::string& folder);
// Drops one last backslash that is a character of its own.
void DropLastBackslash(char* path);

// The full form of a path ("X:\a\b", or "\\server\share\a" for a network path), "." and ".."
// resolved; empty when it cannot be had.
std::string FullPath(const char* path);
// Whether the full path is the folder's (also a full path) or lies inside it: whole names
// compared as the system compares them, so that C:\AB is not inside C:\A, and C:\ａｂ is
// C:\ＡＢ.
bool LiesWithin(const std::string& path, const std::string& folder);

}  // namespace cairnset
