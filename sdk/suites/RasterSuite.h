// Raster art: a pixel grid with its record, its matrix and its bounding box. Pixels are read and
// written in tiles through slices of the grid.
#pragma once

#include <cstdint>

#include "sdk/suites/DocTypes.h"

inline constexpr char kRasterSuiteName[] = "AI Raster Suite";
inline constexpr int32_t kRasterSuiteVersions[] = {10};

// Pixel bounds of the grid: left and top 0 for a new image; right and bottom are its width and
// height. Colour spaces 0 gray, 1 RGB, 2 CMYK, 255 none.
typedef struct RasterRecord {
  int16_t flags;
  int32_t left, top, right, bottom;
  int32_t byteWidth;
  int16_t colorSpace;
  int16_t bitsPerPixel;
  int16_t originalColorSpace;
} RasterRecord;

// Rows top .. bottom - 1, columns left .. right - 1, channels front .. back inclusive.
typedef struct RasterSlice {
  int32_t top, left, bottom, right, front, back;
} RasterSlice;

typedef struct RasterTile {
  void* data;
  RasterSlice bounds;  // the slice of data that holds pixels
  int32_t rowBytes, colBytes, planeBytes;
  int16_t channelInterleave[32];
} RasterTile;

// Bytes per pixel of a record: its bits per pixel in whole bytes, 4 when that gives 0.
inline int32_t RasterPixelBytes(const RasterRecord& r) {
  const int32_t bytes = (r.bitsPerPixel + 7) / 8;
  return bytes > 0 ? bytes : 4;
}

typedef struct RasterSuite {
  int32_t (*GetRasterInfo)(ArtHandle raster, RasterRecord* info);
  // Gives the grid the record's size, every pixel 0; 'PARM' for negative or huge bounds.
  int32_t (*SetRasterInfo)(ArtHandle raster, const RasterRecord* info);
  int32_t (*GetRasterMatrix)(ArtHandle raster, RealMatrix* matrix);
  int32_t (*SetRasterMatrix)(ArtHandle raster, const RealMatrix* matrix);
  int32_t (*GetRasterBoundingBox)(ArtHandle raster, RealRect* bounds);
  int32_t (*SetRasterBoundingBox)(ArtHandle raster, const RealRect* bounds);
  // Copies the pixels of artSlice (the part inside the grid) from or into the tile at workSlice.
  int32_t (*GetRasterTile)(ArtHandle raster, const RasterSlice* artSlice, RasterTile* tile,
                           const RasterSlice* workSlice);
  int32_t (*SetRasterTile)(ArtHandle raster, const RasterSlice* artSlice, const RasterTile* tile,
                           const RasterSlice* workSlice);
} RasterSuite;
