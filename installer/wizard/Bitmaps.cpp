// Bitmap files, palettes and bitmap resources in memory device contexts.

#include "installer/wizard/Bitmaps.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "installer/wizard/Resources.h"

namespace cairnset {
namespace {

// The sizes of the bitmap file header and of the 40-byte info header, and the largest palette
// built.
constexpr int kFileHeaderSize = 14;
constexpr DWORD kInfoHeaderSize = 40;
constexpr int kMaxColours = 256;

// Little-endian, the byte order of the header's file-size field.
DWORD ReadDword(const unsigned char* p) {
  return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
         static_cast<DWORD>(p[3]) << 24;
}

}  // namespace

HGLOBAL LoadBitmapFile(const char* path) {
  HFILE file = _lopen(path, OF_READ);
  if (file == HFILE_ERROR) return nullptr;
  unsigned char header[kFileHeaderSize] = {};
  HGLOBAL block = nullptr;
  bool bitmap = _lread(file, header, kFileHeaderSize) == kFileHeaderSize &&
                ((header[0] == 'B' && header[1] == 'M') || (header[0] == 'M' && header[1] == 'B'));
  // Seeking with origin 2 gives the file length; without the signature it stays -1, so the size
  // checks below fail.
  LONG fileSize = bitmap ? _llseek(file, 0, 2) : -1;
  DWORD declared = ReadDword(header + 2);
  // The size field must leave a body and stay within the file.
  if (bitmap && fileSize > kFileHeaderSize && declared > kFileHeaderSize &&
      declared <= static_cast<DWORD>(fileSize) && _llseek(file, kFileHeaderSize, 0) == kFileHeaderSize) {
    // A declared size of 1078 gives a 1064-byte block: the info header, colour table and pixels,
    // without the file header.
    DWORD size = declared - kFileHeaderSize;
    block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (block != nullptr) {
      void* bytes = GlobalLock(block);
      UINT read = _lread(file, bytes, size);
      GlobalUnlock(block);
      // A short read frees the block, so a truncated file gives null rather than a partly filled
      // block.
      if (read != size) {
        GlobalFree(block);
        block = nullptr;
      }
    }
  }
  _lclose(file);
  return block;
}

// Three bits of red, three of green and two of blue; i = 73 gives red 32, green 32, blue 64.
PALETTEENTRY FixedPaletteEntry(int i) {
  PALETTEENTRY e{};
  e.peRed = static_cast<BYTE>((i % 8) * 32);
  e.peGreen = static_cast<BYTE>(((i / 8) % 8) * 32);
  e.peBlue = static_cast<BYTE>(((i / 64) % 4) * 64);
  return e;
}

HPALETTE CreateBitmapPalette(HGLOBAL block, int16_t* colours) {
  *colours = 0;
  if (block == nullptr) return nullptr;
  SIZE_T size = GlobalSize(block);
  if (size < kInfoHeaderSize) return nullptr;
  const auto* bytes = static_cast<const unsigned char*>(GlobalLock(block));
  if (bytes == nullptr) return nullptr;
  BITMAPINFOHEADER info;
  std::memcpy(&info, bytes, sizeof info);
  std::vector<PALETTEENTRY> entries;
  // Headers of any other size give no entries and so no palette.
  if (info.biSize == kInfoHeaderSize) {
    if (info.biBitCount == 24) {
      for (int i = 0; i < kMaxColours; ++i) entries.push_back(FixedPaletteEntry(i));
    } else {
      DWORD count = info.biClrUsed;
      // A zero count means the full table for 1, 4 and 8 bits; other depths get 0 and no palette.
      if (count == 0) count = info.biBitCount == 1 ? 2 : info.biBitCount == 4 ? 16 : info.biBitCount == 8 ? 256 : 0;
      // Only the colours that lie in the block are read.
      count = std::min<DWORD>({count, kMaxColours, static_cast<DWORD>((size - kInfoHeaderSize) / 4)});
      for (DWORD i = 0; i < count; ++i) {
        const unsigned char* quad = bytes + kInfoHeaderSize + 4 * i;
        PALETTEENTRY e{};
        // Each table entry is stored blue, green, red, reserved.
        e.peBlue = quad[0];
        e.peGreen = quad[1];
        e.peRed = quad[2];
        entries.push_back(e);
      }
    }
  }
  GlobalUnlock(block);
  if (entries.empty()) return nullptr;
  // LOGPALETTE already holds one entry, so this buffer is one entry larger than needed; it is
  // released after CreatePalette has copied it.
  std::vector<unsigned char> storage(sizeof(LOGPALETTE) + entries.size() * sizeof(PALETTEENTRY));
  auto* palette = reinterpret_cast<LOGPALETTE*>(storage.data());
  palette->palVersion = 0x300;
  palette->palNumEntries = static_cast<WORD>(entries.size());
  std::memcpy(palette->palPalEntry, entries.data(), entries.size() * sizeof(PALETTEENTRY));
  HPALETTE result = CreatePalette(palette);
  if (result != nullptr) *colours = static_cast<int16_t>(entries.size());
  return result;
}

// An empty MemoryBitmap comes back when the resource does not load; otherwise the loaded bitmap is
// copied through a temporary context and deleted, so only the returned context and bitmap need
// FreeMemoryBitmap.
MemoryBitmap LoadBitmapToMemoryDC(HDC dc, int resource, int width, int height) {
  MemoryBitmap m;
  HBITMAP loaded = LoadBitmapA(ProgramResources(), MAKEINTRESOURCEA(resource));
  if (loaded == nullptr) return m;
  m.dc = CreateCompatibleDC(dc);
  m.bitmap = CreateCompatibleBitmap(dc, width, height);
  m.previous = static_cast<HBITMAP>(SelectObject(m.dc, m.bitmap));
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, loaded);
  BitBlt(m.dc, 0, 0, width, height, source, 0, 0, SRCCOPY);
  SelectObject(source, old);
  DeleteDC(source);
  DeleteObject(loaded);
  return m;
}

// Selects the original bitmap back before deleting the context, then resets every handle, so a
// second call does nothing.
void FreeMemoryBitmap(MemoryBitmap& m) {
  if (m.dc != nullptr) {
    SelectObject(m.dc, m.previous);
    DeleteDC(m.dc);
  }
  if (m.bitmap != nullptr) DeleteObject(m.bitmap);
  m = MemoryBitmap{};
}

}  // namespace cairnset
