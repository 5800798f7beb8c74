// The size of a PNG image from its header (IHDR and pHYs, read through libpng).
#pragma once

#include <optional>
#include <string_view>

namespace host::io {

struct PngHeader {
  unsigned width = 0, height = 0;  // pixels
  double dpiX = 72, dpiY = 72;     // from pHYs in pixels per metre, else 72
  double widthPoints() const { return width * 72.0 / dpiX; }
  double heightPoints() const { return height * 72.0 / dpiY; }
};

bool LooksLikePng(std::string_view bytes);
// Nothing when the bytes are not a PNG with a readable header.
std::optional<PngHeader> ReadPngHeader(std::string_view bytes);

}  // namespace host::io
