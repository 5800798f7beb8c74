// The pixels of what a blit, an icon or a device-independent picture draws, kept with the
// drawing call so that a window's picture can show them after the module is gone.

#include <windows.h>
#include <win/Resources.h>

#include <algorithm>
#include <cstring>

#include "GdiState.h"
#include "State.h"

namespace win::detail {
namespace {

struct Rgb {
  unsigned char r, g, b;
};

// The letters of resource pictures. A blank is black in a bitmap (what a masked blit leaves
// alone) and clear in an icon; a letter not listed shows magenta, plainly wrong.
bool LetterColour(char letter, Rgb* c) {
  switch (letter) {
    case '.': *c = {255, 255, 255}; return true;
    case '#': *c = {0, 0, 0}; return true;
    case 'x': *c = {0, 0, 128}; return true;
    case 'o': *c = {192, 192, 192}; return true;
    case '-': *c = {128, 128, 128}; return true;
    case 'r': *c = {255, 0, 0}; return true;
    case 'g': *c = {0, 128, 0}; return true;
    case 'b': *c = {0, 0, 255}; return true;
    case 'y': *c = {255, 255, 0}; return true;
    default: *c = {255, 0, 255}; return false;
  }
}

std::shared_ptr<const DrawPicture> FromLetters(const ImageResource& image, bool icon) {
  auto p = std::make_shared<DrawPicture>();
  p->width = std::max(image.width, 0);
  p->height = std::max(image.height, 0);
  p->rgba.assign(static_cast<std::size_t>(p->width) * p->height * 4, 0);
  for (int y = 0; y < p->height; ++y) {
    const std::string* row = y < static_cast<int>(image.rows.size()) ? &image.rows[static_cast<std::size_t>(y)] : nullptr;
    for (int x = 0; x < p->width; ++x) {
      char letter = row != nullptr && x < static_cast<int>(row->size()) ? (*row)[static_cast<std::size_t>(x)] : ' ';
      unsigned char* px = &p->rgba[(static_cast<std::size_t>(y) * p->width + x) * 4];
      Rgb c{0, 0, 0};
      if (letter != ' ') LetterColour(letter, &c);
      px[0] = c.r, px[1] = c.g, px[2] = c.b;
      px[3] = letter == ' ' && icon ? 0 : 255;
    }
  }
  return p;
}

}  // namespace

std::shared_ptr<const DrawPicture> ResourcePicture(HINSTANCE module, int resource, bool icon) {
  if (module == nullptr || resource == 0) return nullptr;
  auto key = std::make_tuple(module, resource, icon ? 1 : 0);
  auto& cache = G().pictures;
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  const ImageResource* image = icon ? FindIcon(module, resource) : FindBitmap(module, resource);
  if (image == nullptr) return nullptr;
  auto picture = FromLetters(*image, icon);
  cache[key] = picture;
  return picture;
}

std::shared_ptr<const DrawPicture> DibPicture(const BITMAPINFO* info, const void* bits, UINT usage) {
  if (info == nullptr || bits == nullptr || usage != DIB_RGB_COLORS) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  const int depth = h.biBitCount;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biCompression != BI_RGB || h.biWidth <= 0 || h.biHeight == 0 ||
      (depth != 1 && depth != 4 && depth != 8 && depth != 24 && depth != 32))
    return nullptr;
  const long long width = h.biWidth, height = h.biHeight < 0 ? -static_cast<long long>(h.biHeight) : h.biHeight;
  if (width > 8192 || height > 8192) return nullptr;
  const std::size_t stride = static_cast<std::size_t>((width * depth + 31) / 32 * 4);
  // The rows are read only from a block the layer handed out, and only as far as it goes;
  // so is the colour table.
  const std::size_t have = BlockBytesFrom(bits);
  if (have < stride * static_cast<std::size_t>(height)) return nullptr;
  std::size_t colours = depth <= 8 ? (h.biClrUsed != 0 ? h.biClrUsed : 1u << depth) : 0;
  colours = std::min<std::size_t>(colours, 256);
  if (colours > 0 && BlockBytesFrom(info) < h.biSize + 4 * colours) return nullptr;
  const auto* table = reinterpret_cast<const unsigned char*>(info) + (colours > 0 ? h.biSize : 0);
  auto p = std::make_shared<DrawPicture>();
  p->width = static_cast<int>(width);
  p->height = static_cast<int>(height);
  p->rgba.assign(static_cast<std::size_t>(width * height * 4), 255);
  const auto* data = static_cast<const unsigned char*>(bits);
  for (long long y = 0; y < height; ++y) {
    // Bottom-up unless the height is negative.
    const unsigned char* row = data + stride * static_cast<std::size_t>(h.biHeight > 0 ? height - 1 - y : y);
    for (long long x = 0; x < width; ++x) {
      unsigned char* px = &p->rgba[static_cast<std::size_t>((y * width + x) * 4)];
      if (depth >= 24) {
        const unsigned char* s = row + x * (depth / 8);
        px[0] = s[2], px[1] = s[1], px[2] = s[0];
        continue;
      }
      std::size_t bit = static_cast<std::size_t>(x * depth);
      unsigned index = (row[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
      if (index >= colours) index = 0;
      const unsigned char* c = table + 4 * index;
      px[0] = c[2], px[1] = c[1], px[2] = c[0];
    }
  }
  return p;
}

}  // namespace win::detail
