// Set-up and logs of the stand-in Windows layer.

#include "win/testing/WinScript.h"

#include <utility>

#include "../src/FileMeta.h"
#include "../src/Sandbox.h"
#include "win/testing/MachineScript.h"
#include "win/testing/RunnerFiles.h"

namespace win {
namespace detail {
// These are defined in the other parts' sources. Reset calls them to clear each part's own state,
// and SetSandboxRoot calls LoadRegistry.
void ResetSystem();    // System.cpp
void ResetRegistry();  // Registry.cpp
std::string LoadRegistry();  // Registry.cpp
void ResetProcesses(); // Processes.cpp
void ResetDde();       // Dde.cpp
}  // namespace detail

using detail::GetState;

void WinScript::Reset() {
  // The current root is let go before any of the shared state is cleared.
  detail::ReleaseRoot();
  detail::State& state = GetState();
  state.currentDirectory = "C:\\";
  // Handle numbering starts from the same value after every Reset, so the handles one test sees do
  // not depend on the tests before it.
  state.nextHandle = 0x100;
  state.fileFailures.clear();
  state.refusedPaths.clear();
  state.followLinks = false;
  state.changeLog.clear();
  state.timeZoneMinutes = 0;
  // This is the same code page that SetCodePage falls back to for any value but 949.
  state.codePage = 932;
  // These three lines disarm the allocation failure just as ClearFailures does.
  state.allocFailArmed = false;
  state.allocFailNth = 0;
  state.allocSeen = 0;
  state.specialFolders.clear();
  state.coInitialize = 0;
  state.coUninitialize = 0;
  state.beeps.clear();
  state.debugOutput.clear();
  state.lastError = 0;
  detail::ResetSystem();
  MachineScript::Reset();
  detail::ResetRegistry();
  detail::ResetProcesses();
  detail::ResetDde();
  // Root is called only for its effect once every part is reset; its result is not used.
  detail::Root();
}

std::string WinScript::SetSandboxRoot(const std::filesystem::path& root) {
  // The runners tell a folder that cannot be made before they come here (RunnerFiles.h).
  if (const std::string why = MakeFolder(root); !why.empty()) return root.string() + ": " + why;
  detail::ReleaseRoot();
  detail::State& state = GetState();
  state.root = root;
  // A root given here is marked as not owned by the layer, unlike one Reset leads to.
  state.rootOwned = false;
  detail::CreateSpecialFolders();
  // The registry is loaded from the new root. Its text is the reason for a refusal, and
  // NestedSandbox treats an empty one as success.
  return detail::LoadRegistry();
}

std::filesystem::path WinScript::SandboxRoot() { return detail::Root(); }

std::filesystem::path WinScript::HostPath(const std::string& windowsPathUtf8) {
  auto resolved = detail::ResolveUtf8Path(windowsPathUtf8);
  // An empty path marks a path that does not resolve. SandboxPlace relies on this.
  return resolved ? resolved->host : std::filesystem::path();
}

void WinScript::SetCurrentDirectory(const std::string& windowsPathUtf8) {
  if (auto resolved = detail::ResolveUtf8Path(windowsPathUtf8)) {
    // The resolved Windows form is stored, not the text as given. A path that does not resolve
    // leaves the current folder unchanged.
    GetState().currentDirectory = resolved->windows;
  }
}

std::string WinScript::CurrentDirectory() { return GetState().currentDirectory; }

void WinScript::SetReadOnly(const std::string& windowsPathUtf8, bool readOnly) {
  if (auto resolved = detail::ResolveUtf8Path(windowsPathUtf8); resolved && resolved->exists) {
    detail::SetReadOnlyFlag(resolved->host, readOnly);
  }
}

DWORD WinScript::Attributes(const std::string& windowsPathUtf8) {
  auto resolved = detail::ResolveUtf8Path(windowsPathUtf8);
  // A link counts even when its target is missing (isLink without exists). Anything else
  // unresolved or absent gives INVALID_FILE_ATTRIBUTES.
  if (!resolved || !(resolved->exists || resolved->isLink)) return INVALID_FILE_ATTRIBUTES;
  return detail::AttributesOf(resolved->host);
}

std::uint64_t WinScript::WriteTime(const std::string& windowsPathUtf8) {
  auto resolved = detail::ResolveUtf8Path(windowsPathUtf8);
  // A missing or unresolvable path gives 0.
  return resolved && resolved->exists ? detail::TimesOf(resolved->host).write : 0;
}

void WinScript::SetWriteTime(const std::string& windowsPathUtf8, std::uint64_t fileTime) {
  auto resolved = detail::ResolveUtf8Path(windowsPathUtf8);
  if (!resolved || !resolved->exists) return;
  // The current times are read first and copied into the record MetaOf hands back, so that only
  // the write time changes.
  detail::FileMeta times = detail::TimesOf(resolved->host);
  detail::FileMeta& m = detail::MetaOf(resolved->host);
  m.creation = times.creation;
  m.access = times.access;
  m.write = fileTime;
}

// Each field is cut to a WORD. Milliseconds and the day of the week stay 0.
std::uint64_t WinScript::FileTimeOf(int year, int month, int day, int hour, int minute, int second) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(year);
  st.wMonth = static_cast<WORD>(month);
  st.wDay = static_cast<WORD>(day);
  st.wHour = static_cast<WORD>(hour);
  st.wMinute = static_cast<WORD>(minute);
  st.wSecond = static_cast<WORD>(second);
  FILETIME ft{};
  SystemTimeToFileTime(&st, &ft);
  return detail::FromFileTime(ft);
}

