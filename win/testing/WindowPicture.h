#pragma once
// Windows drawn as pictures: a window and its visible children as SVG in the window's client
// coordinates. What a program drew (WM_PAINT, owner-drawn controls) is played from the calls
// it made since the window was last painted whole; the built-in controls are drawn plainly
// from what they hold, as the system draws them; pictures go in as PNG data. Text is set in
// "IPAGothic" (then any monospace font) at the layer's own character places.

#include <windows.h>

#include <string>

namespace win {

struct WindowPicture {
  // Empty for a window that does not exist.
  static std::string Svg(HWND window);
  // Writes Svg(window) to the file (a host path), whole or not at all (what stood there stays);
  // false with the reason when it cannot.
  static bool Write(HWND window, const std::string& path, std::string* error);
};

}  // namespace win
