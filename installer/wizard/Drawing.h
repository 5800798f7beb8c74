#pragma once
// The drawing helpers of the main window, the boxes and the owner-drawn controls.

#include <windows.h>

namespace cairnset {

// Text with line breaks in the text font: the system's word breaking in English; in
// Japanese and Korean a character at a time (double-byte characters whole), LF a new line,
// CR skipped, each line clipped to the rectangle. length -1 draws to the end.
void DrawWrappedText(const char* text, HDC dc, int length, const RECT& rect);
// An etched frame: the shadow line, then the highlight line one pixel right and down.
void DrawFrame(HDC dc, const RECT& rect, HPEN shadow, HPEN highlight);
void DrawLine(HDC dc, int x1, int y1, int x2, int y2);
// A one-pixel box with the current pen.
void DrawBox(HDC dc, const RECT& rect);
// Text drawn raised: first in the button-highlight colour one pixel right and down, opaque,
// then in black, transparent.
void DrawRaisedText(HDC dc, const char* text, const RECT& rect, UINT format);

}  // namespace cairnset
