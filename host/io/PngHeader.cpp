/*
 * Reads the width, height and pHYs resolution of an in-memory PNG through libpng, feeding it from
 * a Source cursor via ReadBytes. libpng errors go to Fail, which longjmps back to the setjmp in
 * ReadInfo; that frees the read structs and returns false. Warnings go to Quiet and are dropped.
 * ReadPngHeader checks the signature first and rejects a header of zero width or height.
 */
#include "host/io/PngHeader.h"

#include <png.h>

#include <cstring>

namespace host::io {

namespace {

struct Source {
  std::string_view bytes;
  size_t at = 0;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
  auto* src = static_cast<Source*>(png_get_io_ptr(png));
  // Written as a subtraction so that at + count cannot overflow; at never exceeds the size.
  // png_error does not return here: it reaches Fail.
  if (count > src->bytes.size() - src->at) png_error(png, "short PNG");
  std::memcpy(out, src->bytes.data() + src->at, count);
  src->at += count;
}

[[noreturn]] void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void Quiet(png_structp, png_const_charp) {}

// libpng reports errors by longjmp; nothing with a destructor lives in this frame.
bool ReadInfo(Source* src, PngHeader* header) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Quiet);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, src, ReadBytes);
  // The pixels are never read: checksums of the chunks before them still are.
  png_set_user_limits(png, 1u << 20, 1u << 20);
  png_read_info(png, info);
  header->width = png_get_image_width(png, info);
  header->height = png_get_image_height(png, info);
  png_uint_32 resX = 0, resY = 0;
  int unit = 0;
  if (png_get_pHYs(png, info, &resX, &resY, &unit) && unit == PNG_RESOLUTION_METER && resX > 0 && resY > 0) {
    // Metres per inch: 2835 pixels per metre gives about 72.0 dpi.
    header->dpiX = resX * 0.0254;
    header->dpiY = resY * 0.0254;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

bool LooksLikePng(std::string_view bytes) {
  return bytes.size() >= 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) == 0;
}

std::optional<PngHeader> ReadPngHeader(std::string_view bytes) {
  if (!LooksLikePng(bytes)) return std::nullopt;
  Source src{bytes};
  PngHeader header;
  if (!ReadInfo(&src, &header) || header.width == 0 || header.height == 0) return std::nullopt;
  return header;
}

}  // namespace host::io
