// Small PNG files for tests, written with libpng: a gray gradient of a given size, with or
// without a pHYs density.
#pragma once

#include <png.h>

#include <string>
#include <vector>

inline std::string MakePng(unsigned width, unsigned height, double dpi = 0) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng hands each piece of encoded output to this callback, which appends it to out through
  // the io pointer; no flush callback is given.
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), n);
      },
      nullptr);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (dpi > 0) {
    // pHYs counts pixels per metre, so dpi is divided by 0.0254 and rounded: 72 dpi gives 2834.6 +
    // 0.5, stored as 2835 for both axes.
    auto ppm = static_cast<png_uint_32>(dpi / 0.0254 + 0.5);
    png_set_pHYs(png, info, ppm, ppm, PNG_RESOLUTION_METER);
  }
  png_write_info(png, info);
  std::vector<png_byte> row(width);
  for (unsigned y = 0; y < height; ++y) {
    // Pixel (x, y) gets (x + y) * 255 / (width + height), so it stays below 255; in a 4 by 2 image
    // pixel (3, 1) is 4 * 255 / 6 = 170.
    for (unsigned x = 0; x < width; ++x) row[x] = static_cast<png_byte>((x + y) * 255 / (width + height));
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}
