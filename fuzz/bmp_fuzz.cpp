// Bitmap files (the cover picture) on arbitrary bytes: the loader and the palette reader must
// stay within the file and the block, and what they give must agree with the bytes.

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "installer/Bitmaps.h"
#include "win/testing/WinScript.h"

using namespace cairnset;

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

uint32_t SizeField(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  return data[2] | data[3] << 8 | data[4] << 16 | static_cast<uint32_t>(data[5]) << 24;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool once = [] {
    win::WinScript::Reset();
    return true;
  }();
  (void)once;
  {
    std::ofstream out(win::WinScript::HostPath("C:\\COVER.BMP"), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  HGLOBAL block = LoadBitmapFile("C:\\COVER.BMP");
  if (block == nullptr) return 0;
  uint32_t declared = SizeField(data, size);
  Check(size >= 14 && declared > 14 && declared <= size);
  Check(GlobalSize(block) == declared - 14);
  const void* body = GlobalLock(block);
  Check(std::memcmp(body, data + 14, declared - 14) == 0);
  GlobalUnlock(block);
  int16_t colours = -1;
  HPALETTE palette = CreateBitmapPalette(block, &colours);
  Check(colours >= 0 && colours <= 256);
  Check((palette == nullptr) == (colours == 0));
  if (palette != nullptr) {
    Check(static_cast<int>(GetPaletteEntries(palette, 0, 0, nullptr)) == colours);
    DeleteObject(palette);
  }
  GlobalFree(block);
  return 0;
}
