// Space required by the checked options and space free on the target drive.

#include "installer/hosts/FreeSpace.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "installer/wizard/ListRows.h"
#include "installer/SetupState.h"
#include "installer/TextReading.h"
#include "installer/script/Settings.h"

namespace cairnset {
namespace {

using FreeSpaceEx = BOOL(WINAPI*)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);

// Repaints only the space line's rectangle, and only once the main window exists; TRUE erases the
// old figures first.
void RedrawSpaceLine() {
  if (g_setup->mainWindow != nullptr) InvalidateRect(g_setup->mainWindow, &g_setup->spaceLine, TRUE);
}

// Gives 1 for A through 26 for Z in either case, else -1, which UpdateFreeSpace keeps as the drive
// and shows as 0 KB free.
int DriveNumber(char letter) {
  if (letter >= 'A' && letter <= 'Z') return letter - 'A' + 1;
  if (letter >= 'a' && letter <= 'z') return letter - 'a' + 1;
  return -1;
}

// Free bytes of the drive (1 = A) in KB; 0 when the system cannot tell.
int32_t FreeKilobytes(int drive) {
  if (drive < 1 || drive > 26) return 0;
  char root[3] = {static_cast<char>('A' + drive - 1), ':', 0};
  ULONGLONG bytes = 0;
  HMODULE kernel = GetModuleHandleA("KERNEL32");
  // GetDiskFreeSpaceExA is looked up at run time instead of linked, so where KERNEL32 lacks it the
  // older call below is used.
  auto extended = kernel != nullptr ? reinterpret_cast<FreeSpaceEx>(GetProcAddress(kernel, "GetDiskFreeSpaceExA")) : nullptr;
  if (extended != nullptr) {
    ULARGE_INTEGER caller{}, total{}, free{};
    if (!extended(root, &caller, &total, &free)) return 0;
    // The drive's whole free space is taken, not the caller's share.
    bytes = free.QuadPart;
  } else {
    DWORD sectors = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
    if (!GetDiskFreeSpaceA(root, &sectors, &bytesPerSector, &freeClusters, &clusters)) return 0;
    // Sectors per cluster times bytes per sector times free clusters: 8 × 512 × 1000 gives
    // 4,096,000 bytes, that is 4000 KB.
    bytes = static_cast<ULONGLONG>(sectors) * bytesPerSector * freeClusters;
  }
  // Drives of 2 TB and more show as that much: the field is 32 bits of KB.
  return static_cast<int32_t>(std::min<ULONGLONG>(bytes / 1024, 0x7FFFFFFF));
}

}  // namespace

void SumCheckedOptionSizes() {
  SetupState& s = *g_setup;
  int64_t sum = 0;
  if (s.optionList != nullptr)
    for (int id = kFirstOptionRow; id <= kFirstOptionRow + 255; ++id) {
      // Rows are found by control id in a fixed run of 256 ids from kFirstOptionRow; ids with no
      // row are passed over.
      HWND row = GetDlgItem(s.optionList, id);
      if (row != nullptr && IsRowChecked(row)) sum += GetRowSize(row);
    }
  auto required = static_cast<int32_t>(std::min<int64_t>(sum, 0x7FFFFFFF));
  // An unchanged sum returns before any redraw.
  if (required == s.spaceRequired) return;
  s.spaceRequired = required;
  // Only page 2, the options page, is redrawn for the required figure.
  if (s.page == 2) RedrawSpaceLine();
}

void UpdateFreeSpace() {
  SetupState& s = *g_setup;
  char text[kTextSize] = {};
  // The directory box's text is read first; before the main window exists the stored install
  // directory is read instead.
  if (HWND box = s.mainWindow != nullptr ? GetDlgItem(s.mainWindow, kDirectoryBox) : nullptr)
    GetWindowTextA(box, text, kTextSize);
  else
    CopyText(text, kTextSize, s.installDir, Reading::kSystem);
  int drive;
  if (text[0] != 0 && text[1] == ':') {
    drive = DriveNumber(text[0]);
  } else {
    char windows[144] = {};
    UINT n = GetWindowsDirectoryA(windows, sizeof windows);
    // A text with no drive letter takes the Windows folder's drive; 3 (C) is used when that folder
    // cannot be read or starts with no upper-case letter.
    drive = n > 0 && n < sizeof windows && windows[0] >= 'A' && windows[0] <= 'Z' ? windows[0] - 'A' + 1 : 3;
  }
  // So free space is asked of the system again only after the drive changes.
  if (drive == s.spaceDrive) return;
  int32_t available = drive > 0 ? FreeKilobytes(drive) : 0;
  if (available != s.spaceAvailable) {
    s.spaceAvailable = available;
    if (s.page == 1 || s.page == 2) RedrawSpaceLine();
  }
  // Stored even when the figure is unchanged, so the next call for this drive returns at once.
  s.spaceDrive = drive;
}

}  // namespace cairnset
