// The installer's view of the machine: its command line and module path, the Windows and
// system folders, the working folder, the drives with their kinds and free space (which the
// layer's writes take and its deletions give back), and the system library whose procedures
// are looked up by name (one of them can be hidden).

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Sandbox.h"
#include "WindowsState.h"
#include "win/testing/WinScript.h"

namespace win::detail {
namespace {

// The drive list is a script-set copy whose freeBytes the layer's writes and deletions change in
// place.
struct SystemState {
  std::string commandLine;  // bytes in the code page, as GetCommandLineA serves them
  std::string modulePath = "D:\\SETUP\\CAIRNSET.EXE";
  std::string windowsFolder = "C:\\WINDOWS";
  std::string systemFolder = "C:\\WINDOWS\\SYSTEM32";
  std::vector<WinScript::Drive> drives;
  std::set<std::string> hidden;  // procedures GetProcAddress does not find
};

// By default the command line is just the module path. C is fixed with 1 GiB free, and D is a
// CD-ROM with 0 bytes free.
SystemState Defaults() {
  SystemState s;
  s.commandLine = s.modulePath;
  s.drives = {{'C', DRIVE_FIXED, 1ull << 30}, {'D', DRIVE_CDROM, 0}};
  return s;
}

// Made with new and never destroyed, so calls made during static destruction still find it.
SystemState& Sys() {
  static auto* state = new SystemState(Defaults());
  return *state;
}

std::string Ansi(const std::string& utf8) { return ToAnsi(FromUtf8(utf8)); }

// Copies a text the way the folder queries do: the length without NUL when it fits, else the
// size needed with the NUL and nothing written.
DWORD CopyFolder(const std::string& bytes, char* buffer, DWORD size) {
  // For example, "C:\WINDOWS" is 10 bytes: a size of 11 copies it and returns 10, while a size of
  // 10 writes nothing and returns 11. A null buffer just returns the size needed.
  if (buffer == nullptr || bytes.size() + 1 > size) return static_cast<DWORD>(bytes.size() + 1);
  std::memcpy(buffer, bytes.c_str(), bytes.size() + 1);
  return static_cast<DWORD>(bytes.size());
}

// The drive a path names by its letter ("C:", "c:\x"); the working folder's for a relative one.
WinScript::Drive* DriveOf(const char* path) {
  // "d:\setup" picks D. A relative path, or a null one, uses the first character of the working
  // folder. A rooted path without a letter ("\x") keeps letter 0, which no lettered drive matches.
  char letter = 0;
  if (path != nullptr && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':')
    letter = path[0];
  else if (path == nullptr || (path[0] != '\\' && path[0] != '/'))
    letter = GetState().currentDirectory.empty() ? 0 : GetState().currentDirectory[0];
  letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  for (WinScript::Drive& d : Sys().drives)
    if (std::toupper(static_cast<unsigned char>(d.letter)) == letter) return &d;
  return nullptr;
}

// Builds "X:\" so a bare letter takes the same lookup as a path.
WinScript::Drive* DriveOfLetter(char letter) {
  const char root[] = {letter, ':', '\\', 0};
  return DriveOf(root);
}

// A null name becomes empty, which matches no module name.
std::string UpperName(const char* name) {
  std::string s = name ? name : "";
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The one system library served: its handle is a fixed pseudo address.
HMODULE const kKernel = reinterpret_cast<HMODULE>(static_cast<std::uintptr_t>(0x7FF00000));
// The program's own module handle: GetModuleHandleA(NULL) returns it, and GetModuleFileNameA
// accepts it.
HMODULE const kProgram = reinterpret_cast<HMODULE>(static_cast<std::uintptr_t>(0x00400000));

}  // namespace

// Restores the default drives with their free space, and clears the hidden procedures.
void ResetSystem() { Sys() = Defaults(); }

UINT DriveTypeOf(char letter) {
  const WinScript::Drive* d = DriveOfLetter(letter);
  return d == nullptr ? DRIVE_NO_ROOT_DIR : d->type;
}

// A letter with no drive, or zero bytes, succeeds without counting. Otherwise it is all or
// nothing: with 100 bytes free, taking 150 fails with ERROR_DISK_FULL and 100 stay free. The
// default D has 0 free, so any nonzero take there fails.
bool TakeDriveRoom(char letter, std::uint64_t bytes) {
  WinScript::Drive* d = DriveOfLetter(letter);
  if (d == nullptr || bytes == 0) return true;
  if (bytes > d->freeBytes) {
    SetError(ERROR_DISK_FULL);
    return false;
  }
  d->freeBytes -= bytes;
  return true;
}

void GiveDriveRoom(char letter, std::uint64_t bytes) {
  WinScript::Drive* d = DriveOfLetter(letter);
  // Checks against the room left below the top of the range before adding, so the sum saturates at
  // the largest 64-bit value instead of wrapping.
  if (d != nullptr) d->freeBytes = bytes > ~0ull - d->freeBytes ? ~0ull : d->freeBytes + bytes;
}

std::string WindowsFolderUtf8() { return Sys().windowsFolder; }
std::string SystemFolderUtf8() { return Sys().systemFolder; }

}  // namespace win::detail

namespace win {

// The command line is converted to code-page bytes when set. The folders and module path stay
// UTF-8 and are converted at each query.
void WinScript::SetCommandLine(const std::string& utf8) { detail::Sys().commandLine = detail::Ansi(utf8); }
void WinScript::SetModulePath(const std::string& utf8) { detail::Sys().modulePath = utf8; }
// Makes the new Windows and system folders on disk; special folders based on them follow, since
// their paths are built from these fields.
void WinScript::SetWindowsFolders(const std::string& windowsUtf8, const std::string& systemUtf8) {
  detail::Sys().windowsFolder = windowsUtf8;
  detail::Sys().systemFolder = systemUtf8;
  detail::CreateSpecialFolder(0x24);
  detail::CreateSpecialFolder(0x25);
}
void WinScript::SetDrives(std::vector<Drive> drives) { detail::Sys().drives = std::move(drives); }
void WinScript::HideProcedure(const std::string& name) { detail::Sys().hidden.insert(name); }

}  // namespace win

using namespace win::detail;

extern "C" {

// Returns a pointer into the stored string; it stays valid only until SetCommandLine or
// ResetSystem replaces it.
LPSTR WINAPI GetCommandLineA(void) { return Sys().commandLine.data(); }

// A path through a blocked link counts as missing. File-not-found is reported when the parent
// exists and path-not-found when it doesn't. The stored form is the resolved full Windows path in
// UTF-8.
BOOL WINAPI SetCurrentDirectoryA(LPCSTR path) {
  auto resolved = ResolvePath(path);
  if (!resolved) return FALSE;
  if (resolved->blocked || !resolved->exists) {
    SetError(resolved->parentExists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  if (!resolved->isDirectory) {
    SetError(ERROR_DIRECTORY);
    return FALSE;
  }
  GetState().currentDirectory = resolved->windows;
  return TRUE;
}

DWORD WINAPI GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
  return CopyFolder(Ansi(GetState().currentDirectory), buffer, size);
}

UINT WINAPI GetWindowsDirectoryA(LPSTR buffer, UINT size) {
  return CopyFolder(Ansi(Sys().windowsFolder), buffer, size);
}

UINT WINAPI GetSystemDirectoryA(LPSTR buffer, UINT size) {
  return CopyFolder(Ansi(Sys().systemFolder), buffer, size);
}

// Matches case-insensitively and knows only "KERNEL32" and "KERNEL32.DLL"; so "kernel32.dll" gives
// kKernel, and any other name fails with ERROR_MOD_NOT_FOUND.
HMODULE WINAPI GetModuleHandleA(LPCSTR name) {
  if (name == nullptr) return kProgram;
  std::string n = UpperName(name);
  if (n == "KERNEL32" || n == "KERNEL32.DLL") return kKernel;
  SetError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

// Serves only the kernel pseudo handle, by name (ordinals fail), with a case-sensitive match,
// skipping names hidden by HideProcedure, so a script can make a present procedure look absent.
FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR name) {
  struct Entry {
    const char* name;
    FARPROC proc;
  };
  static const Entry kKernelProcs[] = {
      {"GetDiskFreeSpaceExA", reinterpret_cast<FARPROC>(&GetDiskFreeSpaceExA)},
      {"GetDiskFreeSpaceA", reinterpret_cast<FARPROC>(&GetDiskFreeSpaceA)},
      {"GetDriveTypeA", reinterpret_cast<FARPROC>(&GetDriveTypeA)},
      {"GetLogicalDrives", reinterpret_cast<FARPROC>(&GetLogicalDrives)},
  };
  if (module == kKernel && name != nullptr && IS_INTRESOURCE(name) == 0 && Sys().hidden.count(name) == 0)
    for (const Entry& e : kKernelProcs)
      if (std::strcmp(e.name, name) == 0) return e.proc;
  SetError(ERROR_PROC_NOT_FOUND);
  return nullptr;
}

// Serves only a null module or the program's handle.
DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
  if (module != nullptr && module != kProgram) {
    SetError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  std::string path = Ansi(Sys().modulePath);
  // A zero size is refused here, before the truncation branch computes size - 1.
  if (buffer == nullptr || size == 0) {
    SetError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // For example, the default "D:\SETUP\CAIRNSET.EXE" (21 bytes) with size 10 copies "D:\SETUP\"
  // plus NUL and returns 10.
  if (path.size() + 1 > size) {
    // As Windows does: cut, terminated, the buffer's size returned.
    std::memcpy(buffer, path.data(), size - 1);
    buffer[size - 1] = 0;
    SetError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return static_cast<DWORD>(path.size());
}

// Gives one bit per letter, with A at bit 0: the default C and D give 0xC. Letters outside A to Z
// set no bit.
DWORD WINAPI GetLogicalDrives(void) {
  DWORD mask = 0;
  for (const win::WinScript::Drive& d : Sys().drives) {
    int letter = std::toupper(static_cast<unsigned char>(d.letter));
    if (letter >= 'A' && letter <= 'Z') mask |= 1u << (letter - 'A');
  }
  return mask;
}

UINT WINAPI GetDriveTypeA(LPCSTR root) {
  const win::WinScript::Drive* d = DriveOf(root);
  return d == nullptr ? DRIVE_NO_ROOT_DIR : d->type;
}

BOOL WINAPI GetDiskFreeSpaceExA(LPCSTR directory, PULARGE_INTEGER freeToCaller, PULARGE_INTEGER total,
                                PULARGE_INTEGER totalFree) {
  const win::WinScript::Drive* d = DriveOf(directory);
  // A drive listed with the no-root or unknown type fails like an absent one; the CD-ROM passes
  // and reports its 0 free bytes.
  if (d == nullptr || d->type == DRIVE_NO_ROOT_DIR || d->type == DRIVE_UNKNOWN) {
    SetError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  if (freeToCaller != nullptr) freeToCaller->QuadPart = d->freeBytes;
  if (totalFree != nullptr) totalFree->QuadPart = d->freeBytes;
  // The total is never below 4 GiB and grows with the free space: the default C reports 1 GiB free
  // of 4 GiB.
  if (total != nullptr) total->QuadPart = std::max<ULONGLONG>(d->freeBytes, 1ull << 32);
  return TRUE;
}

BOOL WINAPI GetDiskFreeSpaceA(LPCSTR root, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector,
                              LPDWORD freeClusters, LPDWORD totalClusters) {
  const win::WinScript::Drive* d = DriveOf(root);
  if (d == nullptr || d->type == DRIVE_NO_ROOT_DIR || d->type == DRIVE_UNKNOWN) {
    SetError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  // Clusters of 8 sectors of 512 bytes; counts above 32 bits are capped as on Windows.
  constexpr ULONGLONG kCluster = 8 * 512;
  // Clusters are 4096 bytes, and each count is capped at 0xFFFFFFFF. The default C gives 2^30/4096
  // = 262144 free clusters and 2^32/4096 = 1048576 in total.
  ULONGLONG freeCount = std::min<ULONGLONG>(d->freeBytes / kCluster, 0xFFFFFFFFull);
  ULONGLONG totalCount = std::min<ULONGLONG>(std::max<ULONGLONG>(d->freeBytes, 1ull << 32) / kCluster, 0xFFFFFFFFull);
  if (sectorsPerCluster != nullptr) *sectorsPerCluster = 8;
  if (bytesPerSector != nullptr) *bytesPerSector = 512;
  if (freeClusters != nullptr) *freeClusters = static_cast<DWORD>(freeCount);
  if (totalClusters != nullptr) *totalClusters = static_cast<DWORD>(totalCount);
  return TRUE;
}

}  // extern "C"
