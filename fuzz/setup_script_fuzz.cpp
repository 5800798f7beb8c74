// Every reader of the setup script on arbitrary bytes: the first byte picks the language (and,
// with its high bit, repeats the rest past the script buffer), the rest is the script and,
// again, the agreement file. Nothing may overrun its buffer, the properties the installer
// relies on must hold, and no command runs from a line the buffer cut.

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "installer/commands/Executor.h"
#include "installer/hosts/FreeSpace.h"
#include "installer/wizard/ListRows.h"
#include "installer/script/MessageCatalog.h"
#include "installer/commands/RunNotes.h"
#include "installer/script/ScriptLines.h"
#include "installer/SetupState.h"
#include "installer/TextReading.h"
#include "installer/script/Settings.h"
#include "win/testing/WinScript.h"
#include "win/testing/WindowScript.h"

using namespace cairnset;

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

HWND MakeWindows() {
  static bool registered = [] {
    WNDCLASSEXA c{};
    c.cbSize = sizeof c;
    c.lpfnWndProc = DefWindowProcA;
    c.lpszClassName = "SetupScriptFuzz";
    RegisterClassExA(&c);
    return true;
  }();
  (void)registered;
  HWND main = CreateWindowExA(0, "SetupScriptFuzz", "", WS_CAPTION, 0, 0, 500, 400, nullptr, nullptr, nullptr, nullptr);
  CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 400, 16, main, reinterpret_cast<HMENU>(kDirectoryBox), nullptr, nullptr);
  CreateWindowExA(0, "COMBOBOX", "", WS_CHILD, 0, 0, 240, 16, main, reinterpret_cast<HMENU>(kInstallSetBox), nullptr,
                  nullptr);
  g_setup->optionList = CreateWindowExA(0, "SetupScriptFuzz", "", WS_CHILD, 0, 0, 450, 160, main,
                                        reinterpret_cast<HMENU>(kOptionListControl), nullptr, nullptr);
  g_setup->mainWindow = main;
  return main;
}

void EveryLine() {
  char line[kTextSize], token[kTextSize];
  for (int32_t cursor = 0;; ++cursor) {
    bool cut = false;
    int taken = ReadScriptLine(cursor, line, &cut);
    if (taken < 0) break;
    Check(std::strlen(line) < kTextSize);
    int length = static_cast<int>(std::strlen(line));
    int tail = -1;
    ParseLineCondition(line, &tail);
    Check(tail >= 0 && tail <= length);
    for (char delimiter : {' ', ',', '=', '"', '\0'}) {
      int position = 0;
      for (int tokens = 0; position < length && tokens < 64; ++tokens) {
        int before = position;
        int n = NextToken(delimiter, position, line, token, &cut);
        Check(n >= 0 && n < kTextSize && position >= before && position <= length);
        ++position;
      }
    }
  }
}

std::vector<cairnset::RunNote> g_notes;

// The executor's tick on the line the buffer cut, as if it were the next command: it may pass
// the line over, but nothing of it may run.
void RunTheCutLine() {
  SetupState& s = *g_setup;
  int32_t last = s.scriptLength;
  while (last > 0 && s.script[last - 1] != '\n') --last;
  if (last >= s.scriptLength) return;  // the buffer ended on a whole line
  win::WinScript::ClearChangeLog();
  g_notes.clear();
  SetRunNoteSink([](const RunNote& note) { g_notes.push_back(note); });
  s.commandCounter = 0;
  s.commandTotal = 1;
  s.cursor = last;
  s.currentDisk = DiskOfCommand(1);  // no disk prompt: nobody would answer it
  s.busy = 0;
  RunNextCommand();
  SetRunNoteSink(nullptr);
  Check(win::WinScript::ChangeLog().empty());
  // Passed over by its name, its cut or its condition: never run.
  for (const RunNote& note : g_notes)
    Check(note.kind == RunNote::kSkipped &&
          (note.why == "no command of that name" || note.why == "the line was cut where the script was cut" ||
           note.why.rfind("it runs only ", 0) == 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool once = [] {
    win::WinScript::Reset();
    return true;
  }();
  (void)once;
  if (size == 0) return 0;
  win::WindowScript::Reset();
  if (CreateSetupState(nullptr) == nullptr) return 0;
  static const int kLanguages[] = {kJapanese, kEnglish, kKorean};
  g_setup->languageOffset = kLanguages[data[0] % 3];
  CopyText(g_setup->installDir, kTextSize, "C:\\Tools\\Folio", Reading::kSystem);
  const char* script = reinterpret_cast<const char*>(data + 1);
  int length = static_cast<int>(size - 1);
  std::string repeated;
  if ((data[0] & 0x80) != 0 && length > 0) {
    while (repeated.size() <= static_cast<std::size_t>(kMaxScriptBytes)) repeated.append(script, static_cast<std::size_t>(length));
    script = repeated.data();
    length = static_cast<int>(repeated.size());
  }
  SetScriptText(script, length);
  Check(g_setup->scriptCut == (length > kMaxScriptBytes ? 1 : 0));
  HWND main = MakeWindows();

  EveryLine();
  ReadStartupSettings();
  LoadCatalogMessages();
  ParseGeneralSection();
  g_setup->hostCount = 2;
  g_setup->hosts[1].major = 17;
  g_setup->hosts[1].is64 = 1;
  g_setup->currentHost = data[0] & 1;
  for (int set = 0; set < 3; ++set) {
    g_setup->installSet = set;
    BuildOptionList();
    Check(g_setup->installMode >= 1 && g_setup->installMode <= 5);
    for (int kind = 0; kind < 3; ++kind)
      for (int n = 0; n < 3; ++n) ShowComment(kind, n);
    Check(std::strlen(g_setup->comment) < kTextSize);
    ShowModeComment(1300);
    int total = CountScriptCommands();
    Check(total >= 0 && g_setup->lastDisk >= 0 && g_setup->lastDisk < kTableSize);
    int sum = 0;
    for (int i = 0; i <= g_setup->lastDisk; ++i) sum += g_setup->diskCounts[i];
    Check(sum == total);
    for (int n = 1; n <= total; ++n) Check(DiskOfCommand(n) <= g_setup->lastDisk);
  }
  if (g_setup->scriptCut) RunTheCutLine();
  ConfirmTexts confirm = ParseConfirmText(script, static_cast<std::size_t>(length));
  Check(confirm.comment1.size() <= 255 && confirm.comment2.size() <= 255);

  DestroyWindow(main);
  FreeSetupState();
  return 0;
}
