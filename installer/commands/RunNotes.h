#pragma once
// What an installation passed over or could not finish, told to whoever watches the run (the
// headless runner logs each note). The program itself shows nothing for a note; the closing
// report tells the user what was left undone.

#include <cstdint>
#include <string>

namespace cairnset {

struct RunNote {
  // kSkipped: a line passed over; kFailed: a command the system refused (a file that could not
  // be copied, a key that could not be opened); kEmptyMacro: a command ran with a path that a
  // $ macro left without its folder; kIncomplete: the installation as a whole; kWarning: a
  // command ran, but its line reads otherwise than it was likely meant.
  enum Kind { kSkipped, kFailed, kEmptyMacro, kIncomplete, kWarning } kind;
  int line;          // the script line it is about (from 1), 0 for none
  std::string text;  // that line as the script has it
  std::string why;
};
using RunNoteSink = void (*)(const RunNote& note);
void SetRunNoteSink(RunNoteSink sink);

// The script line (from 1) that holds the byte at that offset of the script buffer.
int ScriptLineNumber(int32_t offset);
// The command line that runs now: where it starts in the script, -1 when none. A new line
// starts with no failure counted.
void SetCurrentCommandLine(int32_t start);
// The number and the text of the command line that runs now; 0 and "" when none.
int CurrentCommandLine(std::string* text = nullptr);

// The current command line was passed over, or part of it was.
void NoteSkipped(const std::string& why);
// The current command could not do (all of) its work. The first failure of a command line
// counts it in the state's failed commands.
void NoteFailed(const std::string& why);
// The current command's arguments hold $ macros that expanded to nothing ("$2, $L").
void NoteEmptyMacros(const std::string& macros);
// The current command's line ran in a reading its writer likely did not mean.
void NoteWarning(const std::string& why);
// The same of the script line that starts at that offset (a setting, or the script as a whole).
void NoteWarningAt(int32_t start, const std::string& why);
// The installation cannot be complete: the script was cut, it has no command section, or the
// installation was aborted.
void NoteIncomplete(int line, const std::string& why);
// How far the command line an aborted installation stopped at got.
enum class AbortedLine { kNotStarted, kCut, kDone };
// The installation was aborted: at the command line that starts at that offset (-1 before the
// first), which had not started (its disk was asked for), was cut short or ran to its end.
void NoteAborted(int32_t start, AbortedLine reached);

}  // namespace cairnset
