// Registry commands, program starts and the program manager.

#include "installer/commands/Programs.h"

#include <windows.h>
#include <ddeml.h>

#include <cstring>
#include <string>
#include <vector>

#include "installer/commands/CommandWords.h"
#include "installer/commands/Executor.h"
#include "installer/commands/RunNotes.h"
#include "installer/SetupState.h"
#include "installer/TextReading.h"

namespace cairnset {
namespace {

// The root key of its name (case ignored). A name that is none opens nothing, and the
// command fails naming it: a misspelt root would otherwise pass without a word.
HKEY RootOf(const char* name) {
  // Each name is compared with IsWord against the root's full spelling; only these four roots are
  // accepted, so no other root key can be opened, created or deleted from a script.
  static const struct {
    const char* name;
    HKEY key;
  } kRoots[] = {{"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
                {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
                {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
                {"HKEY_USERS", HKEY_USERS}};
  for (const auto& r : kRoots)
    if (name != nullptr && IsWord(name, r.name)) return r.key;
  // Reached when no root matched or the name is null; a null name is reported as an empty name,
  // and the caller gets nullptr and stops before calling the registry.
  NoteFailed(std::string(name != nullptr ? name : "") +
             " is no registry root: the roots are HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE and "
             "HKEY_USERS");
  return nullptr;
}

// The one key the value commands write to lives in the shared setup state, so OpenRegistryKey or
// CreateRegistryKey must come before SetRegistryDword or SetRegistryString.
HKEY OpenKey() { return static_cast<HKEY>(g_setup->registryKey); }

void OpenOrCreate(const char* root, const char* subkey, bool create) {
  // Any key left open is closed first, so at most one key is open; when the root is unknown or the
  // open fails, no key stays open.
  CloseRegistryKey();
  HKEY base = RootOf(root);
  if (base == nullptr) return;
  HKEY key = nullptr;
  LONG error = create ? RegCreateKeyA(base, subkey, &key) : RegOpenKeyA(base, subkey, &key);
  if (error == ERROR_SUCCESS)
    g_setup->registryKey = key;
  else
    ShowErrorBox(create ? "RegCreateKey" : "RegOpenKey", error);
}

void SetValue(const char* name, DWORD type, const BYTE* data, DWORD size) {
  // Without an open key nothing is written anywhere.
  if (OpenKey() == nullptr) {
    ShowErrorBox("RegSetValueEx", ERROR_INVALID_HANDLE);
    return;
  }
  // A null name becomes the empty name, which the registry takes as the key's default value.
  LONG error = RegSetValueExA(OpenKey(), name != nullptr ? name : "", 0, type, data, size);
  if (error != ERROR_SUCCESS) ShowErrorBox("RegSetValueEx", error);
}

HDDEDATA CALLBACK ProgmanCallback(UINT type, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) {
  // Clears the conversation kept in the state when the server disconnects, so the state holds no
  // handle to a conversation that has ended.
  if (type == XTYP_DISCONNECT && g_setup != nullptr) g_setup->ddeConversation = nullptr;
  return nullptr;
}

void Register(const char* library, const char* tool) {
  std::string lib = library != nullptr ? library : "";
  // A quote inside would end the quoted name and add arguments of its own.
  if (lib.find('"') != std::string::npos) {
    ShowErrorBox(lib.c_str(), ERROR_INVALID_NAME);
    return;
  }
  char system[kTextSize] = {};
  GetSystemDirectoryA(system, sizeof system);
  // The tool text starts with a backslash and ends with a space, so a system folder of
  // C:\WINDOWS\SYSTEM and RegisterServer("a.dll") give C:\WINDOWS\SYSTEM\REGSVR32 /s "a.dll".
  std::string command = std::string(system) + tool + "\"" + lib + "\"";
  // The tool's exit code decides the result: a code other than 0 is noted as a failed command.
  RunProgramAndWait(command.c_str(), "MINIMIZE");
}

}  // namespace

void ShowErrorBox(const char* name, long code) {
  // The failure is noted before the box is shown, and NoteFailed counts it only once for the
  // command line now running.
  NoteFailed(std::string(name != nullptr ? name : "") + " failed with error " + std::to_string(code));
  char text[kTextSize];
  FormatText(text, kTextSize, g_setup->errorFormat, {name}, {code});
  ShowSetupBox(text, 0x40);
}

void OpenRegistryKey(const char* root, const char* subkey) { OpenOrCreate(root, subkey, false); }
void CreateRegistryKey(const char* root, const char* subkey) { OpenOrCreate(root, subkey, true); }

void DeleteRegistryKey(const char* root, const char* subkey) {
  HKEY base = RootOf(root);
  if (base == nullptr) return;
  LONG error = RegDeleteKeyA(base, subkey);
  if (error != ERROR_SUCCESS) ShowErrorBox("RegDeleteKey", error);
}

void SetRegistryDword(const char* name, const char* number) {
  DWORD value = ParseRegistryNumber(number);
  SetValue(name, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

void SetRegistryString(const char* name, const char* text) {
  const char* t = text != nullptr ? text : "";
  // The size counts the terminating zero, as REG_SZ data carries it: "abc" is written as 4 bytes.
  SetValue(name, REG_SZ, reinterpret_cast<const BYTE*>(t), static_cast<DWORD>(std::strlen(t) + 1));
}

void CloseRegistryKey() {
  if (OpenKey() != nullptr) RegCloseKey(OpenKey());
  // The handle is cleared even when none was open, so closing twice is harmless.
  g_setup->registryKey = nullptr;
}

void RunProgram(const char* commandLine, const char* showWord) {
  UINT result = WinExec(commandLine, static_cast<UINT>(ShowCommandOfWord(showWord)));
  // WinExec returns a value above 31 on success; a smaller value is the error code that the box
  // shows.
  if (result < 32) ShowErrorBox(commandLine, static_cast<long>(result));
}

void RunProgramAndWait(const char* commandLine, const char* showWord) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(ShowCommandOfWord(showWord));
  PROCESS_INFORMATION info{};
  // CreateProcessA may write into its command line, so it gets a writable copy that ends in a
  // zero.
  std::vector<char> command(commandLine, commandLine + std::strlen(commandLine) + 1);
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
    ShowErrorBox(commandLine, static_cast<long>(GetLastError()));
    return;
  }
  SetupState& s = *g_setup;
  s.waiting = 1;
  HWND main = s.mainWindow;
  bool ended = false;
  for (;;) {
    // The process's end, not its exit code, ends the wait: a program may exit with 259.
    if (WaitForSingleObject(info.hProcess, 0) == WAIT_OBJECT_0) {
      ended = true;
      break;
    }
    MSG m;
    // PM_NOREMOVE leaves the close request in the queue, so the main loop still finds it after
    // this wait is cut short.
    if (PeekMessageA(&m, main, 0, 0, PM_NOREMOVE) && m.message == WM_CLOSE) break;
    // GetMessageA returns 0 for WM_QUIT, whose wParam holds the code that the quit is posted again
    // with.
    if (!GetMessageA(&m, main, 0, 0)) {
      PostQuitMessage(static_cast<int>(m.wParam));  // the loop is over: the main loop is told too
      break;
    }
    PassMessage(&m);
  }
  g_setup->waiting = 0;
  // A program waited for tells by its exit code whether it did its work (a registration tool
  // that could not register ends with one); a wait cut short by a close request learns nothing.
  DWORD code = 0;
  // The exit code is only read when the process has ended, because a process still running reports
  // STILL_ACTIVE instead.
  if (ended && GetExitCodeProcess(info.hProcess, &code) && code != 0)
    NoteFailed(std::string(commandLine) + " ended with exit code " + std::to_string(code));
  // Both handles are closed whether the wait ended with the process or was cut short; the process
  // itself keeps running in the second case.
  CloseHandle(info.hProcess);
  CloseHandle(info.hThread);
}

void RegisterServer(const char* library) { Register(library, "\\REGSVR32 /s "); }
void UnregisterServer(const char* library) { Register(library, "\\REGSVR32 /u /s "); }

void SendProgmanCommand(const char* command) {
  DWORD instance = 0;
  bool sent = false;
  if (DdeInitializeA(&instance, ProgmanCallback, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) {
    NoteFailed("the program manager could not be reached");
    return;
  }
  HSZ service = DdeCreateStringHandleA(instance, "PROGMAN", CP_WINANSI);
  HSZ topic = DdeCreateStringHandleA(instance, "PROGMAN", CP_WINANSI);
  HCONV conversation = DdeConnect(instance, service, topic, nullptr);
  // The conversation is kept in the state so that ProgmanCallback can clear it if the server
  // disconnects first.
  g_setup->ddeConversation = conversation;
  if (conversation != nullptr) {
    std::string text = command != nullptr ? command : "";
    // The command is copied because the call takes non-const bytes; the zero is sent with it, and
    // the execute transaction waits at most 1000 ms.
    sent = DdeClientTransaction(reinterpret_cast<LPBYTE>(text.data()), static_cast<DWORD>(text.size() + 1),
                                conversation, nullptr, CF_TEXT, XTYP_EXECUTE, 1000, nullptr) != nullptr;
    DdeDisconnect(conversation);
  }
  if (service != nullptr) DdeFreeStringHandle(instance, service);
  if (topic != nullptr) DdeFreeStringHandle(instance, topic);
  DdeUninitialize(instance);
  // A conversation that never formed is reported as unreachable, and one that formed but did not
  // take the command as a refusal.
  if (!sent) NoteFailed(conversation != nullptr ? "the program manager refused the command"
                                                : "the program manager could not be reached");
}

}  // namespace cairnset
