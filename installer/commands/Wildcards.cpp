// Name patterns of the file commands. Double-byte characters are stepped over whole, so that
// a trail byte equal to "\" or "." never splits a name.

#include "installer/commands/Wildcards.h"

#include <cstring>
#include <string_view>

#include "installer/Paths.h"
#include "installer/TextReading.h"

namespace cairnset {
namespace {

// Where the name of a path starts: after its folder.
int NameStart(const char* path) { return static_cast<int>(FolderOf(path).size()); }

int LastDot(std::string_view name) {
  int dot = -1;
  for (std::size_t at = 0; at < name.size(); at += static_cast<std::size_t>(CharBytes(name, at, Reading::kSystem)))
    if (name[at] == '.') dot = static_cast<int>(at);
  return dot;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c; }

}  // namespace

int MatchWildcard(const char* pattern, const char* path) {
  const std::string_view p(pattern + NameStart(pattern)), n(path + NameStart(path));
  const int pEnd = static_cast<int>(p.size()), nEnd = static_cast<int>(n.size());
  const int x = LastDot(p), y = LastDot(n);
  int i = 0, j = 0;
  for (;;) {
    if (i >= pEnd) return j >= nEnd ? 1 : 0;
    if (p[i] == '*') {
      i = x > i ? x : pEnd;
      j = y >= j ? y : nEnd;
      continue;
    }
    const int step = CharBytes(p, static_cast<std::size_t>(i), Reading::kSystem);
    if (CharBytes(n, static_cast<std::size_t>(j), Reading::kSystem) != step) return 0;
    // A double-byte letter matches as the system matches names (ｄ and Ｄ are one letter).
    const bool same = step == 1 ? Upper(p[i]) == Upper(n[j]) : SameName(p.substr(i, 2), n.substr(j, 2));
    if (!same) return 0;
    i += step;
    j += step;
  }
}

std::string ApplyWildcardName(const char* destination, const char* name) {
  const int start = NameStart(destination);
  std::string out(destination, static_cast<std::size_t>(start));
  const std::string_view d(destination + start);
  if (d.empty()) return out + name;
  const int dEnd = static_cast<int>(d.size()), nEnd = static_cast<int>(std::strlen(name));
  const int x = LastDot(d), y = LastDot(name);
  int i = 0, j = 0;
  while (i < dEnd) {
    if (d[i] == '*') {
      int stop = y >= j ? y : nEnd;
      if (j < stop) out.append(name + j, static_cast<std::size_t>(stop - j));
      j = stop > j ? stop : j;
      i = x > i ? x : dEnd;
      continue;
    }
    if (i == x) j = y >= j ? y : nEnd;
    int step = CharBytes(d, static_cast<std::size_t>(i), Reading::kSystem);
    out.append(d.substr(static_cast<std::size_t>(i), static_cast<std::size_t>(step)));
    i += step;
    j += step;
  }
  return out;
}

}  // namespace cairnset
