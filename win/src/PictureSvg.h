#pragma once
// The SVG a window picture is written into: pixel rectangles, lines, text in the stand-in's
// cell metrics set in a real font, and pictures as PNG data. Coordinates are device pixels
// of the window being drawn; groups move and clip them for child windows.

#include <windows.h>

#include <string>

#include "win/testing/WindowScript.h"

namespace win::detail {

// How text is set: the cell height (a single-byte character is half as wide, any other as
// wide) and the font's faces.
struct TextLook {
  int height = 16;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  UINT codePage = 932;  // how bytes are counted for an accelerator's offset; 0 single-byte
};

class SvgCanvas {
 public:
  SvgCanvas(int width, int height, const std::string& title);

  // A blend mode for what follows ("difference" inverts, "multiply" ands, "screen" ors);
  // empty for plain painting.
  void Fill(int left, int top, int right, int bottom, COLORREF colour, const char* blend = "");
  // A one-pixel frame inside the rectangle.
  void Frame(int left, int top, int right, int bottom, COLORREF colour, const char* blend = "");
  // A line from (x0, y0) up to, not including, (x1, y1).
  void Line(int x0, int y0, int x1, int y1, COLORREF colour, int width, const char* blend = "");
  // The classic raised (sunken: false) edges: light above and left, dark below and right.
  void Edge(const RECT& r, bool raised, bool thick);
  // Text with its top-left cell corner at (x, y); clipped to clip when given; the underline
  // marks the character at that byte offset (-1 none).
  void Text(int x, int y, const std::u16string& text, const TextLook& look, COLORREF colour,
            const RECT* clip = nullptr, int underline = -1);
  void Picture(int x, int y, const DrawPicture& picture, int sourceX, int sourceY, int width, int height,
               const char* blend = "");
  // Child windows and client areas: what follows is moved to (x, y) and clipped to width x
  // height; the label (attributes) names the group, empty for none.
  void BeginWindow(const std::string& label, int x, int y, int width, int height);
  void EndWindow();
  // Written as is (an icon of the system's own, drawn as shapes).
  void Raw(const std::string& element);

  std::string Finish();

  static int TextWidth(const std::u16string& text, int height);
  static std::string Colour(COLORREF colour);

 private:
  std::string Blend(const char* blend) const;
  void Add(const std::string& element);

  std::string out_;
  int depth_ = 1;
  int clips_ = 0;
};

// "data:image/png;base64,..." of the part of the picture (libpng).
std::string PngDataUri(const DrawPicture& picture, int sourceX, int sourceY, int width, int height);

}  // namespace win::detail
