#pragma once
// Bitmap files (the cover picture), their palettes, and the bitmap resources kept in memory
// device contexts (the check-mark images).

#include <windows.h>

#include <cstdint>

namespace cairnset {

// Reads a bitmap file: accepted when it begins "BM" (or "MB"); the rest of the file, the
// header's file size less its 14 bytes, goes into a movable memory block, which is returned.
// Null when the file is missing, no bitmap, or its size field leaves no body or runs past
// the end of the file.
HGLOBAL LoadBitmapFile(const char* path);

// The palette of a device-independent bitmap with a 40-byte header (the block read by
// LoadBitmapFile): its colour table (only what lies in the block, at most 256 colours), or a
// fixed 256-colour palette for 24-bit pictures. Null (and 0 colours) otherwise.
HPALETTE CreateBitmapPalette(HGLOBAL block, int16_t* colours);

// Entry i of the fixed palette of 24-bit pictures.
PALETTEENTRY FixedPaletteEntry(int i);

struct MemoryBitmap {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HBITMAP previous = nullptr;  // selected back before the context is deleted
};
// Copies bitmap resource number into a new compatible bitmap selected into a new memory
// device context.
MemoryBitmap LoadBitmapToMemoryDC(HDC dc, int resource, int width, int height);
void FreeMemoryBitmap(MemoryBitmap& bitmap);

}  // namespace cairnset
