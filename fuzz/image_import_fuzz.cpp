// Feeds file bytes to the readers behind place requests: the PNG header (libpng) and the SVG
// picture reader. Neither may crash, hang or make a picture outside what the bytes say.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/io/PngHeader.h"
#include "host/io/SvgImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (auto png = host::io::ReadPngHeader(bytes)) {
    if (png->width == 0 || png->height == 0 || !(png->dpiX > 0) || !(png->dpiY > 0)) std::abort();
  }
  if (auto svg = host::io::ReadSvg(bytes)) {
    if (!(svg->width > 0) || !(svg->height > 0)) std::abort();
    for (const auto& shape : svg->shapes)
      for (const auto& sub : shape.subpaths)
        if (sub.segments.size() < 2) std::abort();
  }
  return 0;
}
