// The user's side of the stand-in's windows: resets, failures, and actions on controls.

#include "win/testing/WindowScript.h"
#include "win/testing/WizardScript.h"

#include <commctrl.h>

#include "../src/WindowsState.h"

namespace win {

using namespace detail;

// Clears the wizard-level state first, then each area of the window layer in turn: dialogs, input,
// GDI, windows, timers.
void WindowScript::Reset() {
  WizardScript::Reset();
  ResetDialogs();
  ResetInput();
  ResetGdi();
  ResetWindows();
  ResetTimers();
}

// The class name is stored through Upper; an empty name stays empty and matches any class.
void WindowScript::FailWindows(const std::string& className, unsigned nth) {
  Wins().failures.push_back({Upper(className), nth, 0});
}

// Also clears the dialog failures, so one call undoes both FailWindows and FailDialogs.
void WindowScript::ClearWindowFailures() {
  Wins().failures.clear();
  ClearDialogFailures();
}

// When no cell centre is found (not a list view, or a bad row), returns 0 before the selection or
// cursor changes. The cursor takes screen coordinates with the button up; ptAction stays in client
// coordinates.
LRESULT WindowScript::DoubleClick(HWND list, int row, int subItem) {
  POINT client{};
  if (!ListViewCellCenter(list, row, subItem, &client)) return 0;
  ListViewSelectOnly(list, row);
  POINT screen = client;
  ClientToScreen(list, &screen);
  SetCursorState(screen.x, screen.y, false);
  NMITEMACTIVATE n{};
  n.iItem = row;
  n.iSubItem = subItem;
  n.ptAction = client;
  return NotifyParent(list, &n.hdr, NM_DBLCLK);
}

LRESULT WindowScript::Drag(HWND list, int row, std::vector<CursorSample> samples) {
  POINT client{};
  if (!ListViewCellCenter(list, row, 0, &client)) return 0;
  ListViewSelectOnly(list, row);
  POINT screen = client;
  ClientToScreen(list, &screen);
  // The row's centre, button down, goes before the caller's samples, so the drag always starts on
  // the row.
  samples.insert(samples.begin(), CursorSample{static_cast<int>(screen.x), static_cast<int>(screen.y), true});
  SetCursorSamples(std::move(samples));
  NMLISTVIEW n{};
  n.iItem = row;
  n.iSubItem = 0;
  n.ptAction = client;
  return NotifyParent(list, &n.hdr, LVN_BEGINDRAG);
}

void WindowScript::SelectRow(HWND list, int row) { ListViewSelectOnly(list, row); }

LRESULT WindowScript::Type(HWND edit, const std::string& text) {
  if (Find(edit) == nullptr) return 0;
  return EditAppend(edit, FromUtf8(text));
}

LRESULT WindowScript::Click(HWND button) { return SendMessageW(button, BM_CLICK, 0, 0); }

// A refused selection sends no CBN_SELCHANGE.
LRESULT WindowScript::Select(HWND combo, int index) {
  if (!ComboSetSelection(combo, index)) return 0;
  return NotifyParentCommand(combo, CBN_SELCHANGE);
}

std::vector<HWND> WindowScript::TopLevelWindows() { return Find(Wins().desktop)->children; }

// The windows table holds the desktop too, so one is taken off.
std::size_t WindowScript::WindowCount() { return Wins().windows.size() - 1; }

std::string WindowScript::Text(HWND window) {
  Window* w = Find(window);
  return w ? ToUtf8(w->text) : std::string();
}

std::string WindowScript::ClassName(HWND window) {
  Window* w = Find(window);
  return w ? w->className : std::string();
}

int WindowScript::DispatchPosted() {
  int count = 0;
  MSG m;
  // A WM_QUIT is removed and counted but not dispatched; the loop goes on until the queue is
  // empty.
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message != WM_QUIT) DispatchMessageW(&m);
    ++count;
  }
  return count;
}

}  // namespace win
