// The host search: a walk over the whole drive of the install directory behind a small
// progress box, for the program names of SEARCHKEY.

#include "installer/hosts/HostSearch.h"

#include <windows.h>
#include <winver.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "installer/wizard/Drawing.h"
#include "installer/script/MessageCatalog.h"
#include "installer/wizard/MessageLoop.h"
#include "installer/wizard/Resources.h"
#include "installer/SetupState.h"
#include "installer/TextReading.h"
#include "installer/script/Settings.h"

namespace cairnset {
namespace {

// Control ids of the search box's owner-drawn label and bar, as SearchDialogProc draws them.
constexpr int kProgressLabel = 1;
constexpr int kProgressBar = 2;
constexpr COLORREF kProgressColour = RGB(0x18, 0x49, 0x9D);

// Null means ListFolderWithSystem; SetFolderLister sets it.
FolderLister g_lister = nullptr;
// The open progress box during SearchHosts, else null; CountSearchEntry redraws the bar only while
// it is set.
HWND g_searchBox = nullptr;

// Any name that starts with a dot counts as "." or "..", so a folder such as ".cache" is neither
// counted as a subfolder nor entered.
bool IsDotName(const std::string& name) { return !name.empty() && name[0] == '.'; }

// Only a bare "X:" counts as a root; the walk starts there and adds "\" and a name for each level.
bool IsDriveRoot(const char* folder) {
  return folder[0] != 0 && folder[1] == ':' && folder[2] == 0;
}

// Folders a search of the whole drive never enters at its root.
bool IsSkippedRootFolder(const std::string& name) {
  // Checked only at the drive root, so folders of these names further down are still walked.
  return IsWord(name, "WINDOWS") || IsWord(name, "Documents and Settings") || IsWord(name, "Users");
}

// Reads the search drive: the directory text's own drive letter, else the Windows folder's.
char SearchDrive() {
  char text[kTextSize] = {};
  HWND box = g_setup->mainWindow != nullptr ? GetDlgItem(g_setup->mainWindow, kDirectoryBox) : nullptr;
  if (box != nullptr) GetWindowTextA(box, text, kTextSize);
  // A letter before the colon decides; a text such as "1:" gives 0, and SearchHosts then searches
  // nothing.
  if (text[0] != 0 && text[1] == ':') {
    char c = text[0];
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return c;
    return 0;  // no usable drive: no search
  }
  char windows[MAX_PATH] = {};
  UINT n = GetWindowsDirectoryA(windows, sizeof windows);
  // Falls back to C when the Windows folder cannot be read or starts with no upper-case letter.
  return n > 0 && windows[0] >= 'A' && windows[0] <= 'Z' ? windows[0] : 'C';
}

void RecordHost(const std::string& folder, const std::string& name) {
  SetupState& s = *g_setup;
  std::string program = folder + "\\" + name;
  HostEntry entry{};
  ReadProgramVersion(program.c_str(), name, &entry.major, &entry.minor);
  entry.is64 = IsProgram64Bit(program.c_str()) ? 1 : 0;
  // A major below versionMin is dropped; a versionMax of 0 sets no upper bound.
  if (entry.major < s.versionMin) return;
  if (s.versionMax != 0 && entry.major > s.versionMax) return;
  CopyText(entry.folder, kTextSize, HostFolderOf(folder).c_str(), Reading::kSystem);
  // FindHostInstallations ends the walk as soon as hostCount reaches kHostTableSize, the only
  // limit on this index.
  s.hosts[s.hostCount++] = entry;
}

}  // namespace

void SetFolderLister(FolderLister lister) { g_lister = lister; }

bool ListFolderEntries(const char* pattern, std::vector<FolderEntry>& entries) {
  entries.clear();
  // Cleared before the lister runs, so a lister that only appends still starts from an empty list.
  return (g_lister != nullptr ? g_lister : ListFolderWithSystem)(pattern, entries);
}

std::vector<std::string> ParseSearchKey(const char* value) {
  std::vector<std::string> names;
  const char* p = value;
  while (*p != 0) {
    while (*p == ' ' || *p == ',') ++p;
    if (*p == 0) break;
    std::string name;
    // Example: ' A.exe,"B C.exe" ,D' gives A.exe, B C.exe and D; a quoted name keeps its blanks,
    // and an unquoted one keeps any blanks before its comma.
    if (*p == '"') {
      ++p;
      while (*p != 0 && *p != '"') name += *p++;
      if (*p == '"') ++p;
    } else {
      while (*p != 0 && *p != ',') {
        // A double-byte character of the system's names is taken whole.
        if (IsLeadByte(static_cast<unsigned char>(*p), Reading::kSystem) && p[1] != 0) name += *p++;
        // A lead byte and its trail are copied together, so a trail byte equal to ',' does not end
        // the name; a lead byte at the very end is copied alone.
        name += *p++;
      }
    }
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

std::string HostFolderOf(const std::string& folder) {
  const std::string probe = folder + "\\";
  // Only a backslash of its own starts the marker: 表Support Files is another folder's name.
  for (std::size_t at = 0; at < probe.size(); at += static_cast<std::size_t>(CharBytes(probe, at, Reading::kSystem))) {
    if (probe[at] != '\\') continue;
    // Example: "C:\App\Support Files\Plug-ins" gives "C:\App"; a folder that ends in "\Support
    // Files" matches too, through the added backslash.
    for (const char* marker : {"\\Support Files\\", "\\SUPPORT FILES\\", "\\support files\\"})
      if (probe.compare(at, std::strlen(marker), marker) == 0) return folder.substr(0, at);
  }
  return folder;
}

void ReadProgramVersion(const char* path, const std::string& foundName, int16_t* major, int16_t* minor) {
  *major = *minor = 0;
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeA(path, &handle);
  if (size > 0) {
    std::vector<char> block(size);
    void* fixed = nullptr;
    UINT length = 0;
    if (GetFileVersionInfoA(path, handle, size, block.data()) &&
        VerQueryValueA(block.data(), "\\", &fixed, &length) && length >= sizeof(VS_FIXEDFILEINFO)) {
      // The root block "\" is the fixed file info; its high version word splits into major (upper
      // 16 bits) and minor (lower 16 bits), so 0x00070005 gives 7 and 5.
      DWORD ms = static_cast<const VS_FIXEDFILEINFO*>(fixed)->dwFileVersionMS;
      *major = static_cast<int16_t>(ms >> 16);
      *minor = static_cast<int16_t>(ms & 0xFFFF);
    }
  }
  // InDesign numbers its versions in tenths; only its own program is counted so.
  if (IsWord(foundName, "InDesign.exe")) {
    *major = static_cast<int16_t>(*major * 10);
    // Traced: 7.5 gives major 70, and minor 5 ≥ 5 turns it into 75.0; 6.0 gives 60.0, and 7.2
    // stays 70.2.
    if (*major == 70 && *minor >= 5) {
      *major = static_cast<int16_t>(70 + *minor);
      *minor = 0;
    }
  }
}

bool IsProgram64Bit(const char* path) {
  // A program that cannot be opened or read counts as 32-bit.
  HFILE file = _lopen(path, OF_READ);
  if (file == HFILE_ERROR) return false;
  unsigned char head[512] = {};
  UINT count = _lread(file, head, sizeof head);
  _lclose(file);
  if (count == static_cast<UINT>(-1)) return false;
  for (UINT i = 0; i + 1 < count; ++i) {
    // The header is found by scanning for the first "P","E" pair, not through the offset stored in
    // the MZ header.
    if (head[i] != 'P' || head[i + 1] != 'E') continue;
    // The first "PE" decides; its machine word must lie within what was read.
    if (i + 6 > count || head[i + 2] != 0 || head[i + 3] != 0) return false;
    // The machine word is little-endian: the bytes 0x64 0x86 make 0x8664, while 0x4C 0x01 gives
    // false.
    return (head[i + 4] | head[i + 5] << 8) == 0x8664;
  }
  return false;
}

void CountSearchEntry() {
  SetupState& s = *g_setup;
  ++s.searchCount;
  // The bar climbs one step per 300 entries and wraps every 30,000: 29,999 entries show 99 and
  // 30,000 show 0.
  int value = (s.searchCount / kEntriesPerProgressStep) % 100;
  if (value == s.searchShown) return;
  s.searchShown = value;
  if (g_searchBox != nullptr) {
    HWND bar = GetDlgItem(g_searchBox, kProgressBar);
    InvalidateRect(bar, nullptr, FALSE);
    UpdateWindow(bar);
  }
  // Messages are dispatched only when the value changes, so the window stays responsive without a
  // pump for every entry.
  PumpMessages();
}

int FindHostInstallations(const char* folder, const char* mask) {
  SetupState& s = *g_setup;
  // The key is parsed again at each folder level of the recursion.
  const std::vector<std::string> names = ParseSearchKey(s.searchKey);
  std::string pattern = std::string(folder) + "\\" + mask;
  std::vector<FolderEntry> entries;
  // An unreadable folder ends only its own branch, with 0.
  if (!ListFolderEntries(pattern.c_str(), entries)) return 0;
  bool hasSubFolders = false;
  for (const FolderEntry& e : entries) {
    CountSearchEntry();
    // Subfolders are noted during the matching pass, so a folder that holds only files skips the
    // second pass.
    if (e.folder && !IsDotName(e.name)) hasSubFolders = true;
    for (const std::string& name : names) {
      // Each entry, file or folder, is compared with every name; the first match records it and
      // stops the comparing for that entry.
      if (!SameName(e.name, name)) continue;
      // Only the recorded folder is cut before "\Support Files\"; the walk goes on here.
      RecordHost(folder, e.name);
      // The 1 passes up through every level of the recursion and ends the whole walk.
      if (s.hostCount > kHostTableSize - 1) return 1;
      break;
    }
  }
  if (!hasSubFolders) return 0;
  bool root = IsDriveRoot(folder);
  for (const FolderEntry& e : entries) {
    // Junctions and links are never entered, so a link back to a folder above cannot loop the
    // walk.
    if (!e.folder || IsDotName(e.name) || e.reparse) continue;
    if (root && IsSkippedRootFolder(e.name)) continue;
    std::string sub = std::string(folder) + "\\" + e.name;
    if (sub.size() >= kTextSize) continue;  // deeper than any path the program can name
    if (FindHostInstallations(sub.c_str(), mask) == 1) return 1;
  }
  return 0;
}

INT_PTR CALLBACK SearchDialogProc(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      RECT box{}, main{};
      GetWindowRect(dialog, &box);
      if (g_setup->mainWindow != nullptr) GetWindowRect(g_setup->mainWindow, &main);
      int w = box.right - box.left, h = box.bottom - box.top;
      // Centred over the main window and kept topmost; SWP_NOSIZE keeps the template's size.
      int x = main.left + ((main.right - main.left) - w) / 2, y = main.top + ((main.bottom - main.top) - h) / 2;
      SetWindowPos(dialog, HWND_TOPMOST, x, y, 0, 0, SWP_NOSIZE);
      ShowWindow(dialog, SW_SHOW);
      return TRUE;
    }
    case WM_DRAWITEM: {
      auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      RECT r = item->rcItem;
      if (item->CtlID == kProgressBar) {
        // One pixel in for the black frame, one more for the fill.
        InflateRect(&r, -1, -1);
        HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        FrameRect(item->hDC, &r, black);
        InflateRect(&r, -1, -1);
        RECT done = r, rest = r;
        // The split is searchShown percent of the inner width: 40 on a 200-pixel interior puts the
        // edge 80 pixels in.
        done.right = rest.left = r.left + (r.right - r.left) * g_setup->searchShown / 100;
        HBRUSH fill = CreateSolidBrush(kProgressColour);
        FillRect(item->hDC, &done, fill);
        DeleteObject(fill);
        FillRect(item->hDC, &rest, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      } else if (item->CtlID == kProgressLabel) {
        char text[kTextSize];
        GetMessageText(1042, text);
        // Draws in the dialog font when there is one, else the stock system font, and puts the old
        // font back afterwards.
        HGDIOBJ old = SelectObject(item->hDC, g_setup->dialogFont != nullptr ? g_setup->dialogFont : GetStockObject(SYSTEM_FONT));
        DrawRaisedText(item->hDC, text, r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        SelectObject(item->hDC, old);
      }
      return TRUE;
    }
    default:
      return FALSE;
  }
}

int SearchHosts() {
  SetupState& s = *g_setup;
  // The counters and the host table are reset before the empty-key return, so an empty key leaves
  // no hosts from an earlier search.
  s.searchCount = 0;
  s.searchShown = 0;
  s.hostCount = 0;
  if (s.searchKey[0] == 0) return 0;
  // Modeless, so the walk runs on this thread while CountSearchEntry pumps the messages that paint
  // it.
  g_searchBox = CreateDialogParamA(ProgramResources(), MAKEINTRESOURCEA(kSearchBoxTemplate), s.mainWindow,
                                   SearchDialogProc, 0);
  if (g_searchBox != nullptr) ShowWindow(g_searchBox, SW_SHOW);
  char drive = SearchDrive();
  if (drive != 0) {
    HCURSOR old = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    char root[3] = {drive, ':', 0};
    // Its result is not used: a full table and a finished walk end the search alike.
    FindHostInstallations(root, "*.*");
    SetCursor(old);
  }
  // The main window is repainted before the box is destroyed.
  if (s.mainWindow != nullptr && IsWindowVisible(s.mainWindow)) {
    InvalidateRect(s.mainWindow, nullptr, TRUE);
    UpdateWindow(s.mainWindow);
  }
  if (g_searchBox != nullptr) DestroyWindow(g_searchBox);
  g_searchBox = nullptr;
  // 1 when at least one host passed the version bounds.
  return s.hostCount > 0 ? 1 : 0;
}

}  // namespace cairnset
