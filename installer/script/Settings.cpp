// Reading the [GENERAL] section of the setup script, the install sets and the option list.

#include "installer/script/Settings.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "installer/hosts/FreeSpace.h"
#include "installer/wizard/ListRows.h"
#include "installer/script/MessageCatalog.h"
#include "installer/commands/RunNotes.h"
#include "installer/script/ScriptLines.h"
#include "installer/SetupState.h"
#include "installer/TextReading.h"
#include "installer/wizard/Wizard.h"

namespace cairnset {
namespace {

// Install-set descriptors are stored under this key plus the set's number counted from 1, and
// BuildOptionList reads set installSet (from 0) at key + 1 + installSet.
constexpr int kSetCatalogKey = 2000;

// A decimal number as the system's reader takes it: optional sign, digits, anything after
// them ignored; no digits read 0. Saturates instead of overflowing.
long ReadNumber(const char* text) {
  // Each step is capped at 1000000000, so the long never overflows. "12ab" reads 12 and "-7" reads
  // -7.
  long value = 0;
  bool negative = false;
  if (*text == '-' || *text == '+') negative = *text++ == '-';
  for (; *text >= '0' && *text <= '9'; ++text) value = std::min(value * 10 + (*text - '0'), 1000000000L);
  return negative ? -value : value;
}

// The key of a setting line (the text before the first "="); position is left after the "=".
void ReadKey(const char* line, int& position, char* key) {
  // The key goes through NextToken, so escapes and macros apply in keys as well. Without an "=",
  // position stays at the line's end.
  position = 0;
  NextToken('=', position, line, key);
  if (line[position] == '=') ++position;
}

bool IsSectionLine(const char* line) { return line[0] == '['; }

// A script saved as UTF-8 is read in the system code page like any other, and its multi-byte
// text reads otherwise than it was written (a caption, a folder name); the reading stays, but
// the line where it starts is warned of. Text in a double-byte code page is hardly ever valid
// UTF-8 throughout, while UTF-8 Japanese often pairs up into valid double-byte characters, so
// UTF-8 validity alone decides.
void WarnOfUtf8Script(int length) {
  // When the system code page is UTF-8 itself, the script is read as written and there is nothing
  // to warn of.
  if (GetACP() == CP_UTF8) return;
  const char* bytes = g_setup->script;
  int whole = length;
  // A script cut by the buffer may end inside a character: its last line is not judged.
  if (g_setup->scriptCut)
    while (whole > 0 && bytes[whole - 1] != '\n') --whole;
  const char* end = bytes + whole;
  // A script of ASCII bytes only reads the same either way.
  const char* first = std::find_if(bytes, end, [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  if (first == end) return;
  // Any invalid UTF-8 sequence means no warning. Otherwise the warning points at the start of the
  // line that holds the first non-ASCII byte.
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes, whole, nullptr, 0) == 0) return;
  const char* line = first;
  while (line > bytes && line[-1] != '\n') --line;
  NoteWarningAt(static_cast<int32_t>(line - bytes),
                "the setup script looks like UTF-8, but it is read in the system code page (" +
                    std::to_string(GetACP()) + "), where its text reads otherwise: save it in that code page");
}



// Finds the line "[GENERAL]"; returns the cursor on the line after it, or -1.
int32_t FindGeneralSection() {
  // The line must be exactly "[GENERAL]"; a blank on either side prevents a match. cursor + 1
  // steps past the line's LF.
  char line[kTextSize];
  for (int32_t cursor = 0; ReadScriptLine(cursor, line) >= 0; ++cursor) {
    if (std::strcmp(line, "[GENERAL]") == 0) return cursor + 1;
  }
  return -1;
}

HWND MainControl(int id) {
  return g_setup->mainWindow != nullptr ? GetDlgItem(g_setup->mainWindow, id) : nullptr;
}

// Linear search that returns the first entry with that control id, or null.
OptionEntry* FindOption(int control) {
  for (int i = 0; i < g_setup->optionCount; ++i)
    if (g_setup->options[i].control == control) return &g_setup->options[i];
  return nullptr;
}

ModeEntry* FindMode(int control) {
  for (int i = 0; i < g_setup->modeCount; ++i)
    if (g_setup->modes[i].control == control) return &g_setup->modes[i];
  return nullptr;
}

// The comment area: frame A less 10 pixels at each side and half a line plus 2 at top and
// bottom.
void RedrawComment() {
  // Only that area is invalidated, with its background erased.
  if (g_setup->mainWindow == nullptr) return;
  RECT r = g_setup->frameA;
  InflateRect(&r, -10, -(g_setup->lineHeight / 2 + 2));
  InvalidateRect(g_setup->mainWindow, &r, TRUE);
}

// Covers ids first to last inclusive and skips ids that have no window.
void DestroyRows(int first, int last) {
  if (g_setup->optionList == nullptr) return;
  for (int id = first; id <= last; ++id)
    if (HWND row = GetDlgItem(g_setup->optionList, id)) DestroyWindow(row);
}

// An owner-drawn button 432 pixels wide and one line high at x 8; the id travels in the menu
// parameter, as child windows take it.
HWND MakeRow(int id, const char* caption, int y) {
  if (g_setup->optionList == nullptr) return nullptr;
  return CreateWindowExA(0, "BUTTON", caption, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 8, y, 432, g_setup->lineHeight,
                         g_setup->optionList, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), g_setup->instance,
                         nullptr);
}

// Keeps the longest prefix of whole characters that fits max bytes. Example: max 255 with a lead
// byte at 254 stops at 254 bytes. A lead byte at the very end counts as one byte.
void CutAtCharacter(const char* from, std::size_t length, std::size_t max, std::string& out) {
  std::size_t n = 0;
  while (n < length) {
    std::size_t step = IsLeadByte(static_cast<unsigned char>(from[n]), Reading::kScript) && n + 1 < length ? 2 : 1;
    if (n + step > max) break;
    n += step;
  }
  out.assign(from, n);
}

// Returns the byte just after the first occurrence of the marker, or null when it is absent.
const char* FindBytes(const char* bytes, std::size_t length, const char* marker) {
  std::size_t m = std::strlen(marker);
  for (std::size_t i = 0; i + m <= length; ++i)
    if (std::memcmp(bytes + i, marker, m) == 0) return bytes + i + m;
  return nullptr;
}

// Reads "CONFIRM.TXT" of the working folder into its parts; false when it cannot be read.
bool LoadConfirmFile(ConfirmTexts* t) {
  // The name is opened relative to the working folder. At most kMaxScriptBytes are read, and only
  // the bytes actually got are parsed.
  HFILE file = _lopen("CONFIRM.TXT", OF_READ);
  if (file == HFILE_ERROR) return false;
  std::string bytes(kMaxScriptBytes, '\0');
  UINT got = _lread(file, bytes.data(), kMaxScriptBytes);
  _lclose(file);
  if (got == static_cast<UINT>(HFILE_ERROR)) return false;
  *t = ParseConfirmText(bytes.data(), got);
  return true;
}

// CONFIRM asks for an agreement page; one with nothing to show is warned of at its line.
void WarnOfEmptyAgreement(int32_t confirmLine) {
  ConfirmTexts t;
  if (!LoadConfirmFile(&t))
    NoteWarningAt(confirmLine, "there is no CONFIRM.TXT beside the setup script: the agreement page shows nothing");
  else if (t.comment1.empty() && t.comment2.empty() && t.contents.empty())
    NoteWarningAt(confirmLine, "CONFIRM.TXT holds no text after [COMMENT1], [COMMENT2] or [CONTENTS]: the agreement "
                               "page shows nothing");
}

}  // namespace

