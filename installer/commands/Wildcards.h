#pragma once
// File name patterns in the manner of 8.3 names: an asterisk runs to the name's last dot or
// its end; there is no single-character wildcard.

#include <string>

namespace cairnset {

// 1 when the last component of the path matches the last component of the pattern (case
// ignored), else 0. So "*" matches only names without a dot, "*.*" only names with one, and
// "*.DLL" any name whose last extension is DLL.
int MatchWildcard(const char* pattern, const char* path);

// The destination path of a found file name: the folder of the destination spec with the name
// built along its last component ("*.*" keeps the name, "*.BAK" replaces the extension, a
// plain name renames, an empty one keeps the name).
std::string ApplyWildcardName(const char* destination, const char* name);

}  // namespace cairnset
