// The edit control ("EDIT"): its text is the window text, kept exactly; a limit applies to
// what the user types; a selection for EM_REPLACESEL. A single-line edit tells its parent
// EN_CHANGE after every new text, also one the program sets, as Windows does.

#include <windows.h>

#include <algorithm>

#include "WindowsState.h"

namespace win::detail {
namespace {

// Starting limit for a new edit. EditAppend trims appended text to it; WM_SETTEXT itself never
// checks it.
constexpr int kDefaultLimit = 30000;

// Per-control state reached through ControlOf. selStart and selEnd are offsets into the window
// text, and WM_SETTEXT keeps them no larger than its length.
struct EditData : ControlData {
  static constexpr Kind kKind = kEdit;
  EditData() : ControlData(kKind) {}
  int limit = kDefaultLimit;
  int selStart = 0;
  int selEnd = 0;
  LRESULT changeAnswer = 0;  // what the parent answered to the last EN_CHANGE
};

bool SingleLine(HWND edit) {
  Window* w = Find(edit);
  return w != nullptr && (w->style & ES_MULTILINE) == 0;
}

EditData* Data(HWND window) { return ControlOf<EditData>(window); }

}  // namespace

// Appends as much of text as fits under the limit. For example, with a limit of 10 and 8
// characters held, "abcd" adds only "ab". If the text is already at the limit, the append adds
// nothing, but WM_SETTEXT is still sent and EN_CHANGE still goes out.
LRESULT EditAppend(HWND edit, const std::u16string& text) {
  Window* w = Find(edit);
  EditData* d = Data(edit);
  if (w == nullptr || d == nullptr) return 0;
  std::size_t room = w->text.size() < static_cast<std::size_t>(d->limit) ? d->limit - w->text.size() : 0;
  std::u16string next = w->text + text.substr(0, room);
  Send(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(next.c_str()));
  // A multiline edit's WM_SETTEXT sends no EN_CHANGE, so it is sent here. A single-line edit
  // already sent it inside the Send and saved the parent's answer.
  if (!SingleLine(edit)) return NotifyParentCommand(edit, EN_CHANGE);
  // Looked up again because the parent ran during the Send and the control may be gone.
  d = Data(edit);
  return d ? d->changeAnswer : 0;
}

bool EditNotifiesOnText(HWND edit) { return SingleLine(edit); }

LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  EditData* d = ControlOf<EditData>(window, true);
  Window* w = Find(window);
  if (d == nullptr || w == nullptr) return 0;
  int size = static_cast<int>(w->text.size());
  switch (message) {
    case EM_LIMITTEXT:
      // Zero means the largest limit; any larger value is clamped to it.
      d->limit = wParam == 0 ? 0x7FFFFFFE : static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFE));
      return 0;
    case EM_GETLIMITTEXT:
      return d->limit;
    case EM_SETSEL: {
      // Going through intptr_t turns a -1 passed as WPARAM into a negative start.
      int a = static_cast<int>(static_cast<intptr_t>(wParam)), b = static_cast<int>(lParam);
      if (a < 0) {
        d->selStart = d->selEnd = size;  // -1 removes the selection
        return 0;
      }
      // With 5 characters, (3, 1) gives 1..3 and (7, 2) gives 2..5; an end of -1 selects to the
      // end of the text.
      if (b < 0 || b > size) b = size;
      d->selStart = std::min(std::min(a, b), size);
      d->selEnd = std::max(std::min(a, size), b);
      return 0;
    }
    case EM_GETSEL:
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(d->selStart);
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(d->selEnd);
      return MAKELRESULT(d->selStart, d->selEnd);
    case EM_REPLACESEL: {
      int a = std::min(d->selStart, size), b = std::min(d->selEnd, size);
      std::u16string next = w->text.substr(0, static_cast<std::size_t>(a)) +
                            FromWide(reinterpret_cast<const WCHAR*>(lParam)) + w->text.substr(static_cast<std::size_t>(b));
      // The caret lands after the inserted text. For "hello" with 1..3 selected and "XY" inserted,
      // next is "hXYlo" and the caret is 5 - 2 = 3.
      int caret = static_cast<int>(next.size() - (w->text.size() - static_cast<std::size_t>(b)));
      Send(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(next.c_str()));
      // Set after the Send, because WM_SETTEXT clamps the selection to the new length.
      d->selStart = d->selEnd = caret;
      return 0;
    }
    case WM_SETTEXT: {
      LRESULT r = DefWindowProcW(window, message, wParam, lParam);
      int now = static_cast<int>(Find(window)->text.size());
      d->selStart = std::min(d->selStart, now);
      d->selEnd = std::min(d->selEnd, now);
      if (SingleLine(window)) {
        LRESULT answer = NotifyParentCommand(window, EN_CHANGE);
        // Looked up again since the parent's handler may have destroyed the control; the stored
        // answer is what EditAppend returns.
        if (EditData* again = Data(window)) again->changeAnswer = answer;
      }
      return r;
    }
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace win::detail
