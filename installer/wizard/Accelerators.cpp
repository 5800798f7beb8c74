// Keyboard accelerators: the character after the first "&" of a caption.

#include <windows.h>

#include "installer/wizard/ListRows.h"
#include "installer/SetupState.h"
#include "installer/TextReading.h"
#include "installer/wizard/Wizard.h"

namespace cairnset {
namespace {

// Whether the caption's first "&" marks that character (case counts).
bool Marks(const char* caption, char wanted) {
  // Only the first "&" decides; a double-byte character's lead byte is skipped with its trail
  // byte, so a trail byte equal to "&" is not read as the marker, and a caption ending in "&"
  // compares the terminator and matches nothing.
  for (int i = 0; caption[i] != 0; ++i) {
    if (IsLeadByte(static_cast<unsigned char>(caption[i]), Reading::kScript) && caption[i + 1] != 0) {
      ++i;
      continue;
    }
    if (caption[i] == '&') return caption[i + 1] == wanted;
  }
  return false;
}

bool IsButton(HWND window) {
  char name[16] = {};
  GetClassNameA(window, name, sizeof name);
  return IsWord(name, "Button");
}

// Walks the main window's tab-stop controls from the first one and stops at null or when the walk
// wraps back to the first, so each control is tested at most once.
HWND FindInTabOrder(HWND main, char wanted) {
  HWND first = GetNextDlgTabItem(main, nullptr, FALSE);
  for (HWND c = first; c != nullptr;) {
    char caption[kTextSize] = {};
    GetWindowTextA(c, caption, kTextSize);
    if (Marks(caption, wanted)) return c;
    c = GetNextDlgTabItem(main, c, FALSE);
    if (c == first) break;
  }
  return nullptr;
}

// Starts at the window of the first stored row and follows NextListRow forward; the row table
// stays locked only while that window is read.
HWND FindRow(char wanted) {
  if (g_setup->rows == nullptr || g_setup->rowCount == 0) return nullptr;
  HWND row = static_cast<ListRow*>(GlobalLock(g_setup->rows))[0].window;
  GlobalUnlock(g_setup->rows);
  for (; row != nullptr; row = NextListRow(row, false)) {
    char caption[kTextSize] = {};
    GetWindowTextA(row, caption, kTextSize);
    if (Marks(caption, wanted)) return row;
  }
  return nullptr;
}

}  // namespace

// Codes 48 to 95 stand as they are, keypad digits become "0" to "9", and codes 106 to 111 become
// "0" to "5" (106 gives "0"); any other key gives 0, which the caller treats as not handled.
char AcceleratorCharacter(int key) {
  if (key >= 48 && key <= 95) return static_cast<char>(key);
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9) return static_cast<char>('0' + key - VK_NUMPAD0);
  if (key >= 106 && key <= 111) return static_cast<char>('0' + key - 106);
  return 0;
}

// Returns 1 when the key was used: main-window controls are searched first, option-list rows only
// when the focus is on a row of that list, and a found button also gets WM_COMMAND with its
// control number, as a click would.
int HandleAccelerator(int key) {
  SetupState& s = *g_setup;
  HWND focus = GetFocus();
  if (focus == nullptr || GetParent(focus) == nullptr || s.mainWindow == nullptr) return 0;
  char wanted = AcceleratorCharacter(key);
  if (wanted == 0) return 0;
  bool inList = s.optionList != nullptr && GetParent(focus) == s.optionList;
  if (HWND found = FindInTabOrder(s.mainWindow, wanted)) {
    SetFocus(found);
    if (IsButton(found)) SendMessageA(s.mainWindow, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(found)),
                                      reinterpret_cast<LPARAM>(found));
    return 1;
  }
  if (!inList) return 0;
  // For a row, the focus, the focused-row mark, its comment and the scroll position are updated
  // before any command is sent to the option list.
  HWND row = FindRow(wanted);
  if (row == nullptr) return 0;
  int id = GetDlgCtrlID(row);
  SetFocus(row);
  SetFocusedRow(id);
  ShowRowComment(id);
  ScrollRowIntoView();
  if (IsButton(row)) SendMessageA(s.optionList, WM_COMMAND, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(row));
  return 1;
}

}  // namespace cairnset
