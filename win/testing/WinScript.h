#pragma once
// What tests and the host use to set up the stand-in Windows layer and to read its logs.
// Every process starts with a fresh temporary sandbox root; Reset() gives a new one.

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace win {

// File operations that an injected failure may apply to.
enum FileOp : unsigned {
  kFileOpen = 1u << 0,     // _lopen, CreateFileA on an existing file
  kFileCreate = 1u << 1,   // _lcreat, CreateFileA creating or truncating
  kFileRead = 1u << 2,     // _lread, ReadFile
  kFileWrite = 1u << 3,    // _lwrite, WriteFile, FlushFileBuffers
  kFileDelete = 1u << 4,   // DeleteFileA
  kFileMove = 1u << 5,     // MoveFileA, MoveFileExA (source or target)
  kFileCopy = 1u << 6,     // CopyFileA (source or target)
  kFileDirectory = 1u << 7,  // CreateDirectoryA
  kFileQuery = 1u << 8,    // GetFileAttributesA
  kFileAll = 0x1FFu,
};

struct WinScript {
  // Fresh state: a new temporary sandbox root, code page 932, current folder C:\, the
  // Documents, Windows and system folders created, no injected failures, empty logs. Open handles are closed.
  static void Reset();

  // Sandbox. Drive X of a Windows path lives in <root>/X/, the registry in <root>/registry.json.
  // Setting a root takes up the registry that a run before left there (none: an empty one).
  // Returns "" when it could, or what is wrong with its file ("<file>:<line>:<column>: what,
  // in which key"): the registry is then empty, the file stays as it is, and every change of
  // the registry fails with ERROR_REGISTRY_CORRUPT instead of writing over it. A root that
  // cannot be made is refused as "<root>: why", and the root stays as it was.
  [[nodiscard]] static std::string SetSandboxRoot(const std::filesystem::path& root);
  static std::filesystem::path SandboxRoot();
  // Where a Windows path (UTF-8, "C:\dir\file") lands on the real file system.
  static std::filesystem::path HostPath(const std::string& windowsPathUtf8);
  static void SetCurrentDirectory(const std::string& windowsPathUtf8);
  static std::string CurrentDirectory();
  static void SetReadOnly(const std::string& windowsPathUtf8, bool readOnly);
  // Attributes and the last-write time (a FILETIME value) of an existing entry.
  static DWORD Attributes(const std::string& windowsPathUtf8);  // INVALID_FILE_ATTRIBUTES if missing
  static std::uint64_t WriteTime(const std::string& windowsPathUtf8);
  static void SetWriteTime(const std::string& windowsPathUtf8, std::uint64_t fileTime);
  // A FILETIME value of a calendar time (UTC).
  static std::uint64_t FileTimeOf(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  // Local time is UTC plus this many minutes.
  static void SetTimeZoneOffset(int minutes);
  // Makes linkPath a junction (a symbolic link) to targetPath; both Windows paths.
  static void MakeJunction(const std::string& linkUtf8, const std::string& targetUtf8);
  // Paths go through links (to what they point to) as on the real system, instead of being
  // refused; for a test that shows what a program would do there. Reset turns it off.
  static void FollowLinks(bool follow);

  // Every change made through the layer, in order: "mkdir P", "rmdir P", "create P",
  // "write P" (a file emptied by its opening, or an existing one written or cut: once per
  // opening), "delete P", "move A -> B", "copy A -> B", "attributes P 0xN", and the
  // registry, launch, DDE and shell link lines of their areas.
  static std::vector<std::string> ChangeLog();
  static void ClearChangeLog();

  // Code pages: the system code page behind CP_ACP (932 or 949).
  static void SetCodePage(UINT codePage);

  // Failure injection. nth = 0 fails every matching call, nth = k only the k-th one.
  // File patterns are globs ("*" and "?", case ignored) over the full Windows path in UTF-8.
  static void FailFiles(const std::string& pattern, DWORD error, unsigned nth = 0,
                        unsigned ops = kFileAll);
  static void FailAllocations(unsigned nth = 0);
  static void ClearFailures();

  // Shell folders: each at its usual place on a Japanese 64-bit Windows, as it gives them to a
  // 32-bit program (CSIDL_PERSONAL is C:\Users\standin\Documents, CSIDL_PROGRAMS the Start
  // menu's Programs under C:\Users\standin\AppData\Roaming, CSIDL_FONTS the Windows folder's
  // Fonts, CSIDL_PROGRAM_FILES C:\Program Files (x86)). Documents and
  // the Windows and system folders come with the sandbox, the others when first asked for.
  // This moves one (and makes it); nullopt makes it fail.
  static void SetSpecialFolder(int csidl, std::optional<std::string> windowsPathUtf8);

  // Logs.
  static std::vector<std::string> RefusedPaths();  // ".." above the root, in call order
  static std::size_t OpenHandleCount();
  static std::size_t LiveBlockCount();  // Global* and Heap* blocks not freed
  static std::size_t LiveIdListCount();
  static int CoInitializeCount();
  static int CoUninitializeCount();
  static std::vector<UINT> Beeps();
  // The texts given to OutputDebugStringA since the last call, in order.
  static std::vector<std::string> TakeDebugOutput();

  // The installer's machine (paths in UTF-8). Defaults: command line and module path
  // D:\SETUP\CAIRNSET.EXE, folders C:\WINDOWS and C:\WINDOWS\SYSTEM32, a fixed drive C: with
  // 1 GB free and a CD-ROM drive D:. A CD-ROM drive refuses every change through the layer
  // (files made, written, deleted, moved or copied there, folders, attributes, times) with
  // ERROR_ACCESS_DENIED; a test fills it through HostPath.
  struct Drive {
    char letter = 'C';
    UINT type = DRIVE_FIXED;
    // The free space: what files written through the layer add takes it, what files cut,
    // replaced or deleted held gives it back, and the free-space queries answer it. A write past
    // it fails with ERROR_DISK_FULL and writes nothing; a copy past it leaves the target as it was.
    ULONGLONG freeBytes = 0;
  };
  static void SetCommandLine(const std::string& utf8);
  static void SetModulePath(const std::string& utf8);
  static void SetWindowsFolders(const std::string& windowsUtf8, const std::string& systemUtf8);
  static void SetDrives(std::vector<Drive> drives);
  // GetProcAddress on the system library gives null for this name (an older system).
  static void HideProcedure(const std::string& name);

  // The registry. A key path starts with its root's name ("HKEY_LOCAL_MACHINE\SOFTWARE\X");
  // the value name "*" asks only whether the key exists; "" is the key's default value.
  struct RegistryValue {
    DWORD type = 0;
    std::string bytes;  // as stored (a REG_SZ with its NUL)
  };
  static std::optional<RegistryValue> Registry(const std::string& keyUtf8, const std::string& nameUtf8);
  // Replaced whole after every change (a change it cannot write fails with
  // ERROR_REGISTRY_IO_FAILED and is undone).
  static std::filesystem::path RegistryFile();
  static std::size_t OpenRegistryKeyCount();

  // A program start takes the first scripted answer not yet taken that names its program (or
  // names none); without one: WinExec gives 33, a process starts, ends at once and exits with 0.
  // The program is the command line's first word (in quotes, or up to a blank), or the
  // application CreateProcessA names; an answer names it by its path or its file name, case
  // ignored as Windows ignores it, ".EXE" at the end written or left out.
  struct Launch {
    UINT winExecResult = 33;
    DWORD createError = 0;  // CreateProcessA fails with this error
    DWORD exitCode = 0;
    DWORD runMilliseconds = 0;  // on the virtual clock
  };
  struct LaunchRecord {
    std::string api;      // "WinExec" or "CreateProcess"
    std::string command;  // UTF-8
    UINT show = 0;
    std::string folder;
    bool waited = false;  // someone saw it end
  };
  static void ScriptLaunch(Launch launch, const std::string& programUtf8 = "");
  static std::vector<std::string> UnusedLaunches();  // the programs of answers no start took
  static const std::vector<LaunchRecord>& Launches();
  static std::size_t OpenProcessHandleCount();

  // DDE: whether the program manager answers (it does by default), and the commands it got.
  static void SetProgramManager(bool available);
  static const std::vector<std::string>& DdeCommands();
  static std::size_t OpenDdeCount();  // instances, string handles and conversations not freed
};

}  // namespace win