// The old buffer is freed and the state cleared first, so a null text, a negative length or a
// failed allocation leaves no script. GPTR zero-fills, leaving a NUL after the text; a length of 0
// still makes an empty buffer. A length over kMaxScriptBytes is cut there and noted as incomplete.
void SetScriptText(const char* bytes, int length) {
  if (g_setup == nullptr) return;
  if (g_setup->script != nullptr) GlobalFree(g_setup->script);
  g_setup->script = nullptr;
  g_setup->scriptLength = 0;
  g_setup->scriptCut = 0;
  if (bytes == nullptr || length < 0) return;
  const bool cut = length > kMaxScriptBytes;
  length = std::min(length, kMaxScriptBytes);
  auto* buffer = static_cast<char*>(GlobalAlloc(GPTR, static_cast<SIZE_T>(length) + 1));
  if (buffer == nullptr) return;
  std::memcpy(buffer, bytes, static_cast<std::size_t>(length));
  g_setup->script = buffer;
  g_setup->scriptLength = length;
  if (cut) {
    g_setup->scriptCut = 1;
    NoteIncomplete(ScriptLineNumber(length), "the setup script is longer than " + std::to_string(kMaxScriptBytes) +
                                                 " bytes: it was cut at line " + std::to_string(ScriptLineNumber(length)));
  }
  WarnOfUtf8Script(length);
}

