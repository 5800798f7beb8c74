// Program starts: logged, never run. Each start takes the next scripted answer (or the
// default one: WinExec 33, a process that ends at once with exit code 0).

#include <windows.h>

#include <cstring>
#include <deque>
#include <map>

#include "Sandbox.h"
#include "win/testing/WinScript.h"
#include "win/testing/WindowScript.h"

namespace win::detail {
namespace {

struct Process {
  DWORD start = 0;
  DWORD run = 0;
  DWORD exitCode = 0;
  std::size_t record = 0;  // its line in the launch log
  int handles = 2;         // the process and its thread
};

struct ProcessState {
  std::deque<WinScript::Launch> script;
  std::vector<WinScript::LaunchRecord> launches;
  std::vector<Process> processes;
  std::map<std::uintptr_t, std::size_t> handles;  // process and thread handles
  DWORD nextId = 0x1000;
};

ProcessState& P() {
  static auto* state = new ProcessState;
  return *state;
}

WinScript::Launch NextLaunch() {
  if (P().script.empty()) return WinScript::Launch{};
  WinScript::Launch next = P().script.front();
  P().script.pop_front();
  return next;
}

std::string Utf8(const char* bytes) {
  std::u16string wide;
  if (bytes != nullptr) DecodeMultiByte(CP_ACP, bytes, std::strlen(bytes), false, wide);
  return Utf16ToUtf8String(wide);
}

Process* Find(HANDLE handle) {
  auto it = P().handles.find(reinterpret_cast<std::uintptr_t>(handle));
  if (it == P().handles.end()) {
    SetError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return &P().processes[it->second];
}

bool Ended(const Process& p) { return static_cast<LONG>(GetTickCount() - (p.start + p.run)) >= 0; }

void NoteEnded(const Process& p) { P().launches[p.record].waited = true; }

}  // namespace

void ResetProcesses() { P() = ProcessState{}; }

bool CloseProcessHandle(std::uintptr_t id) {
  auto it = P().handles.find(id);
  if (it == P().handles.end()) return false;
  --P().processes[it->second].handles;
  P().handles.erase(it);
  return true;
}

}  // namespace win::detail

namespace win {

void WinScript::ScriptLaunch(Launch launch) { detail::P().script.push_back(launch); }
const std::vector<WinScript::LaunchRecord>& WinScript::Launches() { return detail::P().launches; }
std::size_t WinScript::OpenProcessHandleCount() { return detail::P().handles.size(); }

}  // namespace win

using namespace win::detail;

extern "C" {

UINT WINAPI WinExec(LPCSTR commandLine, UINT show) {
  win::WinScript::Launch answer = NextLaunch();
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
  win::WinScript::Launch answer = NextLaunch();
  std::string command = Utf8(commandLine != nullptr ? commandLine : application);
  UINT show = (startup->dwFlags & STARTF_USESHOWWINDOW) ? startup->wShowWindow : SW_SHOWNORMAL;
  P().launches.push_back({"CreateProcess", command, show, folder != nullptr ? Utf8(folder) : GetState().currentDirectory,
                          false});
  LogChange("run " + command + " show " + std::to_string(show));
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
    DWORD left = p->start + p->run - GetTickCount();
    win::WindowScript::AdvanceClock(milliseconds == INFINITE || milliseconds >= left ? left : milliseconds);
  }
  if (!Ended(*p)) return WAIT_TIMEOUT;
  NoteEnded(*p);
  return WAIT_OBJECT_0;
}

}  // extern "C"
