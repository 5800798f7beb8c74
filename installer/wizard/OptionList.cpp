// The option list "OPLSTBOX": host rows (radio buttons) above option rows (check boxes),
// eight rows visible, moved through with the arrow keys and scrolled a row at a time.

#include <windows.h>

#include <algorithm>

#include "installer/wizard/Drawing.h"
#include "installer/hosts/FreeSpace.h"
#include "installer/wizard/ListRows.h"
#include "installer/wizard/MessageBox.h"
#include "installer/SetupState.h"
#include "installer/TextReading.h"
#include "installer/script/Settings.h"
#include "installer/wizard/Wizard.h"

namespace cairnset {
namespace {

// Each row's height plus 3 pixels of spacing. Every scroll amount and row index in the list uses
// this unit: a line height of 16 gives 19.
int RowStep() { return g_setup->lineHeight + 3; }

// Row controls are numbered from kFirstOptionRow and from kFirstHostRow, with room for 256 of
// each.
bool IsOptionRow(int id) { return id >= kFirstOptionRow && id < kFirstOptionRow + 256; }
bool IsHostRow(int id) { return id >= kFirstHostRow && id < kFirstHostRow + 256; }

HWND RowWindow(int id) { return g_setup->optionList != nullptr ? GetDlgItem(g_setup->optionList, id) : nullptr; }

void Redraw(HWND row) {
  if (row == nullptr) return;
  InvalidateRect(row, nullptr, FALSE);
  UpdateWindow(row);
}

// Scrolls the list to the position, kept within its range.
void ScrollTo(HWND list, int position) {
  int low = 0, high = 0;
  GetScrollRange(list, SB_VERT, &low, &high);
  // std::max keeps clamp's upper bound from falling below low when the range is empty or reversed,
  // which clamp does not allow.
  position = std::clamp(position, low, std::max(low, high));
  int old = GetScrollPos(list, SB_VERT);
  if (position == old) return;
  SetScrollPos(list, SB_VERT, position, TRUE);
  // Moves the child rows by the difference. Going from 0 to 19 shifts the content up 19 pixels.
  ScrollWindow(list, 0, old - position, nullptr, nullptr);
}

void OnArrow(HWND list, WPARAM key) {
  HWND current = RowWindow(g_setup->focusedRow);
  // Left and Up go to the previous row, Right and Down to the next. At either end NextListRow
  // gives null and nothing changes.
  HWND next = NextListRow(current, key == VK_LEFT || key == VK_UP);
  if (next == nullptr) return;
  int id = GetDlgCtrlID(next);
  SetFocus(next);
  SetFocusedRow(id);
  ShowRowComment(id);
  ScrollRowIntoView();
  (void)list;
}

void OnRowClick(int id) {
  SetupState& s = *g_setup;
  // Clicks act only while the options page (page 2) is shown.
  if (s.page != 2) return;
  HWND row = RowWindow(id);
  if (row == nullptr) return;
  if (IsOptionRow(id)) {
    // Option rows toggle on their own. The sizes are summed again at once so the space line stays
    // current.
    SetRowChecked(row, !IsRowChecked(row));
    SumCheckedOptionSizes();
    SetFocusedRow(id);
    ShowComment(kOptionComment, id - kFirstOptionRow);
    return;
  }
  int host = id - kFirstHostRow;
  if (host < 0 || host >= s.hostCount) return;
  // Host rows work as radio buttons. The old checked row is cleared, the new one is checked, and
  // the host's folder becomes both the install directory and the directory box text. Clicking the
  // host that is already checked skips all of this.
  if (host != s.checkedHostRow) {
    if (HWND old = RowWindow(kFirstHostRow + s.checkedHostRow)) SetRowChecked(old, false);
    SetRowChecked(row, true);
    s.checkedHostRow = host;
    s.currentHost = host;
    CopyText(s.installDir, kTextSize, s.hosts[host].folder, Reading::kSystem);
    if (s.mainWindow != nullptr) SetDlgItemTextA(s.mainWindow, kDirectoryBox, s.hosts[host].folder);
    SumCheckedOptionSizes();
  }
  // The mode comment is refreshed only when the focus moves to another row. It also stores the
  // mode in descriptorField.
  if (s.focusedRow != id) {
    SetFocusedRow(id);
    int mode = InstallModeOfHost(s.currentHost);
    s.descriptorField = mode;
    ShowComment(kModeComment, mode);
  }
}

void OnScroll(HWND list, WPARAM wParam) {
  // Positions are in pixels: a line moves one row step and a page moves eight, so a step of 19
  // makes a page 152.
  int step = RowStep(), position = GetScrollPos(list, SB_VERT);
  int low = 0, high = 0;
  GetScrollRange(list, SB_VERT, &low, &high);
  switch (LOWORD(wParam)) {
    case SB_LINEUP: position -= step; break;
    case SB_LINEDOWN: position += step; break;
    case SB_PAGEUP: position -= kVisibleRows * step; break;
    case SB_PAGEDOWN: position += kVisibleRows * step; break;
    case SB_THUMBPOSITION:
    // The thumb position comes from the high word, cast to a signed 16-bit value.
    case SB_THUMBTRACK: position = static_cast<int16_t>(HIWORD(wParam)); break;
    case SB_TOP: position = low; break;
    case SB_BOTTOM: position = high; break;
    default: return;
  }
  // ScrollTo clamps the result, so a page-down near the end stops at the bottom of the range.
  ScrollTo(list, position);
}

void PaintList(HWND list) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(list, &paint);
  RECT client;
  GetClientRect(list, &client);
  HBRUSH brush = CreateSolidBrush(g_setup->background);
  FillRect(dc, &client, brush);
  DeleteObject(brush);
  if (g_setup->highestHostRow >= 0) {
    int step = RowStep();
    // Draws the separator halfway into the gap below the last host row, shifted by the scroll
    // position. With highestHostRow 1, step 19 and scroll 0, y = 2*19 + 9 = 47. No line is drawn
    // when there are no host rows (-1).
    int y = (g_setup->highestHostRow + 1) * step + step / 2 - GetScrollPos(list, SB_VERT);
    DrawLine(dc, client.left, y, client.right, y);
  }
  EndPaint(list, &paint);
}

}  // namespace

