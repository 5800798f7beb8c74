// The keyboard filter and the message pump.

#include "installer/wizard/MessageLoop.h"

#include <windows.h>

#include <cstring>

#include "installer/SetupState.h"
#include "installer/TextReading.h"
#include "installer/wizard/Wizard.h"

namespace cairnset {
namespace {

// Reads the window's class name into a 16-byte buffer, so longer names are cut, and compares it
// with "Edit" through IsWord. Keys typed into an edit box are then not taken as accelerators.
bool IsEditControl(HWND window) {
  char name[16] = {};
  GetClassNameA(window, name, sizeof name);
  return IsWord(name, "Edit");
}

// Keys of the main window; true when handled here.
bool FilterKey(const MSG& m) {
  // Keys reach this only through FilterMessage. Until the main window exists, every key goes on to
  // normal dispatch.
  HWND main = g_setup->mainWindow;
  if (main == nullptr) return false;
  HWND focus = GetFocus();
  switch (m.wParam) {
    case VK_TAB: {
      // A negative key state means Shift is held, which walks the tab order backwards.
      bool back = GetKeyState(VK_SHIFT) < 0;
      HWND next = GetNextDlgTabItem(main, focus, back ? TRUE : FALSE);
      if (next != nullptr) SetFocus(next);
      return true;
    }
    case VK_RETURN:
      // Enter and Escape act as presses of control 1 (forward) and control 2 (back) wherever the
      // focus is. Returning true keeps the key from also being dispatched.
      SendMessageA(main, WM_COMMAND, 1, 0);
      return true;
    case VK_ESCAPE:
      SendMessageA(main, WM_COMMAND, 2, 0);
      return true;
    case VK_SPACE:
      // Space is left to the focused control, so a focused button gets its normal keyboard click.
      return false;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      // The option list moves its own focused row.
      if (focus != nullptr && GetParent(focus) != main && GetParent(focus) != nullptr)
        SendMessageA(GetParent(focus), m.message, m.wParam, m.lParam);
      // Returns false even after forwarding, so the key is also dispatched to the focused row
      // itself.
      return false;
    default:
      if (focus != nullptr && IsEditControl(focus)) return false;
      return HandleAccelerator(static_cast<int>(m.wParam)) != 0;
  }
}

}  // namespace

void FilterMessage(MSG* message) {
  if (g_setup != nullptr) {
    if (message->message == WM_KEYDOWN && FilterKey(*message)) return;
    // Alt-key presses go straight to the accelerators, with no Tab, Enter or Escape handling.
    if (message->message == WM_SYSKEYDOWN && HandleAccelerator(static_cast<int>(message->wParam)) != 0) return;
  }
  TranslateMessage(message);
  DispatchMessageA(message);
}

void PumpMessages() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      // PeekMessage has already removed WM_QUIT. Posting it again lets the outer loop see it and
      // end with the same exit code.
      PostQuitMessage(static_cast<int>(m.wParam));
      return;
    }
    FilterMessage(&m);
  }
}

}  // namespace cairnset
