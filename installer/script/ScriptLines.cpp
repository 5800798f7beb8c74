// Script lines, tokens with their escapes and folder macros, line conditions and the count
// of the commands that will run on each disk.

#include "installer/script/ScriptLines.h"

#include <shlobj.h>

#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "installer/wizard/ListRows.h"
#include "installer/Paths.h"
#include "installer/SetupState.h"
#include "installer/TextReading.h"
#include "installer/script/Settings.h"

namespace cairnset {

// Kept in the order of ScriptCommand, because the index FindCommand returns is used as the enum
// value; both lists must change together.
const char* const kCommandNames[kCommandCount] = {
    "MKDIR",   "RMDIR",   "REMOVE",  "XREMOVE", "FLCOPY",  "LZCOPY",    "XFLCOPY",     "XLZCOPY",
    "FLMOVE",  "MERGE",   "SETATTRIBUTE", "ALIASFILE", "SNDPRG", "REGSVR", "UNREGSVR", "WINEXEC",
    "WINEXECSYNC", "ADDCONF", "ADDAUTO", "ADDPATH", "ADDWSYS", "ADDWINI", "ADDINIT", "DELCONF",
    "DELAUTO", "DELPATH", "DELWSYS", "DELWINI", "DELINIT", "REGOPEN", "REGCREATE", "REGDELETE",
    "REGSETVALDW", "REGSETVALSZ", "REGCLOSE",
};

// The comparison is exact and case-sensitive; a null or unknown name gives -1.
int FindCommand(const char* name) {
  if (name == nullptr) return -1;
  for (int i = 0; i < kCommandCount; ++i)
    if (std::strcmp(kCommandNames[i], name) == 0) return i;
  return -1;
}

// Callers step with ++cursor to pass the LF the cursor is left on. Example: with the script
// "AB\r\nC" and cursor 0, line becomes "AB", the call returns 3 and the cursor is 3; after
// ++cursor the next call reads "C". A negative cursor or one past the end also returns -1.
int ReadScriptLine(int32_t& cursor, char* line, bool* cut) {
  line[0] = 0;
  if (cut != nullptr) *cut = false;
  if (g_setup == nullptr || g_setup->script == nullptr || cursor < 0 || cursor >= g_setup->scriptLength) return -1;
  const auto* s = reinterpret_cast<const unsigned char*>(g_setup->script);
  const int end = g_setup->scriptLength;
  const int start = cursor;
  int at = cursor, out = 0;
  bool full = false;
  while (at < end && s[at] != '\n') {
    unsigned char c = s[at];
    // A lead byte that is the script's last byte is not treated as a pair; it goes through the
    // single-byte path below.
    if (IsLeadByte(c, Reading::kScript) && at + 1 < end) {
      // The pair travels whole: its trail byte may be "\", "$" or even LF.
      unsigned char trail = s[at + 1];
      // The trail byte is doubled because NextToken would take a lone "\" or "$" as the start of
      // an escape or macro; "\\" and "$$" both read back as one byte.
      bool doubled = trail == '\\' || trail == '$';
      int need = doubled ? 3 : 2;
      // A pair is written only whole. Once something does not fit, full stays set and nothing
      // later is written, so the line is always a prefix of the script line.
      if (!full && out + need <= kTextSize - 1) {
        line[out++] = static_cast<char>(c);
        line[out++] = static_cast<char>(trail);
        if (doubled) line[out++] = static_cast<char>(trail);
      } else {
        full = true;
      }
      // Both bytes are skipped even when not written, so the cursor still ends on the real LF and
      // a trail byte equal to LF never ends the line.
      at += 2;
      continue;
    }
    // A CR is dropped wherever it stands in the line, not only before the LF.
    if (c != '\r') {
      if (!full && out < kTextSize - 1)
        line[out++] = static_cast<char>(c);
      else
        full = true;
    }
    ++at;
  }
  line[out] = 0;
  cursor = at;
  if (cut != nullptr) *cut = full || IsCutByBuffer(cursor);
  return at - start;
}

// Undoes the doubling: after a two-byte character whose trail is "\" or "$", one following byte
// equal to that trail is skipped. Example: lead, "\", "\" gives lead, "\".
std::string ScriptText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const int bytes = CharBytes(text, at, Reading::kScript);
    out.append(text, at, static_cast<std::size_t>(bytes));
    at += static_cast<std::size_t>(bytes);
    if (bytes == 2 && (out.back() == '\\' || out.back() == '$') && at < text.size() && text[at] == out.back()) ++at;
  }
  return out;
}

