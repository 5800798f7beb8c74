/*
 * Implements the raster art suite. Each entry point first passes through host::EnterCall, which
 * can refuse the call with its own error, and then resolves the handle to raster art. It then
 * reads or writes that art's record, its placement matrix and bounds, or its pixel grid.
 * SetRasterInfo sizes the pixel buffer from the record, and CopyTile indexes that buffer using the
 * same record, so tile calls depend on the grid set by the latest SetRasterInfo. The function
 * table is registered under kAIRasterSuite during static initialization.
 */
#include "sdk/suites/RasterSuite.h"

#include <algorithm>

#include "host/core/Failures.h"
#include "host/core/Registry.h"
#include "host/doc/Lookup.h"
#include "sdk/SuiteNames.h"

using namespace host::doc;

namespace {

// Any nonzero error from EnterCall returns before any argument check runs. The macro expands to a
// bare if, so each use must stand as its own statement.
#define ENTER(op) \
  if (HostErr e_ = host::EnterCall(kAIRasterSuite, op)) return e_

// Grids larger than this are refused.
constexpr int64_t kMaxRasterBytes = 64 * 1024 * 1024;

// Yields null when the handle does not resolve to art of kRasterArt, and every entry point turns
// that into kBadParameterErr.
Art* FindRaster(ArtHandle h) { return findArtOfType(h, kRasterArt); }

// Gives the width times the height times RasterPixelBytes, with the first factor widened to 64
// bits before the multiplications. For example, 100 by 50 at 4 bytes gives 20000, which is far
// below the 64 MiB limit.
int64_t GridBytes(const RasterRecord& r) {
  return static_cast<int64_t>(r.right - r.left) * (r.bottom - r.top) * RasterPixelBytes(r);
}

HostErr GetRasterInfo(ArtHandle h, RasterRecord* info) {
  ENTER("GetRasterInfo");
  Art* a = FindRaster(h);
  if (!a || !info) return kBadParameterErr;
  *info = a->raster->record;
  return kNoErr;
}

HostErr SetRasterInfo(ArtHandle h, const RasterRecord* info) {
  ENTER("SetRasterInfo");
  Art* a = FindRaster(h);
  // A zero-width or zero-height grid passes these checks and leaves an empty pixel buffer, so
  // later tile copies have no pixels to visit.
  if (!a || !info || info->right < info->left || info->bottom < info->top || info->bitsPerPixel < 0 ||
      info->bitsPerPixel > 256 || GridBytes(*info) > kMaxRasterBytes)
    return kBadParameterErr;
  a->raster.edit().record = *info;
  // Setting the record also reallocates the pixels, zero-filled, so any earlier pixel content is
  // discarded.
  a->raster.edit().pixels.assign(static_cast<size_t>(GridBytes(*info)), '\0');
  return kNoErr;
}

HostErr GetRasterMatrix(ArtHandle h, RealMatrix* matrix) {
  ENTER("GetRasterMatrix");
  Art* a = FindRaster(h);
  // The matrix and bounds live in the placed member, not in the raster record, so SetRasterInfo
  // does not touch them.
  if (!a || !matrix) return kBadParameterErr;
  *matrix = a->placed->matrix;
  return kNoErr;
}

HostErr SetRasterMatrix(ArtHandle h, const RealMatrix* matrix) {
  ENTER("SetRasterMatrix");
  Art* a = FindRaster(h);
  if (!a || !matrix) return kBadParameterErr;
  a->placed.edit().matrix = *matrix;
  return kNoErr;
}

HostErr GetRasterBoundingBox(ArtHandle h, RealRect* bounds) {
  ENTER("GetRasterBoundingBox");
  Art* a = FindRaster(h);
  if (!a || !bounds) return kBadParameterErr;
  *bounds = a->placed->natural;
  return kNoErr;
}

HostErr SetRasterBoundingBox(ArtHandle h, const RealRect* bounds) {
  ENTER("SetRasterBoundingBox");
  Art* a = FindRaster(h);
  if (!a || !bounds) return kBadParameterErr;
  a->placed.edit().natural = *bounds;
  return kNoErr;
}

// Copies between the grid and a tile, byte by byte, over the part of artSlice inside the grid.
HostErr CopyTile(Art* a, const RasterSlice* art, const RasterTile* tile, const RasterSlice* work, bool intoGrid) {
  // The tile's byte layout is given entirely by rowBytes, colBytes and work's offsets, so both
  // strides must be positive.
  if (!a || !art || !tile || !work || !tile->data || tile->rowBytes <= 0 || tile->colBytes <= 0)
    return kBadParameterErr;
  // edit() is taken in both directions, so GetRasterTile also goes through the writable accessor.
  RasterData& r = a->raster.edit();
  const int32_t pixelBytes = RasterPixelBytes(r.record);
  const int32_t width = r.record.right - r.record.left;
  // The copied region is art clipped to the grid rectangle, with channels front..back clipped to
  // 0..pixelBytes-1. An empty intersection copies nothing and still returns kNoErr.
  const int32_t top = std::max(art->top, r.record.top), bottom = std::min(art->bottom, r.record.bottom);
  const int32_t left = std::max(art->left, r.record.left), right = std::min(art->right, r.record.right);
  const int32_t front = std::max(art->front, 0), back = std::min(art->back, pixelBytes - 1);
  auto* data = static_cast<unsigned char*>(tile->data);
  for (int32_t y = top; y < bottom; ++y)
    for (int32_t x = left; x < right; ++x)
      for (int32_t c = front; c <= back; ++c) {
        // Row-major grid offset. For example, with a grid of left 0, top 0, right 4 and 3 bytes
        // per pixel, x 2, y 1 and c 1 give (1*4+2)*3+1 = 19.
        const size_t grid = (static_cast<size_t>(y - r.record.top) * static_cast<size_t>(width) +
                             static_cast<size_t>(x - r.record.left)) *
                                static_cast<size_t>(pixelBytes) +
                            static_cast<size_t>(c);
        // Tile offset relative to art's corner, shifted by work. For example, with art top 1, left
        // 2 and front 0, work all zero, rowBytes 12 and colBytes 3, the pixel at x 2, y 1, c 1
        // lands at byte 1.
        const size_t at = static_cast<size_t>(work->top + y - art->top) * static_cast<size_t>(tile->rowBytes) +
                          static_cast<size_t>(work->left + x - art->left) * static_cast<size_t>(tile->colBytes) +
                          static_cast<size_t>(work->front + c - art->front);
        // Returns at the first grid offset past the buffer, but any bytes copied before that point
        // stay copied.
        if (grid >= r.pixels.size()) return kBadParameterErr;
        if (intoGrid) {
          r.pixels[grid] = static_cast<char>(data[at]);
        } else {
          data[at] = static_cast<unsigned char>(r.pixels[grid]);
        }
      }
  return kNoErr;
}

HostErr GetRasterTile(ArtHandle h, const RasterSlice* art, RasterTile* tile, const RasterSlice* work) {
  ENTER("GetRasterTile");
  return CopyTile(FindRaster(h), art, tile, work, false);
}

HostErr SetRasterTile(ArtHandle h, const RasterSlice* art, const RasterTile* tile, const RasterSlice* work) {
  ENTER("SetRasterTile");
  return CopyTile(FindRaster(h), art, tile, work, true);
}

const RasterSuite kTable = {GetRasterInfo,        SetRasterInfo,
                            GetRasterMatrix,      SetRasterMatrix,
                            GetRasterBoundingBox, SetRasterBoundingBox,
                            GetRasterTile,        SetRasterTile};
// Evaluated during static initialization, so the table is offered to the registry before any call
// can reach it. Entries are positional and must follow RasterSuite's field order.
const bool registered = host::RegisterSuite(kAIRasterSuite, &kTable);

}  // namespace
