// Name patterns of the file commands. Double-byte characters are stepped over whole, so that
// a trail byte equal to "\" or "." never splits a name.

#include "installer/Wildcards.h"

#include <cstring>

#include "installer/FileCommands.h"
#include "installer/SetupState.h"

namespace cairnset {
namespace {

// 2 for a lead byte followed by a byte other than NUL, else 1, so a lead byte at the very end is
// taken alone.
int Step(const char* text, int at) {
  return IsLeadByte(static_cast<unsigned char>(text[at])) && text[at + 1] != 0 ? 2 : 1;
}

// Where the name of a path starts: after its folder.
int NameStart(const char* path) { return static_cast<int>(FolderOf(path).size()); }

// Offset of the last "." that starts a character, or -1 when there is none; a trail byte equal to
// "." is passed over.
int LastDot(const char* name) {
  int dot = -1;
  for (int at = 0; name[at] != 0; at += Step(name, at))
    if (name[at] == '.') dot = at;
  return dot;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c; }

}  // namespace

// A "*" sends the pattern to its last dot (or its end) and the name to its last dot (or its end).
// For example, "*.TXT" against "a.b.txt" gives i=1 and j=3, then ".TXT" matches ".txt" and the
// result is 1.
int MatchWildcard(const char* pattern, const char* path) {
  const char* p = pattern + NameStart(pattern);
  const char* n = path + NameStart(path);
  const int pEnd = static_cast<int>(std::strlen(p)), nEnd = static_cast<int>(std::strlen(n));
  const int x = LastDot(p), y = LastDot(n);
  int i = 0, j = 0;
  for (;;) {
    if (i >= pEnd) return j >= nEnd ? 1 : 0;
    if (p[i] == '*') {
      i = x > i ? x : pEnd;
      j = y >= j ? y : nEnd;
      continue;
    }
    int step = Step(p, i);
    if (j + step > nEnd) return 0;
    for (int k = 0; k < step; ++k) {
      // Double-byte characters must be equal byte for byte; single bytes ignore ASCII case.
      bool same = step == 1 ? Upper(p[i + k]) == Upper(n[j + k]) : p[i + k] == n[j + k];
      if (!same) return 0;
    }
    i += step;
    j += step;
  }
}

// Each "*" copies the source name up to its last dot, and the pattern's last dot moves the name
// there too. Other bytes of the pattern are copied as they are: "C:\D\*.BAK" with "a.txt" gives
// "C:\D\a.BAK".
std::string ApplyWildcardName(const char* destination, const char* name) {
  const int start = NameStart(destination);
  std::string out(destination, static_cast<std::size_t>(start));
  const char* d = destination + start;
  if (*d == 0) return out + name;
  const int dEnd = static_cast<int>(std::strlen(d)), nEnd = static_cast<int>(std::strlen(name));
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
    int step = Step(d, i);
    out.append(d + i, static_cast<std::size_t>(step));
    i += step;
    j += step;
  }
  return out;
}

}  // namespace cairnset
