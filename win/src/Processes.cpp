// Program starts: logged, never run. Each start takes the first scripted answer that names its
// program or none (else the default one: WinExec 33, a process that ends at once with exit
// code 0).

#include <windows.h>

#include <cstring>
#include <deque>
#include <map>
#include <string>

#include "Sandbox.h"
#include "win/testing/WinScript.h"
#include "win/testing/WindowScript.h"

namespace win::detail {
namespace {

// The process counts as ended once the tick reaches start + run. handles counts how many of its
// process and thread handles are still open.
struct Process {
  DWORD start = 0;
  DWORD run = 0;
  DWORD exitCode = 0;
  std::size_t record = 0;  // its line in the launch log
  int handles = 2;         // the process and its thread
};

struct ScriptedLaunch {
  WinScript::Launch answer;
  std::string program;  // UTF-8; empty: any program
};

// handles maps each handle number to an index in processes. Entries in processes are only added
// until a reset, so those indices stay valid after handles close.
struct ProcessState {
  std::deque<ScriptedLaunch> script;
  std::vector<WinScript::LaunchRecord> launches;
  std::vector<Process> processes;
  std::map<std::uintptr_t, std::size_t> handles;  // process and thread handles
  DWORD nextId = 0x1000;
};

ProcessState& P() {
  static auto* state = new ProcessState;
  return *state;
}

// A null pointer gives an empty string; other bytes are read in the ANSI code page.
std::u16string Wide(const char* bytes) {
  std::u16string wide;
  if (bytes != nullptr) DecodeMultiByte(CP_ACP, bytes, std::strlen(bytes), false, wide);
  return wide;
}

std::string Utf8(const char* bytes) { return Utf16ToUtf8String(Wide(bytes)); }

// A program name as names compare: case folded, without a final ".EXE".
std::u16string NameKey(const std::u16string& name) {
  // The suffix is dropped only when something comes before it, so a name that is just ".EXE" stays
  // whole.
  std::u16string key;
  for (char16_t c : name) key.push_back(FoldCase(c));
  if (key.size() > 4 && key.compare(key.size() - 4, 4, u".EXE") == 0) key.resize(key.size() - 4);
  return key;
}

// The program of a command line: its first word, in quotes or up to a blank.
std::u16string ProgramOf(const std::u16string& command) {
  // Leading blanks are skipped. `"C:\a b\x.exe" /q` gives `C:\a b\x.exe`, an unclosed quote takes
  // the rest of the line, and `notepad a.txt` gives `notepad`.
  const std::size_t start = command.find_first_not_of(u" \t");
  if (start == std::u16string::npos) return u"";
  if (command[start] == u'"') {
    const std::size_t end = command.find(u'"', start + 1);
    return command.substr(start + 1, end == std::u16string::npos ? end : end - start - 1);
  }
  const std::size_t end = command.find_first_of(u" \t", start);
  return command.substr(start, end == std::u16string::npos ? end : end - start);
}

// Whether an answer for the program named `wanted` (UTF-8; empty: any) is one for `program`.
bool Names(const std::string& wanted, const std::u16string& program) {
  if (wanted.empty()) return true;
  const std::u16string key = NameKey(Utf8ToUtf16String(wanted));
  // A match is on the whole program text or on what follows its last backslash, slash or colon, so
  // "notepad" answers "C:\WIN\NOTEPAD.EXE".
  const std::size_t folder = program.find_last_of(u"\\/:");
  return key == NameKey(program) || (folder != std::u16string::npos && key == NameKey(program.substr(folder + 1)));
}

// The answer to a start of the program: the first scripted one that names it.
WinScript::Launch NextLaunch(const std::u16string& program) {
  // Each scripted answer serves once: the first match is removed from the queue. With no match, a
  // default-constructed Launch is the answer.
  auto& script = P().script;
  for (auto it = script.begin(); it != script.end(); ++it) {
    if (!Names(it->program, program)) continue;
    WinScript::Launch next = it->answer;
    script.erase(it);
    return next;
  }
  return WinScript::Launch{};
}

Process* Find(HANDLE handle) {
  auto it = P().handles.find(reinterpret_cast<std::uintptr_t>(handle));
  if (it == P().handles.end()) {
    SetError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return &P().processes[it->second];
}

// The signed difference keeps the test right across tick wraparound. With an end of 0x100 after
// wrapping, tick 0x50 gives a negative difference, so not yet ended.
bool Ended(const Process& p) { return static_cast<LONG>(GetTickCount() - (p.start + p.run)) >= 0; }

void NoteEnded(const Process& p) { P().launches[p.record].waited = true; }

}  // namespace

void ResetProcesses() { P() = ProcessState{}; }

// Returns false for a number that is not a process or thread handle, so the caller can try other
// kinds. The Process entry itself stays.
bool CloseProcessHandle(std::uintptr_t id) {
  auto it = P().handles.find(id);
  if (it == P().handles.end()) return false;
  --P().processes[it->second].handles;
  P().handles.erase(it);
  return true;
}

}  // namespace win::detail

namespace win {

void WinScript::ScriptLaunch(Launch launch, const std::string& programUtf8) {
  detail::P().script.push_back({launch, programUtf8});
}

std::vector<std::string> WinScript::UnusedLaunches() {
  std::vector<std::string> programs;
  for (const auto& scripted : detail::P().script) programs.push_back(scripted.program);
  return programs;
}
const std::vector<WinScript::LaunchRecord>& WinScript::Launches() { return detail::P().launches; }
std::size_t WinScript::OpenProcessHandleCount() { return detail::P().handles.size(); }

}  // namespace win

using namespace win::detail;

extern "C" {

UINT WINAPI WinExec(LPCSTR commandLine, UINT show) {
  // The script answer is taken before the launch is recorded. No process is made; only the
  // scripted result is returned.
  win::WinScript::Launch answer = NextLaunch(ProgramOf(Wide(commandLine)));
  P().launches.push_back({"WinExec", Utf8(commandLine), show, GetState().currentDirectory, false});
  LogChange("winexec " + Utf8(commandLine) + " show " + std::to_string(show));
  return answer.winExecResult;
}

BOOL WINAPI CreateProcessA(LPCSTR application, LPSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL,
                           DWORD, LPVOID, LPCSTR folder, LPSTARTUPINFOA startup, LPPROCESS_INFORMATION info) {
  if (info == nullptr || startup == nullptr || (application == nullptr && commandLine == nullptr)) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The logged command is commandLine when given, else the application. The program matched
  // against the script is the application when given, else the command line's first word.
  const std::u16string wide = Wide(commandLine != nullptr ? commandLine : application);
  win::WinScript::Launch answer = NextLaunch(application != nullptr ? Wide(application) : ProgramOf(wide));
  std::string command = Utf16ToUtf8String(wide);
  UINT show = (startup->dwFlags & STARTF_USESHOWWINDOW) ? startup->wShowWindow : SW_SHOWNORMAL;
  P().launches.push_back({"CreateProcess", command, show, folder != nullptr ? Utf8(folder) : GetState().currentDirectory,
                          false});
  LogChange("run " + command + " show " + std::to_string(show));
  // A scripted failure is still recorded and logged as a launch, but makes no process and no
  // handles.
  if (answer.createError != 0) {
    SetError(answer.createError);
    return FALSE;
  }
  Process p;
  p.start = GetTickCount();
  p.run = answer.runMilliseconds;
  p.exitCode = answer.exitCode;
  p.record = P().launches.size() - 1;
  P().processes.push_back(p);
  State& state = GetState();
  // Handle numbers come from the counter shared in State, eight apart with the thread's 4 above
  // the process's, and both map to the same Process. Ids step the same way from nextId.
  std::uintptr_t process = state.nextHandle, thread = state.nextHandle + 4;
  state.nextHandle += 8;
  P().handles[process] = P().handles[thread] = P().processes.size() - 1;
  info->hProcess = reinterpret_cast<HANDLE>(process);
  info->hThread = reinterpret_cast<HANDLE>(thread);
  info->dwProcessId = P().nextId;
  info->dwThreadId = P().nextId + 4;
  P().nextId += 8;
  return TRUE;
}

BOOL WINAPI GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
  Process* p = Find(process);
  if (p == nullptr || exitCode == nullptr) return FALSE;
  // Until the run time has passed, the code reads STILL_ACTIVE. Reading the real exit code marks
  // the launch as waited on.
  if (!Ended(*p)) {
    *exitCode = STILL_ACTIVE;
    return TRUE;
  }
  NoteEnded(*p);
  *exitCode = p->exitCode;
  return TRUE;
}

DWORD WINAPI WaitForSingleObject(HANDLE object, DWORD milliseconds) {
  Process* p = Find(object);
  if (p == nullptr) return WAIT_FAILED;
  if (!Ended(*p)) {
    // The clock is advanced by the time left or the timeout, whichever is less. With 300 ms left,
    // a 100 ms wait advances 100 and then times out, while INFINITE advances 300.
    DWORD left = p->start + p->run - GetTickCount();
    win::WindowScript::AdvanceClock(milliseconds == INFINITE || milliseconds >= left ? left : milliseconds);
  }
  if (!Ended(*p)) return WAIT_TIMEOUT;
  NoteEnded(*p);
  return WAIT_OBJECT_0;
}

}  // extern "C"
