// Window geometry: the screen's metrics, the frames and bars around a window's client area, the
// places of windows and client areas on the screen, and rectangles.

#include <windows.h>

#include <algorithm>

#include "State.h"
#include "WindowsState.h"

namespace win::detail {
namespace {

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

}  // namespace

// Gives the screen position of the window's top-left corner. It adds the window's rect to its
// parent's client origin, and ClientOrigin calls back here, so the sum climbs the whole chain of
// parents. Example: a parent whose client origin is (104,73) and a child whose rect starts at
// (10,5) give (114,78). A top-level window's rect is already in screen coordinates, because the
// desktop contributes (0,0).
POINT WindowOrigin(const Window* w) {
  if (w == nullptr || w->handle == Wins().desktop) return POINT{0, 0};
  const Window* parent = Find(w->parent);
  POINT p = parent == nullptr || parent->handle == Wins().desktop ? POINT{0, 0} : ClientOrigin(parent);
  p.x += w->rect.left;
  p.y += w->rect.top;
  return p;
}

// Gives the thickness of the frame on each side. Only one of thick frame, dialog frame or border
// counts, tried in that order. Client and static edges are added on top of it, and the caption
// adds to the top only. Example: WS_OVERLAPPEDWINDOW has a thick frame and a caption, so the
// result is {4, 4+19, 4, 4} = {4,23,4,4}.
RECT FrameInsets(DWORD style, DWORD exStyle) {
  RECT r{0, 0, 0, 0};
  auto add = [&r](int x, int y) {
    r.left += x, r.right += x;
    r.top += y, r.bottom += y;
  };
  if (style & WS_THICKFRAME)
    add(GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME));
  else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
    add(GetSystemMetrics(SM_CXDLGFRAME), GetSystemMetrics(SM_CYDLGFRAME));
  else if (style & WS_BORDER)
    add(GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CYBORDER));
  if (exStyle & WS_EX_CLIENTEDGE) add(GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CYEDGE));
  if (exStyle & WS_EX_STATICEDGE) add(GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CYBORDER));
  // WS_CAPTION is the WS_BORDER and WS_DLGFRAME bits together, so both bits must be set. When they
  // are, the frame above was already chosen as a dialog frame, unless WS_THICKFRAME is also set.
  if ((style & WS_CAPTION) == WS_CAPTION)
    r.top += GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
  return r;
}

ScrollBars ShownScrollBars(const Window& w) {
  const RECT frame = FrameInsets(w.style, w.exStyle);
  // The size inside the frame. The list view uses it to decide which bars its content needs.
  const int width = static_cast<int>(w.rect.right - w.rect.left - frame.left - frame.right);
  const int height = static_cast<int>(w.rect.bottom - w.rect.top - frame.top - frame.bottom);
  // A list view shows its bars as its rows and columns need them, whatever its styles.
  if (Upper(w.className) == "SYSLISTVIEW32") return ListViewScrollBars(w.handle, width, height);
  return ScrollBars{(w.style & WS_VSCROLL) != 0, (w.style & WS_HSCROLL) != 0};
}

// The frame insets, widened on the right and at the bottom by whichever scroll bars are shown.
RECT ClientInsets(const Window& w) {
  RECT r = FrameInsets(w.style, w.exStyle);
  const ScrollBars bars = ShownScrollBars(w);
  if (bars.vertical) r.right += GetSystemMetrics(SM_CXVSCROLL);
  if (bars.horizontal) r.bottom += GetSystemMetrics(SM_CYHSCROLL);
  return r;
}

RECT ClientRect(const Window& w) {
  const RECT in = ClientInsets(w);
  const LONG width = w.rect.right - w.rect.left - in.left - in.right;
  const LONG height = w.rect.bottom - w.rect.top - in.top - in.bottom;
  // Clamped at zero, so a window smaller than its frame has an empty client area. Example: a
  // window 6 wide with a thick frame gives 6-8 = -2, which becomes 0.
  return RECT{0, 0, std::max<LONG>(width, 0), std::max<LONG>(height, 0)};
}

// The desktop and a null window have their client origin at (0,0) with no insets.
POINT ClientOrigin(const Window* w) {
  POINT p = WindowOrigin(w);
  if (w != nullptr && w->handle != Wins().desktop) {
    const RECT in = ClientInsets(*w);
    p.x += in.left;
    p.y += in.top;
  }
  return p;
}

}  // namespace win::detail

