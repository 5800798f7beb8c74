/*
 * Lets a list row be dragged onto the artwork by polling the cursor and drawing on the screen's
 * device context with an inverting pen. The geometry helpers convert between artwork points (y up)
 * and client pixels of the drawing window, using the view's bounds and zoom and the offsets from
 * ComputeWindowOffsets. RecordDrag::Run loops until the left button is up. On each large enough
 * move, HitTest maps the cursor to artwork, takes the first target that contains it and moves the
 * outline. Under R2_NOT a second draw of any shape erases it, so every draw is paired with a
 * second one. FindDrawingWindowAtPoint finds the drawing window by collecting the windows under a
 * point of the document window.
 */
#include "datamerge/common/RecordDrag.h"

#include <cmath>
#include <cstring>

namespace datamerge {

bool ComputeWindowOffsets(const DragView& view, WindowOffsets* offsets) {
  RECT client{};
  if (view.drawing == nullptr || !(view.zoom > 0) || !GetClientRect(view.drawing, &client)) return false;
  const int width = client.right - client.left, height = client.bottom - client.top;
  // For example, a client width of 800 and visible artwork 600 wide at zoom 1 give x = 200. The y
  // term takes top minus bottom because artwork y grows upward.
  offsets->x = static_cast<int>(width - (view.bounds.right - view.bounds.left) * view.zoom);
  offsets->y = static_cast<int>(height - (view.bounds.top - view.bounds.bottom) * view.zoom);
  return true;
}

POINT ArtToWindowPoint(const DragView& view, const WindowOffsets& offsets, RealPoint art) {
  POINT p;
  p.x = static_cast<LONG>((art.h - view.bounds.left) * view.zoom + offsets.x);
  // y flips because artwork v grows upward and window y grows downward. With top 500, v 400, zoom
  // 2 and offsets.y 10, y is 210.
  p.y = static_cast<LONG>((view.bounds.top - art.v) * view.zoom + offsets.y);
  return p;
}

RealPoint WindowToArtPoint(const DragView& view, const WindowOffsets& offsets, POINT client) {
  const float dx = static_cast<float>(client.x - offsets.x);
  const float dy = static_cast<float>(client.y - offsets.y);
  // The inverse of ArtToWindowPoint. It divides by zoom, which callers have checked through
  // ComputeWindowOffsets.
  return RealPoint{dx / view.zoom + view.bounds.left, view.bounds.top - dy / view.zoom};
}

bool PointInRect(RealPoint point, const DropTarget& bounds) {
  // Edges count as inside, and top is the larger v.
  return bounds.left <= point.h && point.h <= bounds.right && bounds.bottom <= point.v && point.v <= bounds.top;
}

void DrawOutlineRect(HDC dc, const RECT& rect) {
  // An empty RECT{} has left equal to right, so drawing "no highlight" draws nothing and needs no
  // erasing.
  if (rect.left == rect.right) return;
  MoveToEx(dc, rect.left, rect.top, nullptr);
  LineTo(dc, rect.right, rect.top);
  LineTo(dc, rect.right, rect.bottom);
  LineTo(dc, rect.left, rect.bottom);
  LineTo(dc, rect.left, rect.top);
}

HWND FindDocumentTopWindow() {
  for (HWND w = GetTopWindow(nullptr); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
    char title[256] = {};
    GetWindowTextA(w, title, sizeof title);
    // The first matching window from the top of the z-order wins.
    if (std::strstr(title, " @ ") != nullptr) return w;
  }
  return nullptr;
}

void CollectWindowsUnderPoint(HWND window, POINT point, std::vector<HWND>& list) {
  RECT r{};
  if (!GetWindowRect(window, &r) || !IsWindowVisible(window)) return;
  // A point on the window's border does not count. A window that fails this test is not added, and
  // none of its children are visited.
  if (!(r.left < point.x && point.x < r.right && r.top < point.y && point.y < r.bottom)) return;
  // Size is width plus height. The loop finds the first entry smaller than this window, which
  // keeps the list largest first.
  const long size = (r.right - r.left) + (r.bottom - r.top);
  std::size_t at = 0;
  for (; at < list.size(); ++at) {
    RECT o{};
    GetWindowRect(list[at], &o);
    if ((o.right - o.left) + (o.bottom - o.top) < size) break;
  }
  // A full list takes the window only when some entry is smaller. The last entry, the smallest, is
  // dropped to make room.
  if (list.size() < kMaxWindowsUnderPoint) {
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), window);
  } else if (at < list.size()) {
    list.pop_back();
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), window);
  }
  HWND child = GetWindow(window, GW_CHILD);
  if (child == nullptr || child == window) return;
  // Every child is visited recursively; each one applies the point test itself.
  for (; child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) CollectWindowsUnderPoint(child, point, list);
}

