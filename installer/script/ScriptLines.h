#pragma once
// Lines, tokens and conditions of the setup script. Every reader of the script goes through
// ReadScriptLine and NextToken; command lines are chosen by ParseLineCondition and
// IsLineSelected. Buffers are kTextSize bytes (installer/SetupState.h).

#include <cstdint>
#include <string>
#include <string_view>

namespace cairnset {

// Cuts the line that starts at cursor out of the script buffer into line: CR dropped,
// double-byte characters kept whole, a trail byte "\" or "$" written twice (NextToken reads
// it back as itself), at most kTextSize - 1 bytes kept. Returns the bytes the line takes in
// the script (0 for an empty line), or -1 at the end of the script or without a script (line
// empty). The cursor is left on the LF that ends the line, or at the end. *cut tells whether
// part of the line was dropped: also for the last line of a script longer than the buffer.
int ReadScriptLine(int32_t& cursor, char* line, bool* cut = nullptr);
// Part of a line that ReadScriptLine cut out, from the start of a character, as the script
// holds it: the trail bytes "\" and "$" that were written twice are written once. For text
// that is shown as it stands, not read by NextToken (a disk label).
std::string ScriptText(std::string_view text);
// Whether the line that ReadScriptLine left the cursor after ran into the end of a script
// that was longer than the buffer (so its end is lost).
bool IsCutByBuffer(int32_t cursor);

// Copies the token that starts at position in line up to the delimiter into token, decoding
// backslash escapes and expanding $ macros. The position is left on the delimiter (or the
// end). Returns the length written. *cut tells whether the token did not fit kTextSize - 1
// bytes (what did not fit is dropped).
int NextToken(char delimiter, int& position, const char* line, char* token, bool* cut = nullptr);
// The $ macros that NextToken expanded to nothing since the last call, as written and joined
// by ", " ("$2, $L"); "" when none. The list is emptied.
std::string TakeEmptyMacros();
// The escapes that NextToken read as nothing since the last call (a backslash before a
// character that makes no escape, and "\r"), as written and joined by ", " ("\B, \R");
// "" when none. The list is emptied.
std::string TakeDroppedEscapes();

// The condition at the end of a command line: M in the high 16 bits and N in the low 16
// bits, -2 for each one absent. *tail is the length of the line's tail the condition takes
// (with the blank before it), 0 without condition.
int32_t ParseLineCondition(const char* line, int* tail = nullptr);
inline int16_t ConditionMode(int32_t condition) { return static_cast<int16_t>(condition >> 16); }
inline int16_t ConditionOption(int32_t condition) { return static_cast<int16_t>(condition & 0xFFFF); }

// 0 when a line with the condition applies to the current host and the checked options,
// 1 when it is to be skipped.
int IsLineSelected(int mode, int option);
// Why a line with the condition is skipped, told as the log tells it ("it runs only when
// option row 2 is checked, ..."), naming a row or mode the script does not have as such;
// "" when the line applies.
std::string WhyLineIsSkipped(int mode, int option);

// The commands of the two command sections, in the order of the dispatch table.
enum ScriptCommand {
  kMkdir, kRmdir, kRemove, kXremove, kFlcopy, kLzcopy, kXflcopy, kXlzcopy, kFlmove, kMerge,
  kSetAttribute, kAliasFile, kSndprg, kRegsvr, kUnregsvr, kWinexec, kWinexecSync,
  kAddConf, kAddAuto, kAddPath, kAddWsys, kAddWini, kAddInit,
  kDelConf, kDelAuto, kDelPath, kDelWsys, kDelWini, kDelInit,
  kRegOpen, kRegCreate, kRegDelete, kRegSetValDw, kRegSetValSz, kRegClose,
  kCommandCount
};
extern const char* const kCommandNames[kCommandCount];
// The command of that name (compared byte for byte), or -1.
int FindCommand(const char* name);

// Fills the per-disk table of g_setup for the chosen install mode and returns the total
// number of commands that will run.
int CountScriptCommands();
// The disk entry that holds the n-th command to run (from 1); 0 when none does.
int DiskOfCommand(int n);

}  // namespace cairnset
