// Notes on commands passed over and on installations left incomplete.

#include "installer/commands/RunNotes.h"

#include <algorithm>

#include "installer/SetupState.h"

namespace cairnset {
namespace {

RunNoteSink g_sink = nullptr;
// The script offset of the running command line, or -1 while no command line runs.
int32_t g_current = -1;
bool g_currentFailed = false;  // the current line's failure is counted

std::string LineAt(int32_t start) {
  if (g_setup == nullptr || g_setup->script == nullptr || start < 0 || start >= g_setup->scriptLength) return "";
  const char* begin = g_setup->script + start;
  const char* end = std::find(begin, static_cast<const char*>(g_setup->script + g_setup->scriptLength), '\n');
  std::string text(begin, end);
  // A trailing carriage return is dropped, so a script with CR LF line ends gives the same text as
  // one with LF.
  if (!text.empty() && text.back() == '\r') text.pop_back();
  return text;
}

}  // namespace

void SetRunNoteSink(RunNoteSink sink) { g_sink = sink; }

int ScriptLineNumber(int32_t offset) {
  if (g_setup == nullptr || g_setup->script == nullptr || offset < 0) return 0;
  const char* script = g_setup->script;
  return 1 + static_cast<int>(std::count(script, script + std::min(offset, g_setup->scriptLength), '\n'));
}

void SetCurrentCommandLine(int32_t start) {
  g_current = start;
  g_currentFailed = false;
}

int CurrentCommandLine(std::string* text) {
  if (text != nullptr) *text = g_current >= 0 ? LineAt(g_current) : "";
  return g_current >= 0 ? ScriptLineNumber(g_current) : 0;
}

namespace {

void NoteLine(RunNote::Kind kind, const std::string& why) {
  // With no sink the note is dropped, but NoteFailed has already counted the failure by then.
  if (g_sink == nullptr) return;
  RunNote note{kind, 0, "", why};
  note.line = CurrentCommandLine(&note.text);
  g_sink(note);
}

}  // namespace

void NoteSkipped(const std::string& why) { NoteLine(RunNote::kSkipped, why); }
void NoteFailed(const std::string& why) {
  // A command that fails for several files is one failed command.
  if (!g_currentFailed && g_setup != nullptr) ++g_setup->failedCommands;
  g_currentFailed = true;
  NoteLine(RunNote::kFailed, why);
}
void NoteWarning(const std::string& why) { NoteLine(RunNote::kWarning, why); }
void NoteWarningAt(int32_t start, const std::string& why) {
  // Unlike the other notes, this one is about the line at the given offset and not the command
  // line that runs now.
  if (g_sink != nullptr) g_sink(RunNote{RunNote::kWarning, ScriptLineNumber(start), LineAt(start), why});
}
void NoteEmptyMacros(const std::string& macros) { NoteLine(RunNote::kEmptyMacro, macros + " expanded to nothing"); }

void NoteIncomplete(int line, const std::string& why) {
  if (g_sink != nullptr) g_sink(RunNote{RunNote::kIncomplete, line, "", why});
}

void NoteAborted(int32_t start, AbortedLine reached) {
  if (start < 0) {
    NoteIncomplete(0, "the installation was aborted before its first command: nothing was run");
    return;
  }
  const int line = ScriptLineNumber(start);
  const std::string where = "script line " + std::to_string(line) + " \"" + LineAt(start) + "\"";
  switch (reached) {
    case AbortedLine::kNotStarted:
      NoteIncomplete(line, "the installation was aborted before " + where + ": it and the commands after it did not run");
      return;
    case AbortedLine::kCut:
      NoteIncomplete(line, "the installation was aborted in " + where +
                               ": that command did not run to its end, and the commands after it did not run");
      return;
    case AbortedLine::kDone:
      NoteIncomplete(line, "the installation was aborted after " + where + ": the commands after it did not run");
      return;
  }
}

}  // namespace cairnset
