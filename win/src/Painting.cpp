// Painting: windows wait to be painted after they are invalidated or shown, and are painted
// on UpdateWindow or when the queue drains. Owner-drawn buttons and statics are painted by
// their parent through WM_DRAWITEM, also at once when they gain or lose the focus or are
// pressed. Keys held down are kept here too.

#include <windows.h>

#include <set>
#include <vector>

#include "GdiState.h"
#include "WindowsState.h"
#include "win/testing/WizardScript.h"

namespace win::detail {
namespace {

// MarkInvalid keeps each window in invalid at most once. keysDown holds the virtual keys set down
// through WizardScript::SetKeyDown, and KeyIsDown reads them.
struct PaintState {
  std::vector<HWND> invalid;  // in the order they were invalidated
  std::set<int> keysDown;
};

PaintState& P() {
  static PaintState state;
  return state;
}

// Class names are compared after Upper, so case does not matter. Only BUTTON and STATIC can count
// as owner-drawn here, which is the exact opposite of DrawnBySystem for those two classes.
bool IsOwnerDrawn(const Window& w) {
  std::string cls = Upper(w.className);
  if (cls == "BUTTON") return (w.style & BS_TYPEMASK) == BS_OWNERDRAW;
  if (cls == "STATIC") return (w.style & 0x1F) == SS_OWNERDRAW;
  return false;
}

// Walks from the window up through its parents and stops at the desktop, whose own style is not
// checked. Any window without WS_VISIBLE makes the result false. An unknown handle is false too.
bool ShownWithAncestors(HWND window) {
  for (Window* w = Find(window); w != nullptr && w->handle != Wins().desktop; w = Find(w->parent))
    if ((w->style & WS_VISIBLE) == 0) return false;
  return Find(window) != nullptr;
}

// Removes every occurrence, using the iterator that erase returns to keep walking the list.
void Forget(HWND window) {
  auto& list = P().invalid;
  for (auto it = list.begin(); it != list.end();)
    it = *it == window ? list.erase(it) : it + 1;
}

// The window is forgotten before it is painted, so if it invalidates itself while painting it is
// queued again for a later round. A window that is hidden or gone is dropped, not kept waiting.
void Paint(HWND window) {
  Forget(window);
  Window* w = Find(window);
  if (w == nullptr || !ShownWithAncestors(window)) return;
  if (IsOwnerDrawn(*w))
    DrawOwnerItem(window, ODA_DRAWENTIRE);
  else
    Send(window, WM_PAINT, 0, 0);
}

// The children list is copied before recursing, so a change to it during a paint cannot break the
// loop. A parent is marked before its children, so in a round it is painted before them.
void InvalidateTree(HWND window) {
  Window* w = Find(window);
  if (w == nullptr) return;
  MarkInvalid(window);
  for (HWND child : std::vector<HWND>(w->children)) InvalidateTree(child);
}

}  // namespace

// A window invalidated again keeps its first place in the order.
void MarkInvalid(HWND window) {
  auto& list = P().invalid;
  for (HWND h : list)
    if (h == window) return;
  list.push_back(window);
}

// Does nothing for an unknown, hidden or not owner-drawn control. The item state combines the
// button's state bit, keyboard focus and WS_DISABLED. StartCanvas is called only for
// ODA_DRAWENTIRE, and the device context is released after the parent's WM_DRAWITEM returns.
void DrawOwnerItem(HWND control, UINT action) {
  Window* w = Find(control);
  if (w == nullptr || !IsOwnerDrawn(*w) || !ShownWithAncestors(control)) return;
  HWND parent = w->parent;
  bool button = Upper(w->className) == "BUTTON";
  DRAWITEMSTRUCT item{};
  item.CtlType = button ? ODT_BUTTON : 5;  // ODT_STATIC
  item.CtlID = static_cast<UINT>(w->id);
  item.itemAction = action;
  if (button && (SendMessageW(control, BM_GETSTATE, 0, 0) & 0x0004)) item.itemState |= ODS_SELECTED;
  if (Wins().focus == control) item.itemState |= ODS_FOCUS;
  if (w->style & WS_DISABLED) item.itemState |= ODS_DISABLED;
  item.hwndItem = control;
  item.hDC = GetDC(control);
  GetClientRect(control, &item.rcItem);
  if (action == ODA_DRAWENTIRE) StartCanvas(control);
  Send(parent, WM_DRAWITEM, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&item));
  ReleaseDC(control, item.hDC);
}