HWND FindDrawingWindowAtPoint() {
  HWND top = FindDocumentTopWindow();
  RECT r{};
  if (top == nullptr || !GetWindowRect(top, &r)) return nullptr;
  // The point one third across and one third down: a window at 0,0–900,600 gives (300,200).
  const POINT point{r.left + (r.right - r.left) / 3, r.top + (r.bottom - r.top) / 3};
  std::vector<HWND> list;
  CollectWindowsUnderPoint(top, point, list);
  // The last entry is the smallest window under the point.
  return list.empty() ? nullptr : list.back();
}

RecordDrag::RecordDrag(const DragView& view, const DropTarget* targets, int32_t count)
    : view_(view), targets_(targets), count_(targets != nullptr ? count : 0) {}

int RecordDrag::HitTest(HDC dc, POINT cursor) {
  // The old outline is kept so that it can be drawn again, which erases it.
  const RECT old = highlight_;
  highlight_ = RECT{};
  int hit = -1;
  WindowOffsets offsets{};
  POINT client = cursor;
  // Without the drawing window or with a zoom of 0 no point can be placed on the artwork.
  if (ComputeWindowOffsets(view_, &offsets) && ScreenToClient(view_.drawing, &client)) {
    const RealPoint art = WindowToArtPoint(view_, offsets, client);
    for (int32_t i = 0; i < count_; ++i) {
      const DropTarget& t = targets_[i];
      if (!PointInRect(art, t)) continue;
      POINT topLeft = ArtToWindowPoint(view_, offsets, RealPoint{t.left, t.top});
      POINT bottomRight = ArtToWindowPoint(view_, offsets, RealPoint{t.right, t.bottom});
      ClientToScreen(view_.drawing, &topLeft);
      ClientToScreen(view_.drawing, &bottomRight);
      highlight_ = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
      hit = i;
      break;
    }
  }
  // Redraws only on a change: drawing the old outline erases it and drawing the new one shows it.
  // Drawing an unchanged outline again would erase it.
  if (std::memcmp(&old, &highlight_, sizeof old) != 0) {
    DrawOutlineRect(dc, old);
    DrawOutlineRect(dc, highlight_);
  }
  return hit;
}

int RecordDrag::Run() {
  HDC dc = GetDC(nullptr);
  if (dc == nullptr) return -1;
  HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
  HGDIOBJ oldPen = pen != nullptr ? SelectObject(dc, pen) : nullptr;
  // R2_NOT inverts pixels, so drawing the same line twice restores the screen.
  const int oldRop = SetROP2(dc, R2_NOT);

  POINT start{};
  GetCursorPos(&start);
  POINT end = start;
  bool lineDrawn = false;  // a line of no length draws nothing and needs no erasing
  highlight_ = RECT{};
  int hit = -1;
  auto drawLine = [&](POINT to) {
    MoveToEx(dc, start.x, start.y, nullptr);
    LineTo(dc, to.x, to.y);
  };
  for (;;) {
    POINT cursor{};
    GetCursorPos(&cursor);
    // Moves of 2 pixels or less neither redraw nor hit-test, and hit keeps the last result.
    if (std::fabs(static_cast<double>(cursor.x - end.x)) > kDragStepPixels ||
        std::fabs(static_cast<double>(cursor.y - end.y)) > kDragStepPixels) {
      // Drawing the previous band a second time erases it.
      if (lineDrawn) drawLine(end);
      drawLine(cursor);
      lineDrawn = true;
      end = cursor;
      hit = HitTest(dc, cursor);
    }
    // The high bit is set while the button is down.
    if ((GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0) break;
    Sleep(kDragPollMilliseconds);
  }
  // Erases the last band and outline before the device context's pen and mode are restored.
  if (lineDrawn) drawLine(end);
  DrawOutlineRect(dc, highlight_);
  highlight_ = RECT{};

  SetROP2(dc, oldRop);
  if (oldPen != nullptr) SelectObject(dc, oldPen);
  if (pen != nullptr) DeleteObject(pen);
  ReleaseDC(nullptr, dc);
  return hit;
}

}  // namespace datamerge