// scriptCut is set by SetScriptText when the file was longer than kMaxScriptBytes; only a cursor
// at the buffer's end is affected.
bool IsCutByBuffer(int32_t cursor) {
  return g_setup != nullptr && g_setup->scriptCut != 0 && cursor >= g_setup->scriptLength;
}

namespace {

// The token being written: nothing goes past kTextSize - 1 bytes, and once something did not
// fit nothing more is written, so that what stands is always a prefix.
struct TokenWriter {
  char* buffer;
  int length = 0;
  bool cut = false;

  // Returns false when the byte was dropped. NextToken uses this to know whether a pending "\" or
  // "$" is actually in the buffer before taking it back.
  bool Put(char c) {
    if (cut || length >= kTextSize - 1) {
      cut = true;
      return false;
    }
    buffer[length++] = c;
    return true;
  }
  void PutText(const char* text) {
    for (; *text != 0; ++text) Put(*text);
  }
};

// Both lists collect entries across every NextToken call until a Take function drains them.
std::string g_emptyMacros;     // since the last TakeEmptyMacros
std::string g_droppedEscapes;  // since the last TakeDroppedEscapes

// Adds the text to a list of what tokens held; nobody may be taking the list, so it stays short.
void Remember(std::string& list, const char* text, std::size_t length) {
  // Once a list passes 200 characters, later entries are dropped, so an undrained list stays
  // bounded.
  if (list.size() > 200) return;
  if (!list.empty()) list += ", ";
  list.append(text, length);
}

void NoteEmptyExpansion(const char* expansion, const char* macro, std::size_t length) {
  if (expansion[0] == 0) Remember(g_emptyMacros, macro, length);
}

// The escape that starts at the backslash, as written: a double-byte character after it whole.
void NoteDroppedEscape(const char* line, int backslash, int length) {
  const std::string_view text(line, static_cast<std::size_t>(length));
  Remember(g_droppedEscapes, line + backslash,
           1 + static_cast<std::size_t>(CharBytes(text, backslash + 1, Reading::kScript)));
}

// Resolves a shell folder number to a path; on any failure out stays "". The item list is freed as
// soon as its path has been read.
void ShellFolder(int csidl, char* out) {
  out[0] = 0;
  LPITEMIDLIST list = nullptr;
  if (SHGetSpecialFolderLocation(nullptr, csidl, &list) != 0 || list == nullptr) return;
  char path[MAX_PATH] = {};
  if (!SHGetPathFromIDListA(list, path)) path[0] = 0;
  ILFree(list);
  CopyText(out, kTextSize, path, Reading::kSystem);
}

// The text of a macro letter, without a trailing backslash. Every expansion is a folder the
// system gives, read in its code page: the install directory is the directory box's text.
void ExpandMacro(char letter, char* out) {
  out[0] = 0;
  // A directory call whose returned length is not below the buffer size did not fit, so that macro
  // expands to "".
  char folder[144] = {};
  auto copy = [out](const char* text, int size) { CopyText(out, size, text, Reading::kSystem); };
  const char* installDir = g_setup != nullptr ? g_setup->installDir : "";
  switch (letter) {
    case 'A':
      copy(installDir, kTextSize);
      break;
    case 'I':
      // A size of 4 keeps at most three bytes, e.g. "C:\" of "C:\GAMES", which the
      // DropLastBackslash at the end turns into "C:".
      copy(installDir, 4);
      break;
    case 'W':
      if (GetWindowsDirectoryA(folder, sizeof folder) < sizeof folder) copy(folder, kTextSize);
      break;
    case 'S':
      if (GetSystemDirectoryA(folder, sizeof folder) < sizeof folder) copy(folder, kTextSize);
      break;
    case 'R':
      if (GetWindowsDirectoryA(folder, sizeof folder) < sizeof folder) copy(folder, 4);
      break;
    case 'L':
      ShellFolder(CSIDL_LOCAL_APPDATA, out);
      break;
    case 'M':
      ShellFolder(CSIDL_APPDATA, out);
      break;
    // NextToken calls this only with the letters in "AIWSRLM"; any other letter leaves "".
    default:
      break;
  }
  DropLastBackslash(out);
}

// A cut token must not end in half a double-byte character. A token, once read, is a text the
// system reads: a path, a start-up line, a name.
void TrimHalfCharacter(char* token, int& length) {
  // Walks characters from the token's start, because a trail byte cannot be told from a lead byte
  // when reading backwards. Example: with length 5 and a lead byte at 4, at becomes 6, so length
  // drops back to 4.
  int at = 0, last = 0;
  while (at < length) {
    last = at;
    at += IsLeadByte(static_cast<unsigned char>(token[at]), Reading::kSystem) ? 2 : 1;
  }
  if (at > length) length = last;
  token[length] = 0;
}

}  // namespace

