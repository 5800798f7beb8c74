#pragma once
// The layer's process-wide state, shared by its source files.

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace win::detail {

struct OpenFile {
  int fd = -1;
  std::string windowsPath;  // UTF-8, for failure patterns
  bool canRead = false;
  bool canWrite = false;
  std::filesystem::path host;
  bool changeLogged = false;  // the change log names this opening's write already
};

// What the real file system here cannot hold: the attributes beyond read-only and the three
// times, by host path.
struct FileMeta {
  DWORD attributes = FILE_ATTRIBUTE_ARCHIVE;  // without read-only and directory
  std::uint64_t creation = 0;  // FILETIME values; 0: the clock's start
  std::uint64_t access = 0;
  std::uint64_t write = 0;
};

struct FindListing {
  std::vector<WIN32_FIND_DATAA> entries;
  std::size_t next = 0;
};

struct FileFailure {
  std::string pattern;
  DWORD error = 0;
  unsigned nth = 0;
  unsigned ops = 0;
  unsigned seen = 0;
};

struct State {
  // Sandbox
  std::filesystem::path root;
  bool rootOwned = false;  // a temporary root made by the layer, removed at exit
  std::string currentDirectory = "C:\\";
  std::map<std::uintptr_t, OpenFile> files;
  std::uintptr_t nextHandle = 0x100;
  std::vector<FileFailure> fileFailures;
  std::vector<std::string> refusedPaths;
  bool followLinks = false;  // paths go through links as on the real system
  std::map<std::string, FileMeta> meta;
  std::map<std::uintptr_t, FindListing> finds;  // open folder listings
  int timeZoneMinutes = 0;  // local time minus UTC

  // Every change the layer made for a program: files, registry, launches, DDE.
  std::vector<std::string> changeLog;

  // Code pages
  UINT codePage = 932;

  // Memory
  std::size_t liveBlocks = 0;
  unsigned allocFailNth = 0;
  bool allocFailArmed = false;
  unsigned allocSeen = 0;

  // Shell and COM
  std::map<int, std::optional<std::string>> specialFolders;  // moved ones; nullopt: made to fail
  std::size_t liveIdLists = 0;
  int coInitialize = 0;
  int coUninitialize = 0;
  std::vector<UINT> beeps;
  std::vector<std::string> debugOutput;  // OutputDebugStringA's texts not yet taken

  DWORD lastError = 0;

  ~State();
};

State& GetState();

// Makes sure a root exists (a fresh temporary one by default) and returns it.
const std::filesystem::path& Root();
void ReleaseRoot();            // closes handles, removes a temporary root
void CreateSpecialFolders();   // makes the shell folders a new sandbox comes with
void CreateSpecialFolder(int csidl);  // makes that one exist (the Windows folder may have moved)
// The shell folder's path (UTF-8), as moved by the script or at its usual place; nullopt for
// a folder that has none or was made to fail (ShellFolders.cpp).
std::optional<std::string> SpecialFolderPath(int csidl);
// The Windows and system folders as set (System.cpp).
std::string WindowsFolderUtf8();
std::string SystemFolderUtf8();
// The kind of the drive of that letter, as GetDriveType gives it (System.cpp).
UINT DriveTypeOf(char letter);
// The drive's free space as the layer's writes use it (System.cpp). Take fails, with
// ERROR_DISK_FULL and taking nothing, when the drive has less left; Give returns what a file
// that shrank or went held. A letter the machine has no drive for is not counted.
bool TakeDriveRoom(char letter, std::uint64_t bytes);
void GiveDriveRoom(char letter, std::uint64_t bytes);

void SetError(DWORD code);
void LogChange(std::string line);
// Closes a process or thread handle (Processes.cpp); false when it is none.
bool CloseProcessHandle(std::uintptr_t id);

// Code-page helpers (CodePages.cpp).
UINT ResolveCodePage(UINT codePage);  // CP_ACP and friends to the configured page; 0 if unknown
bool DecodeMultiByte(UINT codePage, const char* bytes, std::size_t count, bool strict,
                     std::u16string& out);
std::string Utf16ToUtf8String(const std::u16string& text);
std::u16string Utf8ToUtf16String(const std::string& text);
// UTF-16 to the code page; unmappable characters become '?'. Returns false if any was.
bool EncodeMultiByte(UINT codePage, const std::u16string& text, std::string& out);

// Allocation failure injection (Memory.cpp): true when this allocation must fail.
bool AllocationMustFail();
// How many bytes of a live global or heap block lie from p on; 0 when p is in none.
std::size_t BlockBytesFrom(const void* p);

}  // namespace win::detail
