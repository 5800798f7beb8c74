// The vertical scroll bar of a window: its range and position, kept with the window.

#include <windows.h>

#include <algorithm>

#include "State.h"
#include "WindowsState.h"

using namespace win::detail;

extern "C" {

// Works only on the vertical bar and moves the kept position into the new range. The upper bound
// is max(minimum, maximum) because std::clamp needs its low bound not above its high one. For
// example, minimum 10 and maximum 5 give bounds 10..10, so any position becomes 10.
int WINAPI SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL) {
  Window* w = Find(window);
  if (w == nullptr || bar != SB_VERT) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  w->scrollMin = minimum;
  w->scrollMax = maximum;
  w->scrollPos = std::clamp(w->scrollPos, minimum, std::max(minimum, maximum));
  return TRUE;
}

BOOL WINAPI GetScrollRange(HWND window, int bar, LPINT minimum, LPINT maximum) {
  Window* w = Find(window);
  if (w == nullptr || bar != SB_VERT || minimum == nullptr || maximum == nullptr) return FALSE;
  *minimum = w->scrollMin;
  *maximum = w->scrollMax;
  return TRUE;
}

// Clamps like SetScrollRange and returns the previous position. An unknown window or another bar
// also returns 0, so the caller cannot tell it from an old position of 0.
int WINAPI SetScrollPos(HWND window, int bar, int position, BOOL) {
  Window* w = Find(window);
  if (w == nullptr || bar != SB_VERT) return 0;
  int old = w->scrollPos;
  w->scrollPos = std::clamp(position, w->scrollMin, std::max(w->scrollMin, w->scrollMax));
  return old;
}

int WINAPI GetScrollPos(HWND window, int bar) {
  Window* w = Find(window);
  return w != nullptr && bar == SB_VERT ? w->scrollPos : 0;
}

}  // extern "C"