// A "\" or "$" is first copied as an ordinary byte and remembered as pending; the next byte
// decides whether it is taken back and replaced. Escapes and macro letters are tested before the
// delimiter, so "\," gives a literal comma and an escaped delimiter does not end the token. "\0"
// writes a real NUL, which the returned length counts but C-string readers stop at.
int NextToken(char delimiter, int& position, const char* line, char* token, bool* cut) {
  TokenWriter out{token};
  const int length = static_cast<int>(std::strlen(line));
  char pending = 0;            // "\" or "$" just copied, or 0
  bool pendingWritten = false;  // whether it reached the token (it is then its last byte)
  auto takeBack = [&] {
    if (pendingWritten) --out.length;
    pending = 0;
    pendingWritten = false;
  };
  char expansion[kTextSize];
  for (; position < length; ++position) {
    char c = line[position];
    if (pending == '\\' && std::strchr("0abfnrtv,.\\?'\"", c) != nullptr) {
      takeBack();
      switch (c) {
        case '0': out.Put('\0'); break;
        case 'a': out.Put('\a'); break;
        case 'b': out.Put('\b'); break;
        case 'f': out.Put('\f'); break;
        case 't': out.Put('\t'); break;
        case 'v': out.Put('\v'); break;
        // "\n" becomes CR LF, two bytes.
        case 'n': out.Put('\r'); out.Put('\n'); break;
        // "\r" writes nothing and is recorded as a dropped escape.
        case 'r': NoteDroppedEscape(line, position - 1, length); break;
        default: out.Put(c); break;
      }
      continue;
    }
    if (pending == '$' && std::strchr("AIWSRLM", c) != nullptr) {
      takeBack();
      ExpandMacro(c, expansion);
      NoteEmptyExpansion(expansion, line + position - 1, 2);
      out.PutText(expansion);
      continue;
    }
    // A delimiter right after a pending "\" or "$" ends the token with that byte kept as its last
    // byte.
    if (c == delimiter) break;
    if (pending == '\\') {  // unknown escape: both characters go
      takeBack();
      NoteDroppedEscape(line, position - 1, length);
      continue;
    }
    if (pending == '$') {
      // "$" followed by one or two digits is a shell folder number in decimal: "$26" reads 26, and
      // a third digit stays ordinary text.
      if (c >= '0' && c <= '9') {
        const int macro = position - 1;
        int folder = c - '0';
        if (position + 1 < length && line[position + 1] >= '0' && line[position + 1] <= '9')
          folder = folder * 10 + (line[++position] - '0');
        takeBack();
        ShellFolder(folder, expansion);
        DropLastBackslash(expansion);
        NoteEmptyExpansion(expansion, line + macro, static_cast<std::size_t>(position + 1 - macro));
        out.PutText(expansion);
      } else if (c == '$') {
        // The first "$" stays written and pending is cleared, so the second is not copied: "$$A"
        // gives "$A".
        pending = 0;  // "$$" leaves the one already copied
        pendingWritten = false;
      } else {
        // "$" before any other byte drops both: "$x" gives nothing.
        takeBack();
      }
      continue;
    }
    // pendingWritten is false when the token was already full, so takeBack never removes a byte
    // that was never written.
    pendingWritten = out.Put(c);
    pending = c == '\\' || c == '$' ? c : 0;
  }
  // Only a cut token can end in half a character, since the cut falls wherever kTextSize - 1 was
  // reached.
  if (out.cut) TrimHalfCharacter(token, out.length);
  token[out.length] = 0;
  if (cut != nullptr) *cut = out.cut;
  return out.length;
}

std::string TakeEmptyMacros() { return std::exchange(g_emptyMacros, std::string()); }
std::string TakeDroppedEscapes() { return std::exchange(g_droppedEscapes, std::string()); }

