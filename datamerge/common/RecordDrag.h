// Dragging a list row onto the artwork: the host has no drop into its document window, so the
// plug-ins poll the cursor themselves, draw a rubber band and an outline with an inverting pen
// on the screen, and find the object under the cursor from the view geometry of the last tick.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "sdk/suites/DocTypes.h"

// The bounds of one object that can take a drop: artwork points, y up.
struct DropTarget {
  Real left, top, right, bottom;
};

namespace datamerge {

inline constexpr int kMaxWindowsUnderPoint = 32;
inline constexpr int kDragPollMilliseconds = 50;
inline constexpr double kDragStepPixels = 2.0;

// The document view as the last timer tick saw it, and the window that shows its artwork.
struct DragView {
  RealRect bounds;  // visible artwork
  Real zoom;
  HWND drawing;
};

// The pixels that remain left and top of the artwork in the drawing window's client area.
struct WindowOffsets {
  int x, y;
};

// False when there is no window or the zoom is not above 0: nothing can be converted then.
bool ComputeWindowOffsets(const DragView& view, WindowOffsets* offsets);
POINT ArtToWindowPoint(const DragView& view, const WindowOffsets& offsets, RealPoint art);
RealPoint WindowToArtPoint(const DragView& view, const WindowOffsets& offsets, POINT client);

bool PointInRect(RealPoint point, const DropTarget& bounds);
// The outline with the device context's pen; nothing when left = right.
void DrawOutlineRect(HDC dc, const RECT& rect);

// The top-level window that shows a document (" @ " in its title), from the top of the z-order.
HWND FindDocumentTopWindow();
// Adds the window and its descendants under the screen point, largest first, at most 32.
void CollectWindowsUnderPoint(HWND window, POINT point, std::vector<HWND>& list);
// The smallest window under the document window's one-third point, or null.
HWND FindDrawingWindowAtPoint();

// One drag. The highlight lives across hit tests; the dragged targets stay as they are, since
// the drag pumps no messages and no tick runs meanwhile.
class RecordDrag {
 public:
  RecordDrag(const DragView& view, const DropTarget* targets, int32_t count);
  // Index of the first target under the screen point, or -1; the outline follows it.
  int HitTest(HDC dc, POINT cursor);
  // Polls the cursor every 50 ms until the left button is up, redrawing after moves of more
  // than 2 pixels; returns the target of the last hit test, or -1. Everything drawn is erased.
  int Run();
  const RECT& highlight() const { return highlight_; }

 private:
  DragView view_;
  const DropTarget* targets_;
  int32_t count_;
  RECT highlight_{};  // screen coordinates; empty when nothing is outlined
};

}  // namespace datamerge
