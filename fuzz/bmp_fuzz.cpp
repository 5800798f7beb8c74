// Bitmap files (the cover picture) on arbitrary bytes: the loader and the palette reader must
// stay within the file and the block, and what they give must agree with the bytes.

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "installer/wizard/Bitmaps.h"
#include "win/testing/WinScript.h"
#include "win/testing/WindowScript.h"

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
  // Drawn as the cover page draws it: the picture's pixels are read only within the block,
  // and a picture read has the size its header gives.
  const auto* bytes = static_cast<const unsigned char*>(GlobalLock(block));
  BITMAPINFOHEADER info{};
  if (GlobalSize(block) >= sizeof info) {
    std::memcpy(&info, bytes, sizeof info);
    DWORD colours = info.biClrUsed != 0 ? info.biClrUsed : info.biBitCount <= 8 ? 1u << info.biBitCount : 0;
    std::size_t offset = info.biSize + 4 * static_cast<std::size_t>(colours);
    if (offset < GlobalSize(block) && info.biWidth > 0 && info.biHeight != 0) {
      HDC dc = GetDC(nullptr);
      SetDIBitsToDevice(dc, 0, 0, 1, 1, 0, 0, 0, 1, bytes + offset, reinterpret_cast<const BITMAPINFO*>(bytes),
                        DIB_RGB_COLORS);
      const win::DrawRecord& drawn = win::WindowScript::DrawLog().back();
      if (drawn.picture != nullptr)
        Check(drawn.picture->rgba.size() == static_cast<std::size_t>(drawn.picture->width) * drawn.picture->height * 4);
      ReleaseDC(nullptr, dc);
      win::WindowScript::ClearDrawLog();
    }
  }
  GlobalUnlock(block);
  GlobalFree(block);
  return 0;
}