void SetFocusedRow(int control) {
  SetupState& s = *g_setup;
  HWND row = RowWindow(control);
  HWND old = s.highlightedRow;
  s.focusedRow = control;
  s.highlightedRow = row;
  // Repaints only on a change, both the old row and the new one, so the highlight moves. The old
  // row may be null.
  if (old != row) {
    Redraw(old);
    Redraw(row);
  }
}

void ScrollRowIntoView() {
  SetupState& s = *g_setup;
  HWND list = s.optionList;
  POINT at{};
  if (list == nullptr || !GetRowPosition(RowWindow(s.focusedRow), &at)) return;
  int step = RowStep();
  // Finds the row index from the row's top, with rows starting 2 pixels down. With step 19, y 192
  // gives index 10.
  int index = (at.y - 2) / step;
  int first = GetScrollPos(list, SB_VERT) / step;
  // A row above the first visible row becomes the first. A row below the eighth becomes the last.
  // Index 10 with first 0 gives first 3, which is a scroll of 57.
  if (index < first)
    first = index;
  else if (index > first + kVisibleRows - 1)
    first = index - (kVisibleRows - 1);
  else
    return;
  ScrollTo(list, first * step);
}

void ShowRowComment(int control) {
  if (IsOptionRow(control))
    ShowComment(kOptionComment, control - kFirstOptionRow);
  else if (IsHostRow(control))
    ShowModeComment(control);
}

LRESULT CALLBACK OptionListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (g_setup == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_SETFOCUS:
      // When the focus enters the list, the remembered row is scrolled into view and then given
      // the focus, so tabbing in lands on it.
      ScrollRowIntoView();
      if (HWND row = RowWindow(g_setup->focusedRow)) SetFocus(row);
      return 0;
    case WM_PAINT:
      PaintList(window);
      return 0;
    case WM_DRAWITEM:
      // The rows are owner-drawn buttons that are children of the list, so their draw requests
      // arrive here and are painted in the main window's style.
      DrawSetupButton(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), kMainWindowStyle);
      return TRUE;
    case WM_KEYDOWN:
      // Other keys are swallowed, since the message still returns 0.
      if (wParam == VK_LEFT || wParam == VK_UP || wParam == VK_RIGHT || wParam == VK_DOWN) OnArrow(window, wParam);
      return 0;
    case WM_COMMAND:
      // A row click arrives as WM_COMMAND, with the row's control number in the low word.
      OnRowClick(LOWORD(wParam));
      return 0;
    case WM_VSCROLL:
      OnScroll(window, wParam);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace cairnset