bool LoadSetupScript() {
  // SETUP.INI is tried only when CAIRNSET.INI cannot be opened.
  HFILE file = _lopen("CAIRNSET.INI", OF_READ);
  if (file == HFILE_ERROR) file = _lopen("SETUP.INI", OF_READ);
  if (file == HFILE_ERROR) {
    SetScriptText(nullptr, -1);
    return false;
  }
  // One byte more than the buffer holds tells a longer file.
  auto* buffer = static_cast<char*>(GlobalAlloc(GPTR, kMaxScriptBytes + 1));
  // Reading one byte more than kMaxScriptBytes lets SetScriptText see that the file was longer and
  // mark the script as cut.
  UINT got = buffer != nullptr ? _lread(file, buffer, kMaxScriptBytes + 1) : 0;
  _lclose(file);
  if (buffer == nullptr || got == static_cast<UINT>(HFILE_ERROR)) {
    if (buffer != nullptr) GlobalFree(buffer);
    SetScriptText(nullptr, -1);
    return false;
  }
  SetScriptText(buffer, static_cast<int>(got));
  // SetScriptText copies the bytes, so the read buffer is freed here in every case.
  GlobalFree(buffer);
  return g_setup->script != nullptr;
}

// Defaults are set first, so missing keys keep them. Reading stops at the first empty line,
// section line or line cut by the buffer. Any LANGUAGE value other than ENGLISH or KOREAN gives
// Japanese, and ACTIVECHECK is on only for exactly "TRUE".
void ReadStartupSettings() {
  SetupState& s = *g_setup;
  s.languageOffset = kJapanese;
  s.activeCheck = 0;
  s.versionMin = s.versionMax = 0;
  char line[kTextSize], key[kTextSize], value[kTextSize];
  for (int32_t cursor = FindGeneralSection(); cursor >= 0 && ReadScriptLine(cursor, line) >= 0; ++cursor) {
    if (line[0] == 0 || IsSectionLine(line) || IsCutByBuffer(cursor)) break;
    int position = 0;
    ReadKey(line, position, key);
    if (std::strcmp(key, "LANGUAGE") == 0) {
      NextToken('\0', position, line, value);
      if (std::strcmp(value, "ENGLISH") == 0) s.languageOffset = kEnglish;
      else if (std::strcmp(value, "KOREAN") == 0) s.languageOffset = kKorean;
      else s.languageOffset = kJapanese;
    } else if (std::strcmp(key, "ACTIVECHECK") == 0) {
      NextToken('\0', position, line, value);
      s.activeCheck = std::strcmp(value, "TRUE") == 0 ? 1 : 0;
    } else if (std::strcmp(key, "VERSIONLIMIT") == 0) {
      // "VERSIONLIMIT=3,10" gives 3 and 10; without a second field the maximum is 0.
      NextToken(',', position, line, value);
      s.versionMin = static_cast<int32_t>(ReadNumber(value));
      s.versionMax = 0;
      if (line[position] == ',') {
        ++position;
        NextToken(',', position, line, value);
        s.versionMax = static_cast<int32_t>(ReadNumber(value));
      }
    }
  }
}

// The script must be loaded before the start-up settings can be read from it.
void ReadSettings() {
  LoadSetupScript();
  ReadStartupSettings();
}

// The key must be the name followed by one to four more characters, and shorter than 20 in all.
// The tail is read as a number that must lie in 0 to 255: "OPTION12" gives 12, "OPTION256" and
// "OPTION-1" give -1.
int ParseNumberedKey(const char* key, const char* name) {
  std::size_t k = std::strlen(key), n = std::strlen(name);
  if (k >= 20 || k < n + 1 || k > n + 4 || std::strncmp(key, name, n) != 0) return -1;
  long number = ReadNumber(key + n);
  return number >= 0 && number <= 255 ? static_cast<int>(number) : -1;
}

