// Buttons ("BUTTON"): push buttons, check boxes and radio buttons. A click reports BN_CLICKED
// to the parent; automatic check boxes and radio buttons change their state first.

#include <windows.h>

#include "WindowsState.h"

namespace win::detail {
namespace {

// check holds whatever BM_SETCHECK gave; state is 0 or 0x0004 from BM_SETSTATE; reads report both
// ORed together.
struct ButtonData : ControlData {
  static constexpr Kind kKind = kButton;
  ButtonData() : ControlData(kKind) {}
  UINT check = BST_UNCHECKED;
  UINT state = 0;
};

ButtonData* Data(HWND window) { return ControlOf<ButtonData>(window); }

// Walks back to the nearest sibling with WS_GROUP, or the first child, then forward to the next
// WS_GROUP sibling, clearing only automatic radio buttons in that range.
void UncheckGroup(HWND button) {
  // The radio buttons of a group: the siblings from the one with WS_GROUP up to the next.
  Window* w = Find(button);
  Window* parent = w ? Find(w->parent) : nullptr;
  if (parent == nullptr) return;
  auto& siblings = parent->children;
  std::size_t at = 0;
  while (at < siblings.size() && siblings[at] != button) ++at;
  std::size_t first = at;
  while (first > 0 && !(Find(siblings[first])->style & WS_GROUP)) --first;
  for (std::size_t i = first; i < siblings.size(); ++i) {
    Window* s = Find(siblings[i]);
    if (i > first && (s->style & WS_GROUP)) break;
    if (s->className == "BUTTON" && (s->style & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
      if (ButtonData* d = Data(siblings[i])) d->check = BST_UNCHECKED;
  }
}

}  // namespace

// Gives 0 for a window that does not exist or has no button data.
UINT ButtonStateOf(HWND button) {
  ButtonData* d = Find(button) != nullptr ? Data(button) : nullptr;
  return d == nullptr ? 0 : d->state | d->check;
}

LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ButtonData* d = ControlOf<ButtonData>(window, true);
  Window* w = Find(window);
  if (d == nullptr || w == nullptr) return 0;
  switch (message) {
    case BM_GETCHECK:
      return d->check;
    case BM_SETCHECK:
      d->check = static_cast<UINT>(wParam);
      return 0;
    case BM_GETSTATE:
      return d->state | d->check;
    case BM_SETSTATE: {
      // Any nonzero wParam sets the 0x0004 bit; zero clears it.
      UINT state = wParam ? 0x0004u : 0u;
      bool changed = state != d->state;
      d->state = state;
      // Owner-drawn buttons redraw only when the bit actually changes.
      if (changed && (w->style & BS_TYPEMASK) == BS_OWNERDRAW) DrawOwnerItem(window, ODA_SELECT);
      return 0;
    }
    case BM_CLICK: {
      // A disabled button neither changes its check nor notifies its parent.
      if (w->style & WS_DISABLED) return 0;
      DWORD type = w->style & BS_TYPEMASK;
      if (type == BS_AUTOCHECKBOX) d->check = d->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
      if (type == BS_AUTORADIOBUTTON) {
        UncheckGroup(window);
        // The clicked button was cleared with the rest of its group, so it is checked afterwards.
        if (ButtonData* again = Data(window)) again->check = BST_CHECKED;
      }
      // The parent is told after the check changes, so it reads the new state.
      NotifyParentCommand(window, BN_CLICKED);
      return 0;
    }
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace win::detail
