// Client DDE: the program manager ("PROGMAN") is the one server; it takes execute
// transactions, which are logged and not run.

#include <windows.h>
#include <ddeml.h>

#include <cstring>
#include <cctype>
#include <map>

#include "Sandbox.h"
#include "win/testing/WinScript.h"

namespace win::detail {
namespace {

// All DDE state of the process. String and conversation handles are plain numbers looked up in
// these maps.
struct DdeState {
  // Whether the program manager answers connections; scripts change it with SetProgramManager.
  bool progman = true;
  std::map<DWORD, PFNCALLBACK> instances;
  std::map<std::uintptr_t, std::string> strings;  // handle to its text
  std::map<std::uintptr_t, DWORD> conversations;  // to their instance
  // One counter serves both string and conversation handles and steps by 4, so a string handle
  // never equals a conversation handle.
  std::uintptr_t next = 0xD000;
  // Starts at 1, so 0 is never an instance id.
  DWORD nextInstance = 1;
  std::vector<std::string> commands;
  UINT lastError = DMLERR_NO_ERROR;
};

DdeState& Dd() {
  // Created on first use and never freed; ResetDde assigns a fresh state in place.
  static auto* state = new DdeState;
  return *state;
}

// Unknown or freed handles read as the empty string.
std::string Text(HSZ handle) {
  auto it = Dd().strings.find(reinterpret_cast<std::uintptr_t>(handle));
  return it == Dd().strings.end() ? std::string() : it->second;
}

// Compares the handle's text to PROGMAN ignoring ASCII case, so "progman" and "Progman" both
// match.
bool IsProgman(HSZ handle) {
  std::string t = Text(handle);
  for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return t == "PROGMAN";
}

}  // namespace

void ResetDde() { Dd() = DdeState{}; }

}  // namespace win::detail

namespace win {

void WinScript::SetProgramManager(bool available) { detail::Dd().progman = available; }
const std::vector<std::string>& WinScript::DdeCommands() { return detail::Dd().commands; }
std::size_t WinScript::OpenDdeCount() {
  // Counts every live instance, string handle and conversation; a client that cleans up fully
  // leaves 0.
  return detail::Dd().instances.size() + detail::Dd().strings.size() + detail::Dd().conversations.size();
}

}  // namespace win

using namespace win::detail;

extern "C" {

UINT WINAPI DdeInitializeA(LPDWORD instance, PFNCALLBACK callback, DWORD commands, DWORD) {
  if (instance == nullptr || callback == nullptr) return DMLERR_INVALIDPARAMETER;
  if (!(commands & APPCMD_CLIENTONLY)) return DMLERR_DLL_USAGE;  // only clients are served here
  *instance = Dd().nextInstance++;
  Dd().instances[*instance] = callback;
  return DMLERR_NO_ERROR;
}

BOOL WINAPI DdeUninitialize(DWORD instance) {
  for (auto it = Dd().conversations.begin(); it != Dd().conversations.end();)
    it = it->second == instance ? Dd().conversations.erase(it) : std::next(it);
  return Dd().instances.erase(instance) == 1;
}

HSZ WINAPI DdeCreateStringHandleA(DWORD instance, LPCSTR text, int) {
  if (Dd().instances.count(instance) == 0 || text == nullptr) return nullptr;
  std::uintptr_t id = Dd().next;
  Dd().next += 4;
  Dd().strings[id] = text;
  return reinterpret_cast<HSZ>(id);
}

// The instance is ignored. Any live handle is freed, and a second free of the same handle returns
// FALSE.
BOOL WINAPI DdeFreeStringHandle(DWORD, HSZ text) { return Dd().strings.erase(reinterpret_cast<std::uintptr_t>(text)) == 1; }

HCONV WINAPI DdeConnect(DWORD instance, HSZ service, HSZ topic, void*) {
  if (Dd().instances.count(instance) == 0) return nullptr;
  // Both service and topic must name PROGMAN, ignoring case. An unknown instance fails earlier
  // without setting lastError.
  if (!Dd().progman || !IsProgman(service) || !IsProgman(topic)) {
    Dd().lastError = DMLERR_NO_CONV_ESTABLISHED;
    return nullptr;
  }
  std::uintptr_t id = Dd().next;
  Dd().next += 4;
  Dd().conversations[id] = instance;
  return reinterpret_cast<HCONV>(id);
}

BOOL WINAPI DdeDisconnect(HCONV conversation) {
  auto it = Dd().conversations.find(reinterpret_cast<std::uintptr_t>(conversation));
  if (it == Dd().conversations.end()) return FALSE;
  // Conversations leave the map when their instance does, so the instance found here is still
  // registered.
  PFNCALLBACK callback = Dd().instances[it->second];
  Dd().conversations.erase(it);
  // The callback runs after the erase, so it already finds the conversation gone.
  if (callback != nullptr) callback(XTYP_DISCONNECT, 0, conversation, nullptr, nullptr, nullptr, 0, 0);
  return TRUE;
}

HDDEDATA WINAPI DdeClientTransaction(LPBYTE data, DWORD length, HCONV conversation, HSZ, UINT format, UINT type,
                                     DWORD, LPDWORD result) {
  // Only XTYP_EXECUTE with CF_TEXT data on a live conversation is accepted; anything else fails
  // with DMLERR_INVALIDPARAMETER.
  if (Dd().conversations.count(reinterpret_cast<std::uintptr_t>(conversation)) == 0 || type != XTYP_EXECUTE ||
      format != CF_TEXT || data == nullptr) {
    Dd().lastError = DMLERR_INVALIDPARAMETER;
    return nullptr;
  }
  std::string command(reinterpret_cast<const char*>(data), length);
  // The text ends at the first NUL within length, so a terminator counted in length is not kept.
  command = command.substr(0, command.find('\0'));
  std::u16string wide;
  // The bytes are decoded from the ANSI code page and stored as UTF-8.
  DecodeMultiByte(CP_ACP, command.data(), command.size(), false, wide);
  Dd().commands.push_back(Utf16ToUtf8String(wide));
  LogChange("dde PROGMAN " + Dd().commands.back());
  if (result != nullptr) *result = DDE_FACK;
  // An execute needs only a non-null success value; this one names no data.
  return reinterpret_cast<HDDEDATA>(static_cast<std::uintptr_t>(1));
}

// Ignores the instance. Later successes never clear lastError, so it keeps the most recent
// failure.
UINT WINAPI DdeGetLastError(DWORD) { return Dd().lastError; }

}  // extern "C"