void WinScript::SetTimeZoneOffset(int minutes) { GetState().timeZoneMinutes = minutes; }

void WinScript::MakeJunction(const std::string& linkUtf8, const std::string& targetUtf8) {
  auto link = detail::ResolveUtf8Path(linkUtf8);
  auto target = detail::ResolveUtf8Path(targetUtf8);
  if (!link || !target) return;
  std::error_code ignored;
  // The directory link is made on the host from link to target. Its failure, for example when
  // something already stands at the link, is ignored.
  std::filesystem::create_directory_symlink(target->host, link->host, ignored);
}

void WinScript::FollowLinks(bool follow) { GetState().followLinks = follow; }

std::vector<std::string> WinScript::ChangeLog() { return GetState().changeLog; }
void WinScript::ClearChangeLog() { GetState().changeLog.clear(); }

// Only 949 is kept; any other value becomes 932. For example, SetCodePage(1252) stores 932.
void WinScript::SetCodePage(UINT codePage) { GetState().codePage = codePage == 949 ? 949 : 932; }

void WinScript::FailFiles(const std::string& pattern, DWORD error, unsigned nth, unsigned ops) {
  // Rules accumulate until ClearFailures or Reset, and each starts with a seen count of 0.
  GetState().fileFailures.push_back(detail::FileFailure{pattern, error, nth, ops, 0});
}

void WinScript::FailAllocations(unsigned nth) {
  detail::State& state = GetState();
  state.allocFailArmed = true;
  // Arming again restarts the count of allocations seen.
  state.allocFailNth = nth;
  state.allocSeen = 0;
}

void WinScript::ClearFailures() {
  detail::State& state = GetState();
  state.fileFailures.clear();
  state.allocFailArmed = false;
  state.allocFailNth = 0;
  state.allocSeen = 0;
}

void WinScript::SetSpecialFolder(int csidl, std::optional<std::string> windowsPathUtf8) {
  // nullopt is stored as well, and the folder is made at once.
  GetState().specialFolders[csidl] = std::move(windowsPathUtf8);
  detail::CreateSpecialFolder(csidl);
}

std::vector<std::string> WinScript::RefusedPaths() { return GetState().refusedPaths; }
// Open files and open searches are counted together.
std::size_t WinScript::OpenHandleCount() { return GetState().files.size() + GetState().finds.size(); }
std::size_t WinScript::LiveBlockCount() { return GetState().liveBlocks; }
std::size_t WinScript::LiveIdListCount() { return GetState().liveIdLists; }
int WinScript::CoInitializeCount() { return GetState().coInitialize; }
int WinScript::CoUninitializeCount() { return GetState().coUninitialize; }
std::vector<UINT> WinScript::Beeps() { return GetState().beeps; }
// The log is emptied, so each call returns only the output written since the last call.
std::vector<std::string> WinScript::TakeDebugOutput() { return std::exchange(GetState().debugOutput, {}); }

}  // namespace win
