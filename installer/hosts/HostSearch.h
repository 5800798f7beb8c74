#pragma once
// Finding the host programs on the drive of the install directory: the walk for the names of
// SEARCHKEY, each found program's version and bitness, the version bounds and the host table.

#include <windows.h>

#include <string>
#include <vector>

namespace cairnset {

constexpr int kSearchBoxTemplate = 16205;
constexpr int kEntriesPerProgressStep = 300;

// One entry of a folder listing.
struct FolderEntry {
  std::string name;
  bool folder = false;
  bool reparse = false;  // a junction or link: listed, never entered
};

// Lists the entries of a pattern ("C:\dir\*.*"); false when the folder cannot be read. The
// program lists through the system's file search; tests and benchmarks give their own.
using FolderLister = bool (*)(const char* pattern, std::vector<FolderEntry>& entries);
void SetFolderLister(FolderLister lister);  // null restores the system's file search
bool ListFolderEntries(const char* pattern, std::vector<FolderEntry>& entries);

// The file names of a SEARCHKEY value: comma-separated, blanks and commas before a name
// skipped, a quoted name runs to the next quote, an unquoted one to the next comma.
std::vector<std::string> ParseSearchKey(const char* value);

// The host folder of a program's folder: the text before the first "\Support Files\" (in any
// of its three spellings), else the folder itself.
std::string HostFolderOf(const std::string& folder);

// Major and minor version from the program's version resource (0, 0 without one). The
// InDesign numbering (x10, 7.5 -> 75) applies when the found name is "InDesign.exe".
void ReadProgramVersion(const char* path, const std::string& foundName, int16_t* major, int16_t* minor);
// Whether the first 512 bytes of the program hold a PE header for machine 0x8664.
bool IsProgram64Bit(const char* path);

// Returns 1 when at least one host was found; 0 when none or when SEARCHKEY is empty.
int SearchHosts();
// The recursive walk of folder\mask; returns 1 when the table is full, which ends the search.
int FindHostInstallations(const char* folder, const char* mask);
INT_PTR CALLBACK SearchDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Counts one entry seen by the walk; redraws the search box and dispatches pending messages
// when the shown value ((count / 300) mod 100) changes.
void CountSearchEntry();

}  // namespace cairnset

namespace cairnset {
// The listing through the system's file search (FindFirstFileA and its family).
bool ListFolderWithSystem(const char* pattern, std::vector<FolderEntry>& entries);
}  // namespace cairnset
