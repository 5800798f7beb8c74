#pragma once
// How large the host makes a window of its own (a panel, a document window) and how far from
// the screen's corner it moves the cursor: the window messages carry sizes and points in 16
// bits, and what the Windows layer and the plug-ins add to them then stays far inside an int.

namespace host {

inline constexpr int kMaxWindowExtent = 32767;

// A width or height in pixels as a window can have it: none for NaN or below 0, at most
// kMaxWindowExtent.
inline int WindowExtent(double pixels) {
  if (!(pixels > 0)) return 0;
  return pixels < kMaxWindowExtent ? static_cast<int>(pixels) : kMaxWindowExtent;
}

}  // namespace host
