// Version resources of program files (from a table, keyed by the file's full path ignoring
// case) and process snapshots (of scripted executable names).

#include <tlhelp32.h>
#include <windows.h>
#include <winver.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Sandbox.h"
#include "WindowsState.h"
#include "win/testing/MachineScript.h"

namespace win::detail {
namespace {

// Written into dwSignature of every fixed record SetFileVersion builds.
constexpr DWORD kFixedSignature = 0xFEEF04BD;
constexpr char kBlockTag[4] = {'V', 'S', 'V', 'I'};  // marks a block made here

// The whole buffer that GetFileVersionInfoA fills. VerQueryValueA reads it back only when the tag
// matches.
struct VersionBlock {
  char tag[4];
  VS_FIXEDFILEINFO fixed;
};

// Holds a copy of the process names taken when the snapshot was made; later SetProcesses calls do
// not change it. next is the index of the entry to hand out next.
struct Snapshot {
  std::vector<std::string> names;
  std::size_t next = 0;
};

// One instance shared by every function here through M(); Reset replaces all of it. Snapshot
// handles are taken from nextSnapshot, so each one is distinct. snapshotCount counts every
// successful CreateToolhelp32Snapshot.
struct MachineState {
  std::map<std::string, VS_FIXEDFILEINFO> versions;  // by upper-case Windows path
  std::vector<std::string> processes;
  std::map<HANDLE, Snapshot> snapshots;
  std::uintptr_t nextSnapshot = 0x7A000010;
  int snapshotCount = 0;
};

MachineState& M() {
  static MachineState state;
  return state;
}

// The path must resolve to an existing file, not a directory. Lookup uses the upper-cased Windows
// path, so case does not matter.
const VS_FIXEDFILEINFO* FindVersion(LPCSTR path) {
  if (path == nullptr) return nullptr;
  auto resolved = ResolvePath(path);
  if (!resolved || !resolved->exists || resolved->isDirectory) return nullptr;
  auto it = M().versions.find(Upper(resolved->windows));
  return it == M().versions.end() ? nullptr : &it->second;
}

// The caller's dwSize must cover the whole struct. Everything after dwSize is zeroed, so the name
// stays terminated after strncpy stops at MAX_PATH - 1. Process IDs are 4, 8, 12 and so on, by
// position.
bool FillEntry(Snapshot& snapshot, PROCESSENTRY32* entry) {
  if (entry == nullptr || entry->dwSize < sizeof(PROCESSENTRY32) || snapshot.next >= snapshot.names.size()) {
    SetError(18);  // ERROR_NO_MORE_FILES
    return false;
  }
  const std::string& name = snapshot.names[snapshot.next];
  std::memset(reinterpret_cast<char*>(entry) + sizeof entry->dwSize, 0, sizeof(PROCESSENTRY32) - sizeof entry->dwSize);
  entry->th32ProcessID = static_cast<DWORD>(4 * (snapshot.next + 1));
  std::strncpy(entry->szExeFile, name.c_str(), MAX_PATH - 1);
  ++snapshot.next;
  return true;
}

}  // namespace
}  // namespace win::detail

namespace win {

void MachineScript::Reset() { detail::M() = detail::MachineState{}; }

void MachineScript::SetFileVersion(const std::string& windowsPathUtf8, unsigned major, unsigned minor, unsigned build,
                                   unsigned revision) {
  auto resolved = detail::ResolveUtf8Path(windowsPathUtf8);
  if (!resolved) return;
  VS_FIXEDFILEINFO info{};
  info.dwSignature = detail::kFixedSignature;
  info.dwStrucVersion = 0x00010000;
  info.dwFileVersionMS = info.dwProductVersionMS = (major & 0xFFFF) << 16 | (minor & 0xFFFF);
  info.dwFileVersionLS = info.dwProductVersionLS = (build & 0xFFFF) << 16 | (revision & 0xFFFF);
  info.dwFileOS = 0x00040004;  // VOS_NT_WINDOWS32
  info.dwFileType = 1;         // VFT_APP
  detail::M().versions[detail::Upper(resolved->windows)] = info;
}

void MachineScript::SetProcesses(std::vector<std::string> exeNames) { detail::M().processes = std::move(exeNames); }

int MachineScript::SnapshotCount() { return detail::M().snapshotCount; }

}  // namespace win

using namespace win::detail;

// The size needed is always one VersionBlock.
DWORD WINAPI GetFileVersionInfoSizeA(LPCSTR path, LPDWORD handle) {
  if (handle != nullptr) *handle = 0;
  if (FindVersion(path) == nullptr) {
    SetError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return 0;
  }
  return sizeof(VersionBlock);
}

BOOL WINAPI GetFileVersionInfoA(LPCSTR path, DWORD, DWORD length, LPVOID data) {
  const VS_FIXEDFILEINFO* info = FindVersion(path);
  if (info == nullptr) {
    SetError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return FALSE;
  }
  // The block is copied whole, so a shorter buffer fails rather than being cut.
  if (data == nullptr || length < sizeof(VersionBlock)) {
    SetError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  VersionBlock block{};
  std::memcpy(block.tag, kBlockTag, sizeof block.tag);
  block.fixed = *info;
  std::memcpy(data, &block, sizeof block);
  return TRUE;
}

BOOL WINAPI VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, UINT* length) {
  if (length != nullptr) *length = 0;
  if (block == nullptr || subBlock == nullptr || buffer == nullptr) return FALSE;
  auto* b = static_cast<const VersionBlock*>(block);
  if (std::memcmp(b->tag, kBlockTag, sizeof b->tag) != 0) return FALSE;
  // Only the fixed record is served; string tables and translations are not kept.
  if (std::strcmp(subBlock, "\\") != 0) return FALSE;
  *buffer = const_cast<VS_FIXEDFILEINFO*>(&b->fixed);
  if (length != nullptr) *length = sizeof(VS_FIXEDFILEINFO);
  return TRUE;
}

// Only process snapshots are supported; other flags alone fail.
HANDLE WINAPI CreateToolhelp32Snapshot(DWORD flags, DWORD) {
  if ((flags & TH32CS_SNAPPROCESS) == 0) {
    SetError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  MachineState& m = M();
  auto handle = reinterpret_cast<HANDLE>(m.nextSnapshot++);
  m.snapshots[handle] = Snapshot{m.processes, 0};
  ++m.snapshotCount;
  return handle;
}

BOOL WINAPI Process32First(HANDLE snapshot, PROCESSENTRY32* entry) {
  auto it = M().snapshots.find(snapshot);
  if (it == M().snapshots.end()) {
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Rewinds, so First can restart a snapshot already walked.
  it->second.next = 0;
  return FillEntry(it->second, entry) ? TRUE : FALSE;
}

BOOL WINAPI Process32Next(HANDLE snapshot, PROCESSENTRY32* entry) {
  auto it = M().snapshots.find(snapshot);
  if (it == M().snapshots.end()) {
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return FillEntry(it->second, entry) ? TRUE : FALSE;
}