// Scans from the line's end: field 0 is the last number (N), field 1 the one before it (M), each
// made of digits with an optional leading "-" and separated by single blanks. Example: "FLCOPY A B
// 1 3" (length 14) reads 3, a blank at 12, then 1 and a blank at 10, giving n = 3, m = 1 and tail
// 4 (" 1 3").
int32_t ParseLineCondition(const char* line, int* tail) {
  constexpr long kCap = 100000;  // beyond any 16-bit value; saturates long digit runs
  const int length = static_cast<int>(std::strlen(line));
  long field[2] = {0, 0};
  bool digits[2] = {false, false};
  bool negative[2] = {false, false};
  long place = 1;
  int f = 0;
  int blankAt[2] = {-1, -1};
  bool secondBlank = false;
  bool bad = false;
  for (int i = length - 1; i >= 0; --i) {
    char c = line[i];
    if (c >= '0' && c <= '9') {
      // A digit to the left of "-" in the same field ("1-2") makes the line bad.
      if (negative[f]) {
        bad = true;
        break;
      }
      field[f] += (c - '0') * place;
      if (field[f] > kCap) field[f] = kCap;
      place = place >= kCap ? kCap : place * 10;
      digits[f] = true;
    } else if (c == '-') {
      // "-" must follow at least one digit and may appear only once per field.
      if (negative[f] || !digits[f]) {
        bad = true;
        break;
      }
      negative[f] = true;
      field[f] = -field[f];
    } else if (c == ' ') {
      // A field without digits (two blanks, a blank at the end) is no number.
      if (!digits[f]) {
        bad = true;
        break;
      }
      blankAt[f] = i;
      // After the second blank nothing more is read, so at most two numbers count.
      if (f == 1) {
        secondBlank = true;
        break;
      }
      f = 1;
      place = 1;
    } else {
      bad = true;
      break;
    }
  }
  // Since digit runs saturate at kCap, a long run clamps to 32767 or -32768.
  auto clamp16 = [](long v) { return static_cast<int16_t>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v)); };
  int16_t n = -2, m = -2;
  int taken = 0;
  // If the scan reached field 1, the last field is valid whatever came before it; "X1 3" gives n =
  // 3 with M absent and tail 2, because "1" is glued to "X". If the scan stayed in field 0, only a
  // line made wholly of one number counts: "-5" gives n = -5.
  bool lastIsNumber = digits[0] && (f == 1 || (!bad && blankAt[0] < 0));
  if (lastIsNumber) {
    n = clamp16(field[0]);
    taken = blankAt[0] >= 0 ? length - blankAt[0] : length;
    if (secondBlank) {
      m = clamp16(field[1]);
      taken = length - blankAt[1];
    }
  }
  if (tail != nullptr) *tail = taken;
  // Absent values are -2, i.e. 0xFFFE per half, so a line without a condition gives 0xFFFEFFFE;
  // ConditionMode and ConditionOption turn it back into -2 and -2.
  return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(m)) << 16) | static_cast<uint16_t>(n));
}

namespace {

// The order of the tests in SelectLine decides which reason WhyLineIsSkipped reports.
enum class Selection { kApplies, kNoState, kOtherMode, kNoOptionRow, kOptionUnchecked };

Selection SelectLine(int mode, int option) {
  if (g_setup == nullptr) return Selection::kNoState;
  // A negative mode, absent -2 included, always passes, and so does any mode when there are no
  // hosts.
  if (mode >= 0 && g_setup->hostCount > 0 && InstallModeOfHost(g_setup->currentHost) != mode) return Selection::kOtherMode;
  if (option < 0) return Selection::kApplies;
  // Only option rows count: a larger number would reach the host rows' controls.
  if (option >= kTableSize || g_setup->optionList == nullptr) return Selection::kNoOptionRow;
  HWND row = GetDlgItem(g_setup->optionList, kFirstOptionRow + option);
  if (row == nullptr) return Selection::kNoOptionRow;
  return IsRowChecked(row) ? Selection::kApplies : Selection::kOptionUnchecked;
}

// Install modes are stored with control kFirstHostRow + n by ParseGeneralSection. Only reached
// after SelectLine found a state, so g_setup is set.
bool HasInstallMode(int mode) {
  for (int i = 0; i < g_setup->modeCount; ++i)
    if (g_setup->modes[i].control == kFirstHostRow + mode) return true;
  return false;
}

}  // namespace