// The control losing focus is redrawn before the one gaining it. Either handle may be null, and
// controls that are not owner-drawn are skipped inside DrawOwnerItem.
void DrawFocusChange(HWND oldFocus, HWND newFocus) {
  if (oldFocus != nullptr) DrawOwnerItem(oldFocus, ODA_FOCUS);
  if (newFocus != nullptr) DrawOwnerItem(newFocus, ODA_FOCUS);
}

// Returns how many paints were made, counting a window again in each round it is repainted.
int PaintPending() {
  int painted = 0;
  // Painting may invalidate more; each window is painted once per round.
  for (int round = 0; round < 8 && !P().invalid.empty(); ++round) {
    // The list is copied and cleared before painting, so windows invalidated during this round
    // wait for the next one. Eight rounds cap a window that keeps invalidating itself.
    std::vector<HWND> now = P().invalid;
    P().invalid.clear();
    for (HWND h : now) {
      if (Find(h) == nullptr || !ShownWithAncestors(h)) continue;
      Paint(h);
      ++painted;
    }
  }
  return painted;
}

bool KeyIsDown(int key) { return P().keysDown.count(key) != 0; }

void ResetPainting() { P() = PaintState{}; }

}  // namespace win::detail

namespace win {

void WizardScript::SetKeyDown(int virtualKey, bool down) {
  if (down)
    detail::P().keysDown.insert(virtualKey);
  else
    detail::P().keysDown.erase(virtualKey);
}

int WizardScript::PaintPending() { return detail::PaintPending(); }

}  // namespace win

using namespace win::detail;

extern "C" {

// The rectangle and the erase flag are ignored: the whole window and all its descendants are
// marked. A null window returns TRUE and marks nothing.
BOOL WINAPI InvalidateRect(HWND window, const RECT*, BOOL) {
  if (window == nullptr) return TRUE;
  if (Find(window) == nullptr) return FALSE;
  InvalidateTree(window);
  return TRUE;
}

// Paints only if this window is waiting, and only this window; its waiting children stay queued.
BOOL WINAPI UpdateWindow(HWND window) {
  if (Find(window) == nullptr) return FALSE;
  bool waiting = false;
  for (HWND h : P().invalid) waiting = waiting || h == window;
  if (waiting) Paint(window);
  return TRUE;
}

// The candidates are the dialog's direct children that have WS_TABSTOP, are visible and are not
// disabled, kept in child order. A control not among them gets the first stop, or the last one
// when going back.
HWND WINAPI GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  Window* d = Find(dialog);
  if (d == nullptr) return nullptr;
  std::vector<HWND> stops;
  for (HWND child : d->children) {
    Window* c = Find(child);
    if (c != nullptr && (c->style & WS_TABSTOP) && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED))
      stops.push_back(child);
  }
  if (stops.empty()) return nullptr;
  int at = -1;
  for (int i = 0; i < static_cast<int>(stops.size()); ++i)
    if (stops[i] == control) at = i;
  int n = static_cast<int>(stops.size());
  if (at < 0) return previous ? stops[n - 1] : stops[0];
  // Wraps around at both ends. With 3 stops, going back from index 0 gives (0 + 2) % 3 = 2, the
  // last stop.
  return stops[(at + (previous ? n - 1 : 1)) % n];
}

}  // extern "C"