// Unlike ReadStartupSettings, this walks from [GENERAL] to the script's end: section lines only
// record the first [INSTALL-SCRIPT] and [DELETE-SCRIPT] positions, and empty lines are skipped. It
// fills the set box, the mode and option tables and the directory box.
void ParseGeneralSection() {
  SetupState& s = *g_setup;
  s.optionCount = 0;
  s.modeCount = 0;
  s.highestHostRow = s.highestOptionRow = -1;
  s.focusedRow = -1;
  s.descriptorField = -1;
  s.installPos = s.deletePos = -1;
  char directory[kTextSize];
  {
    int position = 0;
    // The default folder: "$R" expands to the drive root without its backslash, and the escaped
    // backslash adds it back, e.g. "C:\".
    NextToken('\0', position, "$R\\\\", directory);
  }
  char line[kTextSize], key[kTextSize], value[kTextSize], rest[kTextSize];
  int sets = 0, longest = 0;
  int32_t confirmLine = -1;  // the CONFIRM line that counts: the last
  HWND setBox = MainControl(kInstallSetBox);
  if (setBox != nullptr) SendMessageA(setBox, CB_RESETCONTENT, 0, 0);
  int32_t cursor = FindGeneralSection();
  if (cursor < 0) return;
  for (;; ++cursor) {
    int32_t lineStart = cursor;
    if (ReadScriptLine(cursor, line) < 0) break;
    // A line that ran into the end of a cut script ends the walk.
    if (IsCutByBuffer(cursor)) break;  // its value would be another one
    if (IsSectionLine(line)) {
      if (std::strcmp(line, "[INSTALL-SCRIPT]") == 0 && s.installPos < 0) s.installPos = cursor + 1;
      if (std::strcmp(line, "[DELETE-SCRIPT]") == 0 && s.deletePos < 0) s.deletePos = cursor + 1;
      continue;
    }
    if (line[0] == 0) continue;
    int position = 0;
    ReadKey(line, position, key);
    int n;
    bool cut = false;
    // Sets are numbered in the order they appear, not by n, so box item i matches the record at
    // key + 1 + i. An empty or cut name skips the line entirely, which keeps box and records
    // aligned.
    if ((n = ParseNumberedKey(key, "INSTALLSET")) >= 0) {
      NextToken(',', position, line, value, &cut);
      if (value[0] == 0 || cut) continue;
      if (line[position] == ',') ++position;
      NextToken('\0', position, line, rest);
      ++sets;
      AddCatalogText(kSetCatalogKey + sets, rest);
      if (setBox != nullptr) SendMessageA(setBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(value));
      longest = std::max(longest, static_cast<int>(std::strlen(value)));
    } else if ((n = ParseNumberedKey(key, "INSTALLMODE")) >= 0) {
      NextToken(',', position, line, value);
      // A repeated mode number or a full table keeps the entry already stored.
      if (FindMode(kFirstHostRow + n) != nullptr || s.modeCount >= kTableSize) continue;
      ModeEntry& m = s.modes[s.modeCount++];
      m.control = static_cast<int16_t>(kFirstHostRow + n);
      m.value = 0;
      CopyText(m.pattern, kTextSize, value, Reading::kScript);
    } else if ((n = ParseNumberedKey(key, "OPTION")) >= 0) {
      NextToken(',', position, line, value);
      rest[0] = 0;
      if (line[position] == ',') {
        ++position;
        NextToken(',', position, line, rest);
      }
      if (FindOption(kFirstOptionRow + n) != nullptr || s.optionCount >= kTableSize) continue;
      OptionEntry& o = s.options[s.optionCount++];
      o.control = static_cast<int16_t>(kFirstOptionRow + n);
      // The size comes from the second field and is clamped to 0 or more.
      o.sizeKb = static_cast<int32_t>(std::clamp(ReadNumber(rest), 0L, 0x7FFFFFFFL));
      CopyText(o.caption, kTextSize, value, Reading::kScript);
    } else if (std::strcmp(key, "INSTALLDIR") == 0) {
      // A quoted value ends at the next quote, so it may contain commas.
      if (line[position] == '"') {
        ++position;
        NextToken('"', position, line, value, &cut);
      } else {
        NextToken(',', position, line, value, &cut);
      }
      if (!cut) CopyText(directory, kTextSize, value, Reading::kSystem);  // a cut folder would name another one
    } else if (std::strcmp(key, "SEARCHKEY") == 0) {
      NextToken('\0', position, line, value);
      CopyText(s.searchKey, kTextSize, value, Reading::kSystem);  // names the system gives
    } else if (std::strcmp(key, "FINDMESSAGE") == 0) {
      NextToken('\0', position, line, value);
      CopyText(s.findMessage, kTextSize, value, Reading::kScript);
    } else if (std::strcmp(key, "COVERPAGE") == 0 || std::strcmp(key, "CONFIRM") == 0) {
      NextToken('\0', position, line, value);
      int32_t flag = IsWord(value, "TRUE") ? 1 : 0;
      (key[2] == 'V' ? s.coverPage : s.confirm) = flag;
      if (key[2] != 'V') confirmLine = lineStart;
    } else if (ParseNumberedKey(key, "MCOMMENT") >= 0) {
      // Only the first line of each comment kind is kept; ShowComment searches from there.
      if (s.mcommentPos < 0) s.mcommentPos = lineStart;
    } else if (ParseNumberedKey(key, "SCOMMENT") >= 0) {
      if (s.scommentPos < 0) s.scommentPos = lineStart;
    } else if (ParseNumberedKey(key, "OCOMMENT") >= 0) {
      if (s.ocommentPos < 0) s.ocommentPos = lineStart;
    }
  }
  // Judged once the whole section has been read, at the last CONFIRM line.
  if (s.confirm) WarnOfEmptyAgreement(confirmLine);
  if (HWND box = MainControl(kDirectoryBox)) SetWindowTextA(box, directory);
  if (sets > 0 && setBox != nullptr) {
    // The width is the longest name plus 5 characters, at most 56, times charWidth, less 3: names
    // of 20 with charWidth 8 give 197. The height leaves room for sets + 2 lines.
    int width = std::min(longest + 5, 56) * s.charWidth - 3;
    int height = (sets + 2) * s.lineHeight;
    SetWindowPos(setBox, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageA(setBox, CB_SETCURSEL, 0, 0);
  }
}

// The first search looks for ":<major>E<bits>", e.g. ":6E64" for major 6 on 64 bits. A match on
// mode 0 (control kFirstHostRow) does not count and falls to the second search, which takes the
// first pattern containing "E64" or "E32" in table order, mode 0 included.
int InstallModeOfHost(int host) {
  if (g_setup == nullptr || host < 0 || host >= kHostTableSize) return 0;
  const HostEntry& h = g_setup->hosts[host];
  int bits = h.is64 ? 64 : 32;
  char wanted[32];
  std::snprintf(wanted, sizeof wanted, ":%dE%d", h.major, bits);
  for (int i = 0; i < g_setup->modeCount; ++i) {
    const ModeEntry& m = g_setup->modes[i];
    if (std::strstr(m.pattern, wanted) != nullptr) {
      if (m.control != kFirstHostRow) return m.control - kFirstHostRow;
      break;
    }
  }
  std::snprintf(wanted, sizeof wanted, "E%d", bits);
  for (int i = 0; i < g_setup->modeCount; ++i) {
    const ModeEntry& m = g_setup->modes[i];
    if (std::strstr(m.pattern, wanted) != nullptr) return m.control - kFirstHostRow;
  }
  return 0;
}

// Comma-separated fields: a mode name SI, MI, CI, SD or CD gives 1 to 5; then a number, where -3
// becomes the current host's mode; then option rows, where -1 means all. Example: "MI,2,0,3" gives
// mode 2, field 2 and options 0 and 3. An empty option field ends the list, and numbers outside 0
// to kTableSize - 1 are skipped.
InstallDescriptor ParseDescriptor(const char* text) {
  InstallDescriptor d;
  const char* at = text;
  auto field = [&](char* out, int size) {
    int n = 0;
    while (*at != 0 && *at != ',') {
      if (n < size - 1) out[n++] = *at;
      ++at;
    }
    out[n] = 0;
    bool more = *at == ',';
    if (more) ++at;
    return more;
  };
  char f[kTextSize];
  bool more = field(f, sizeof f);
  static const char* const kModes[] = {"SI", "MI", "CI", "SD", "CD"};
  for (int i = 0; i < 5; ++i)
    if (std::strcmp(f, kModes[i]) == 0) d.mode = i + 1;
  if (!more) return d;
  more = field(f, sizeof f);
  if (f[0] != 0) {
    long v = ReadNumber(f);
    // Without hosts, -3 becomes 0.
    if (v == -3) v = g_setup != nullptr && g_setup->hostCount > 0 ? InstallModeOfHost(g_setup->currentHost) : 0;
    d.field = static_cast<int>(std::clamp(v, -32768L, 32767L));
  }
  while (more) {
    more = field(f, sizeof f);
    if (f[0] == 0) break;
    long v = ReadNumber(f);
    if (v == -1) {
      d.allOptions = true;
      break;
    }
    if (v >= 0 && v < kTableSize && d.optionCount < 256) d.options[d.optionCount++] = static_cast<int>(v);
  }
  return d;
}

// Rebuilds every row: all 256 ids of each range are destroyed, host rows come first and option
// rows follow after one empty slot. Example: with a step of 19 and two hosts at y 2 and 21, the
// first option row sits at 19 * (1 + 0 + 2) + 2 = 59, leaving the slot at 40 empty.
void BuildOptionList() {
  SetupState& s = *g_setup;
  const int step = s.lineHeight + 3;
  s.focusedRow = -1;
  ClearListRows();
  s.highestHostRow = s.highestOptionRow = -1;
  DestroyRows(kFirstHostRow, kFirstHostRow + 255);
  DestroyRows(kFirstOptionRow, kFirstOptionRow + 255);
  s.highlightedRow = nullptr;
  char caption[kTextSize + 32];
  for (int k = 0; k < s.hostCount && k < kHostTableSize; ++k) {
    std::snprintf(caption, sizeof caption, "R%s", s.hosts[k].folder);
    int y = step * k + 2;
    HWND row = MakeRow(kFirstHostRow + k, caption, y);
    if (row != nullptr) AddListRow(row, 0, false, 8, y);
    if (k == 0) s.highlightedRow = row;
    s.highestHostRow = k;
  }
  if (s.hostCount > 0) s.focusedRow = kFirstHostRow;
  for (int k = 0; k < s.optionCount; ++k) {
    const OptionEntry& o = s.options[k];
    // Sizes show nothing for 0, whole KB up to 1024, and MB with one decimal above that: 1536
    // gives 1.5 MB.
    if (o.sizeKb == 0)
      std::snprintf(caption, sizeof caption, "C%s", o.caption);
    else if (o.sizeKb <= 1024)
      std::snprintf(caption, sizeof caption, "C%s\t%5d KB", o.caption, static_cast<int>(o.sizeKb));
    else
      std::snprintf(caption, sizeof caption, "C%s\t%5.1f MB", o.caption, o.sizeKb / 1024.0);
    int y = s.highestHostRow < 0 ? step * k + 2 : step * (s.highestHostRow + k + 2) + 2;
    HWND row = MakeRow(kFirstOptionRow + k, caption, y);
    if (row != nullptr) AddListRow(row, o.sizeKb, false, 8, y);
    s.highestOptionRow = k;
  }
  if (s.optionList != nullptr) {
    // Scrolled at most until the last row is the last one shown: rows that all fit leave no
    // range, and the bar, kept visible, has no thumb.
    int rows = (s.highestHostRow >= 0 ? s.highestHostRow + 2 : 0) + s.highestOptionRow + 1;
    // The row count includes the empty slot: two hosts and three options make 6 rows, scrolled by
    // (6 - kVisibleRows) steps at most.
    SetScrollRange(s.optionList, SB_VERT, 0, std::max(rows - kVisibleRows, 0) * step, TRUE);
  }
  char text[kTextSize];
  GetMessageText(kSetCatalogKey + 1 + s.installSet, text);
  InstallDescriptor d = ParseDescriptor(text);
  s.installMode = d.mode;
  s.descriptorField = d.field;
  // Every row is first unchecked; then only the current host and the descriptor's options are
  // checked.
  for (int k = 0; k <= s.highestHostRow; ++k)
    if (s.optionList != nullptr) SetRowChecked(GetDlgItem(s.optionList, kFirstHostRow + k), false);
  for (int k = 0; k <= s.highestOptionRow; ++k)
    if (s.optionList != nullptr) SetRowChecked(GetDlgItem(s.optionList, kFirstOptionRow + k), false);
  if (s.hostCount > 0) {
    s.checkedHostRow = s.currentHost;
    if (s.optionList != nullptr) SetRowChecked(GetDlgItem(s.optionList, kFirstHostRow + s.currentHost), true);
  }
  if (s.optionList != nullptr) {
    if (d.allOptions) {
      for (int k = 0; k <= s.highestOptionRow; ++k) SetRowChecked(GetDlgItem(s.optionList, kFirstOptionRow + k), true);
    }
    for (int i = 0; i < d.optionCount; ++i)
      SetRowChecked(GetDlgItem(s.optionList, kFirstOptionRow + d.options[i]), true);
  }
  // Totals and free space are recomputed after the checks changed.
  SumCheckedOptionSizes();
  UpdateFreeSpace();
}

// Searches from the first line of its kind up to an empty or section line. A set comment takes the
// n-th line of that key (from 0) in order of appearance; the others take the key numbered n. Lines
// with empty text are skipped. Modes 4 and 5 try RCOMMENT first, from the MCOMMENT start, then
// fall back to MCOMMENT.
void ShowComment(int kind, int n) {
  SetupState& s = *g_setup;
  const char* name;
  int32_t start;
  switch (kind) {
    case kModeComment:
      name = s.installMode >= 4 && s.installMode <= 5 ? "RCOMMENT" : "MCOMMENT";
      start = s.mcommentPos;
      break;
    case kSetComment:
      name = "SCOMMENT";
      start = s.scommentPos;
      break;
    case kOptionComment:
      name = "OCOMMENT";
      start = s.ocommentPos;
      break;
    default:
      return;
  }
  if (start < 0) return;
  char line[kTextSize], key[kTextSize], text[kTextSize];
  for (;;) {
    int seen = 0;
    for (int32_t cursor = start; ReadScriptLine(cursor, line) >= 0; ++cursor) {
      if (line[0] == 0 || IsSectionLine(line)) break;
      int position = 0;
      ReadKey(line, position, key);
      int number = ParseNumberedKey(key, name);
      if (number < 0) continue;
      bool taken = kind == kSetComment ? seen++ >= n : number == n;
      if (!taken) continue;
      // Only the text up to the first comma is shown.
      NextToken(',', position, line, text);
      if (text[0] == 0) continue;
      CopyText(s.comment, kTextSize, text, Reading::kScript);
      RedrawComment();
      return;
    }
    // The outer loop runs at most twice: once for RCOMMENT, once for MCOMMENT.
    if (std::strcmp(name, "RCOMMENT") != 0) return;
    name = "MCOMMENT";
  }
}

void ShowModeComment(int control) {
  // The comment is chosen by the host's install mode, not by the row's own number.
  ShowComment(kModeComment, InstallModeOfHost(control - kFirstHostRow));
}

// Each part starts after the first occurrence of its marker anywhere in the file, with line breaks
// skipped. COMMENT1 runs to the first control byte, so it is one line; COMMENT2 runs to a line
// break followed by "["; both keep at most 255 bytes of whole characters. CONTENTS takes the rest
// of the file.
ConfirmTexts ParseConfirmText(const char* bytes, std::size_t length) {
  ConfirmTexts t;
  const char* end = bytes + length;
  auto skipBreaks = [&](const char* p) {
    while (p < end && (*p == '\r' || *p == '\n')) ++p;
    return p;
  };
  if (const char* p = FindBytes(bytes, length, "[COMMENT1]")) {
    p = skipBreaks(p);
    const char* q = p;
    while (q < end && static_cast<unsigned char>(*q) >= 0x20) ++q;
    CutAtCharacter(p, static_cast<std::size_t>(q - p), 255, t.comment1);
  }
  if (const char* p = FindBytes(bytes, length, "[COMMENT2]")) {
    p = skipBreaks(p);
    const char* q = p;
    while (q < end && !((*q == '\r' || *q == '\n') && q + 1 < end && q[1] == '[')) ++q;
    CutAtCharacter(p, static_cast<std::size_t>(q - p), 255, t.comment2);
  }
  if (const char* p = FindBytes(bytes, length, "[CONTENTS]")) {
    p = skipBreaks(p);
    t.contents.assign(p, static_cast<std::size_t>(end - p));
  }
  return t;
}

// The texts are cleared first, and a missing file leaves empty parts, so the page then shows
// nothing.
void ReadConfirmFile() {
  SetupState& s = *g_setup;
  s.agreement1[0] = s.agreement2[0] = 0;
  ConfirmTexts t;
  LoadConfirmFile(&t);
  CopyText(s.agreement1, kTextSize, t.comment1.c_str(), Reading::kScript);
  CopyText(s.agreement2, kTextSize, t.comment2.c_str(), Reading::kScript);
  if (HWND box = MainControl(kAgreementBox)) SetWindowTextA(box, t.contents.c_str());
}

}  // namespace cairnset