// The result is inverted: 0 means the line runs.
int IsLineSelected(int mode, int option) { return SelectLine(mode, option) == Selection::kApplies ? 0 : 1; }

std::string WhyLineIsSkipped(int mode, int option) {
  const std::string row = "it runs only when option row " + std::to_string(option) + " is checked";
  const std::string host = "it runs only for a host of install mode " + std::to_string(mode);
  switch (SelectLine(mode, option)) {
    case Selection::kApplies:
      return "";
    case Selection::kNoState:
      return "no installation runs";
    case Selection::kOtherMode: {
      // A number meant as an argument is read as a condition as well: say what it asks for.
      if (!HasInstallMode(mode)) return host + ", and there is no install mode " + std::to_string(mode) +
                                        " (two numbers at the end of a line are a condition)";
      // InstallModeOfHost gives 0 when no pattern matches the host.
      const int chosen = InstallModeOfHost(g_setup->currentHost);
      return host + ", and the chosen host is of " +
             (HasInstallMode(chosen) ? "install mode " + std::to_string(chosen) : std::string("no install mode"));
    }
    case Selection::kNoOptionRow:
      return row + ", and there is no option row " + std::to_string(option) +
             " (a number at the end of a line is a condition)";
    case Selection::kOptionUnchecked:
      return row + ", and it is not";
  }
  return "";
}

// Counts selected command lines from the install section (modes 1 to 3) or else the delete
// section, up to the next "[" line. A ":" label line closes a run; its count becomes a new entry
// only when the label differs from the last stored one, otherwise it joins the next entry.
// Example: ":D1", two commands, ":D1", one command, ":D2", three commands give entries 0, 3, 3,
// lastDisk 2 and a total of 6.
int CountScriptCommands() {
  SetupState& s = *g_setup;
  std::memset(s.diskCounts, 0, sizeof s.diskCounts);
  s.lastDisk = 0;
  int32_t start = s.installMode >= 1 && s.installMode <= 3 ? s.installPos : s.deletePos;
  if (start < 0) return 0;
  char line[kTextSize], token[kTextSize];
  char current[kTextSize] = "#", stored[kTextSize] = "#";
  int running = 0, count = 0, next = 0;
  auto store = [&] {
    if (next < kTableSize - 1)
      s.diskCounts[next++] = running;
    else
      s.diskCounts[kTableSize - 1] += running;  // runs past the table join its last entry
    running = 0;
    std::memcpy(stored, current, sizeof stored);
  };
  // ++cursor steps over the LF that ReadScriptLine left the cursor on.
  for (int32_t cursor = start; ReadScriptLine(cursor, line) >= 0 && line[0] != '['; ++cursor) {
    if (line[0] == 0) continue;
    int position = 0;
    NextToken(' ', position, line, token);
    // A lone ":" is no label; it is tested as a command name, and FindCommand rejects it.
    if (token[0] == ':' && token[1] != 0) {
      if (count > 0 && std::strcmp(current, stored) != 0) store();
      running += count;
      CopyText(current, kTextSize, token + 1, Reading::kSystem);
      count = 0;
      continue;
    }
    int32_t condition = ParseLineCondition(line);
    // A line counts only when its condition selects it and its first token names a known command.
    if (IsLineSelected(ConditionMode(condition), ConditionOption(condition)) == 0 && FindCommand(token) >= 0) ++count;
  }
  if (count > 0 && std::strcmp(current, stored) != 0) store();
  // The last run is added into entry next without advancing next.
  s.diskCounts[next] += count + running;
  s.lastDisk = next;
  int total = 0;
  for (int i = 0; i <= next; ++i) total += s.diskCounts[i];
  return total;
}

// Returns the first entry whose running sum reaches n. With entries 0, 3, 3: n = 1 to 3 gives 1, n
// = 4 to 6 gives 2, and n = 0 or above 6 gives 0.
int DiskOfCommand(int n) {
  if (g_setup == nullptr) return 0;
  int sum = 0;
  for (int i = 0; i <= g_setup->lastDisk && i < kTableSize; ++i) {
    sum += g_setup->diskCounts[i];
    if (sum >= n) return i;
  }
  return 0;
}

}  // namespace cairnset