using namespace win::detail;

extern "C" {

BOOL WINAPI GetWindowRect(HWND window, LPRECT rect) {
  Window* w = Find(window);
  if (w == nullptr || rect == nullptr) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The result is in screen coordinates and keeps the window's own width and height.
  POINT o = WindowOrigin(w);
  *rect = RECT{o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top)};
  return TRUE;
}

BOOL WINAPI GetClientRect(HWND window, LPRECT rect) {
  Window* w = Find(window);
  if (w == nullptr || rect == nullptr) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  *rect = ClientRect(*w);
  return TRUE;
}

BOOL WINAPI ClientToScreen(HWND window, LPPOINT point) {
  Window* w = Find(window);
  // Fails without setting an error code, unlike GetWindowRect.
  if (w == nullptr || point == nullptr) return FALSE;
  POINT o = ClientOrigin(w);
  point->x += o.x;
  point->y += o.y;
  return TRUE;
}

BOOL WINAPI ScreenToClient(HWND window, LPPOINT point) {
  Window* w = Find(window);
  if (w == nullptr || point == nullptr) return FALSE;
  // The reverse of ClientToScreen: it subtracts the same client origin.
  POINT o = ClientOrigin(w);
  point->x -= o.x;
  point->y -= o.y;
  return TRUE;
}

int WINAPI MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  // A null handle means the screen. An unknown handle also maps to (0,0), because Find gives null
  // and WindowOrigin treats null as the screen.
  POINT a = from ? ClientOrigin(Find(from)) : POINT{0, 0};
  POINT b = to ? ClientOrigin(Find(to)) : POINT{0, 0};
  LONG dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; points != nullptr && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  // dx goes in the low word and dy in the high word, each cut to 16 bits. Example: dx = -5 becomes
  // 0xFFFB.
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

// The metrics of the classic look at 96 dots an inch; a caption's height counts the line
// under it.
int WINAPI GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: return kScreenWidth;
    case SM_CYSCREEN: return kScreenHeight;
    case SM_CYCAPTION: return 19;
    case SM_CYSMCAPTION: return 16;
    case SM_CYMENU: return 19;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL: return 16;
    case SM_CXICON:
    case SM_CYICON: return 32;
    // Any metric not listed reads as 0.
    default: return 0;
  }
}

// Scroll bars are no part of it: a program that wants them adds their widths itself.
BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (rect == nullptr) return FALSE;
  const RECT in = FrameInsets(style, exStyle);
  rect->left -= in.left;
  // The menu bar adds to the top only. Example: {0,0,640,480} with WS_OVERLAPPEDWINDOW and no menu
  // becomes {-4,-23,644,484}.
  rect->top -= in.top + (menu ? GetSystemMetrics(SM_CYMENU) : 0);
  rect->right += in.right;
  rect->bottom += in.bottom;
  return TRUE;
}

BOOL WINAPI AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

BOOL WINAPI SetRect(LPRECT rect, int left, int top, int right, int bottom) {
  if (rect == nullptr) return FALSE;
  *rect = RECT{left, top, right, bottom};
  return TRUE;
}

BOOL WINAPI SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL WINAPI IsRectEmpty(const RECT* rect) {
  // A null rectangle counts as empty, and so does one with zero or negative width or height.
  return rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top;
}

BOOL WINAPI EqualRect(const RECT* a, const RECT* b) {
  // A null on either side makes the rectangles unequal.
  return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL WINAPI OffsetRect(LPRECT rect, int dx, int dy) {
  if (rect == nullptr) return FALSE;
  *rect = RECT{rect->left + dx, rect->top + dy, rect->right + dx, rect->bottom + dy};
  return TRUE;
}

BOOL WINAPI InflateRect(LPRECT rect, int dx, int dy) {
  if (rect == nullptr) return FALSE;
  *rect = RECT{rect->left - dx, rect->top - dy, rect->right + dx, rect->bottom + dy};
  return TRUE;
}

BOOL WINAPI PtInRect(const RECT* rect, POINT point) {
  // The right and bottom edges lie outside the rectangle, and a null rectangle contains no point.
  return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}

}  // extern "C"
