/*
 * Builds host art from stored path, raster and mesh elements. Each builder places its new art
 * through RebuildState::Placement, applies the stored blend fields, and reports through s.status;
 * a failure to create the art calls s.Fail, which also stops the walk. Paths and rasters are
 * shifted by the placement point only while no pattern source is open, so pattern art keeps its
 * stored coordinates. Pattern paints are looked up among the sources that OpenPatternSource
 * recorded. A gradient fill is rebuilt from the stored gradient, and its matrix is reached by
 * transforming the fill, because the style itself is set with an identity matrix.
 */
#include <cstring>
#include <vector>

#include "engine/artdb/MarkerLines.h"
#include "engine/artdb/RebuildState.h"
#include "engine/artdb/RecordByteOrder.h"
#include "engine/artdb/RecordLayout.h"
#include "engine/artdb/StoredValues.h"
#include "engine/requests/NumberFormat.h"
#include "frame/Suites.h"

namespace {

constexpr RealMatrix kIdentity = {1, 0, 0, 1, 0, 0};

// Path element: the stored gradient's second half, which is the one applied.
constexpr std::size_t kGradientHalf = 2436;
// Within the gradient half, the type is at 0, the stop count at 2, and the stops start at 4.
constexpr std::size_t kGradientStops = 4;
// Offsets within the stored path style: fill colour at 4, stroke colour at 76, and a colour's
// matrix 24 bytes into it.
constexpr std::size_t kFillColor = 4;
constexpr std::size_t kStrokeColor = 76;
constexpr std::size_t kColorMatrix = 24;

// Raster element.
constexpr std::size_t kRasterRecordOffset = 24;
constexpr std::size_t kRasterMatrix = 48;
constexpr std::size_t kRasterBox = 72;
// A tile is 32 by 32 pixels of 4 bytes each, so 32 * 32 * 4 = 4096 bytes.
constexpr int32_t kTileSide = 32;
constexpr std::size_t kTileBytes = 4096;

// Mesh element.
constexpr std::size_t kMeshKind = 24;
constexpr std::size_t kNodeColor = 4;
constexpr std::size_t kNodePoint = 72;
constexpr std::size_t kSegmentTangent = 4;
constexpr std::size_t kSegmentSmooth = 12;

// A host gradient from a stored one: stop 0, the last stop, then the ones between inserted in
// order. None for fewer than 2 or more than 32 stops.
GradientHandle BuildGradient(const unsigned char* stored) {
  const unsigned char* half = stored + kGradientHalf;
  const int16_t count = LoadInt16(half, 2);
  // A count outside 2 .. kMaxGradientStops is rejected before any gradient is created.
  if (count < 2 || count > kMaxGradientStops) return nullptr;
  GradientHandle gradient = nullptr;
  if (sAIGradient->NewGradient(&gradient) != kNoErr) return nullptr;
  sAIGradient->SetGradientType(gradient, LoadInt16(half, 0));
  auto stop = [&](int k) {
    GradientStop s;
    ReadStoredGradientStop(&s, half + kGradientStops + static_cast<std::size_t>(k) * kStoredGradientStopSize);
    return s;
  };
  GradientStop first = stop(0), last = stop(count - 1);
  sAIGradient->SetNthGradientStop(gradient, 0, &first);
  sAIGradient->SetNthGradientStop(gradient, 1, &last);
  // Inserting stop k at index k keeps the last stop at the end. With 4 stops the list grows from
  // 0,3 to 0,1,3 and then to 0,1,2,3.
  for (int16_t k = 1; k < count - 1; ++k) {
    GradientStop s = stop(k);
    sAIGradient->InsertGradientStop(gradient, k, &s);
  }
  return gradient;
}

// Only the linear parts are compared; the translations are checked separately.
bool SameLinearPart(const RealMatrix& a, const RealMatrix& b) { return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d; }

// Sets the style with an identity gradient matrix, then turns the fill gradient until the
// style reads back the wanted matrix.
int32_t SetGradientStyle(ArtHandle path, PathStyle style, const RealMatrix& wanted) {
  style.fill.color.matrix = kIdentity;
  if (const int32_t code = sAIPathStyle->SetPathStyle(path, &style)) return code;
  PathStyle back{};
  sAIPathStyle->GetPathStyle(path, &back);
  if (!SameLinearPart(back.fill.color.matrix, wanted)) {
    // The transform's b and c are negated relative to the wanted matrix. It is applied only to the
    // fill gradient, and the style is read back afterwards.
    const RealMatrix turn = {wanted.a, -wanted.b, -wanted.c, wanted.d, 0, 0};
    sAITransformArt->TransformArt(path, &turn, 1.0, kTransformFillGradients);
    sAIPathStyle->GetPathStyle(path, &back);
  }
  const RealMatrix& m = back.fill.color.matrix;
  // Any remaining translation is moved by the difference. For example, a wanted tx of 100 read
  // back as 40 is moved by 60.
  if (m.tx != wanted.tx || m.ty != wanted.ty) {
    const RealMatrix move = {1, 0, 0, 1, wanted.tx - m.tx, wanted.ty - m.ty};
    sAITransformArt->TransformArt(path, &move, 1.0, kTransformFillGradients);
  }
  // Only a failing SetPathStyle is reported; the transforms' results are not checked.
  return kNoErr;
}

RealPoint Offset(const RebuildState& s, RealPoint p) { return {p.h + s.placeX, p.v + s.placeY}; }

// A stored point moved by the placement offset, added as 16.16 fixed values.
RealPoint FixedOffset(const RebuildState& s, const unsigned char* stored) {
  // The placement is converted to 16.16 and added in fixed point. For example, placeX 10.5 adds
  // 0x000A8000 to the stored value.
  return {FixedToReal(FixedAdd(LoadInt32(stored, 0), RealToFixed(static_cast<float>(s.placeX)))),
          FixedToReal(FixedAdd(LoadInt32(stored, 4), RealToFixed(static_cast<float>(s.placeY))))};
}

void SetMeshNode(const RebuildState& s, const MeshVertex& vertex, const unsigned char* node) {
  FxColor color;
  ReadStoredColor(&color, nullptr, node + kNodeColor);
  const RealPoint point = FixedOffset(s, node + kNodePoint);
  sAIMeshVertex->SetColor(vertex, &color);
  sAIMeshVertex->SetPoint(vertex, &point);
  // Each segment starts with its own byte size, which is how the walk reaches the next one.
  const int32_t segments = LoadInt32(node, kMeshNodeSegmentCount);
  const unsigned char* segment = node + kMeshNodeSegments;
  for (int32_t k = 0; k < segments; ++k) {
    const RealPoint tangent = ReadStoredPoint(segment + kSegmentTangent);
    sAIMeshVertex->SetTangent(vertex, k, &tangent);
    sAIMeshVertex->SetSmooth(vertex, k, LoadInt16(segment, kSegmentSmooth) != 0);
    MeshSegment handle{};
    // If a segment cannot be fetched, the rest of this node's segments are left unset.
    if (sAIMeshVertex->GetSegment(vertex, k, &handle) != kNoErr) return;
    const int32_t a = LoadInt32(segment, kMeshSegmentCountA), b = LoadInt32(segment, kMeshSegmentCountB);
    std::vector<RealPoint> controls;
    // The control points start after the first a stored points, and b of them are read and moved
    // by the placement.
    const unsigned char* points = segment + kMeshSegmentPoints + static_cast<std::size_t>(a) * kStoredPointSize;
    for (int32_t p = 0; p < b; ++p) controls.push_back(FixedOffset(s, points + static_cast<std::size_t>(p) * kStoredPointSize));
    sAIMeshSegment->SetControls(handle, b, controls.data());
    segment += LoadInt32(segment, 0);
  }
}

}  // namespace

bool StoredPatternPaint(const ArtHandle* sources, const unsigned char* stored, FxColor* color) {
  const int32_t number = LoadInt32(stored, kPatternSourceOffset);
  // Only numbers from 1 to kPatternSources - 1 whose source was built count. A false result leaves
  // the caller's paint flag off.
  if (number < 1 || number >= kPatternSources || sources[number] == nullptr) return false;
  PatternHandle pattern = nullptr;
  if (sAIPattern->NewPattern(&pattern) != kNoErr || sAIPattern->SetPatternArt(pattern, sources[number]) != kNoErr) {
    return false;
  }
  color->pattern = pattern;
  return true;
}

void SetStoredBlendStyle(ArtHandle art, const unsigned char* e) {
  // The blend fields are read from fixed element offsets 8 to 20; the opacity is stored as 16.16
  // fixed.
  sAIBlendStyle->SetBlendingMode(art, LoadInt32(e, 8));
  sAIBlendStyle->SetOpacity(art, FixedToReal(LoadInt32(e, 12)));
  sAIBlendStyle->SetIsolated(art, LoadInt16(e, 16) != 0);
  sAIBlendStyle->SetKnockout(art, LoadInt16(e, 18));
  sAIBlendStyle->SetAlphaIsShape(art, LoadInt16(e, 20) != 0);
}

void BuildPathElement(RebuildState& s, const unsigned char* e, std::size_t) {
  int16_t order;
  ArtHandle relative;
  s.Placement(false, &order, &relative);
  ArtHandle path = nullptr;
  if (const int32_t code = sAIArt->NewArt(kPathArt, order, relative, &path)) {
    s.Fail(code);
    return;
  }
  SetStoredBlendStyle(path, e);
  ApplyStringTags(path);

  const unsigned char* stored = e + kPathStyleOffset;
  PathStyle style;
  RealPoint point;
  ReadStoredPathStyle(&style, &point, stored);
  bool gradientFill = false;
  RealMatrix wanted = kIdentity;
  if (style.fillPaint && style.fill.color.kind == kGradientColor) {
    style.fill.color.gradient = BuildGradient(e + kPathGradientOffset);
    // If the gradient cannot be built the fill is turned off, and the matrix path below is
    // skipped.
    style.fillPaint = style.fill.color.gradient != nullptr;
    gradientFill = style.fillPaint;
    wanted = ReadStoredMatrix(stored + kFillColor + kColorMatrix);
    // With an explicit point, the gradient's origin is that point plus the placement. Otherwise
    // the stored translation is moved by the placement, less the soft origin's h and plus its v.
    if (point.h != kNoPlacementPoint) {
      wanted.tx = point.h + s.placeX;
      wanted.ty = point.v + s.placeY;
    } else {
      wanted.tx += s.placeX - s.softOrigin.h;
      wanted.ty += s.placeY + s.softOrigin.v;
    }
  } else if (style.fillPaint && style.fill.color.kind == kPatternColor) {
    style.fillPaint = StoredPatternPaint(s.patterns, stored + kFillColor, &style.fill.color);
  }
  // A gradient stroke is replaced by a gray colour with an identity matrix, and its paint flag is
  // kept.
  if (style.strokePaint && style.stroke.color.kind == kGradientColor) {
    style.stroke.color = FxColor{};
    style.stroke.color.kind = kGrayColor;
    style.stroke.color.matrix = kIdentity;
  } else if (style.strokePaint && style.stroke.color.kind == kPatternColor) {
    style.strokePaint = StoredPatternPaint(s.patterns, stored + kStrokeColor, &style.stroke.color);
  }
  const int32_t code = gradientFill ? SetGradientStyle(path, style, wanted) : sAIPathStyle->SetPathStyle(path, &style);
  if (code != kNoErr) {
    s.Fail(code);
    return;
  }

  const int16_t count = LoadInt16(e, kPathSegmentCount);
  std::vector<PathSegment> segments(static_cast<std::size_t>(count));
  for (int16_t k = 0; k < count; ++k) {
    PathSegment& segment = segments[static_cast<std::size_t>(k)];
    ReadStoredSegment(&segment, e + kPathSegments + static_cast<std::size_t>(k) * kStoredSegmentSize);
    // Inside a pattern source the points keep their stored coordinates.
    if (s.pattern == 0) {
      segment.p = Offset(s, segment.p);
      segment.in = Offset(s, segment.in);
      segment.out = Offset(s, segment.out);
    }
  }
  // A count of 0 skips setting segments; the result of SetPathClosed is not checked.
  if (count > 0) s.status = sAIPath->SetPathSegments(path, 0, count, segments.data());
  sAIPath->SetPathClosed(path, LoadInt16(e, kPathClosed) != 0);
}

void BuildRasterElement(RebuildState& s, const unsigned char* e, std::size_t size) {
  RasterRecord record;
  ReadStoredRasterRecord(&record, e + kRasterRecordOffset);
  // The tile count rounds up. For example, a width of 70 pixels gives (70 + 31) / 32 = 3 tiles
  // across.
  const int64_t across = record.right > record.left ? (record.right - record.left + kTileSide - 1) / kTileSide : 0;
  const int64_t down = record.bottom > record.top ? (record.bottom - record.top + kTileSide - 1) / kTileSide : 0;
  // The tiles that cover the pixel bounds must all be held.
  if (static_cast<int64_t>(kRasterTiles) + across * down * static_cast<int64_t>(kTileBytes) > static_cast<int64_t>(size)) {
    s.status = -1;
    return;
  }
  int16_t order;
  ArtHandle relative;
  s.Placement(false, &order, &relative);
  ArtHandle raster = nullptr;
  if ((s.status = sAIArt->NewArt(kRasterArt, order, relative, &raster)) != kNoErr) return;
  RealMatrix matrix = ReadStoredMatrix(e + kRasterMatrix);
  const RealRect box = ReadStoredRect(e + kRasterBox);
  if (s.pattern == 0) {
    matrix.tx += s.placeX;
    matrix.ty += s.placeY;
  }
  if ((s.status = sAIRaster->SetRasterInfo(raster, &record)) != kNoErr ||
      (s.status = sAIRaster->SetRasterMatrix(raster, &matrix)) != kNoErr ||
      (s.status = sAIRaster->SetRasterBoundingBox(raster, &box)) != kNoErr) {
    // An image without its record or place shows nothing that could be used.
    sAIArt->DisposeArt(raster);
    return;
  }
  SetStoredBlendStyle(raster, e);

  std::vector<unsigned char> buffer(kTileBytes);
  RasterTile tile{};
  tile.data = buffer.data();
  // The one tile descriptor and its 4096-byte buffer are reused for every slice.
  tile.bounds = {0, 0, kTileSide, kTileSide, 0, 31};
  tile.rowBytes = 4 * kTileSide;
  tile.colBytes = 4;
  tile.planeBytes = 0;
  for (int16_t c = 0; c < 32; ++c) tile.channelInterleave[c] = c;
  const unsigned char* next = e + kRasterTiles;
  for (int64_t row = 0; row < down; ++row) {
    for (int64_t column = 0; column < across; ++column) {
      const int32_t top = record.top + static_cast<int32_t>(row) * kTileSide;
      const int32_t left = record.left + static_cast<int32_t>(column) * kTileSide;
      const RasterSlice slice = {top, left, top + kTileSide, left + kTileSide, 0, 31};
      // Tiles are read in row order from consecutive 4096-byte blocks. The first failing
      // SetRasterTile ends the raster with its status and keeps the art.
      std::memcpy(buffer.data(), next, kTileBytes);
      next += kTileBytes;
      if ((s.status = sAIRaster->SetRasterTile(raster, &slice, &tile, &tile.bounds)) != kNoErr) return;
    }
  }
}

void BuildMeshElement(RebuildState& s, const unsigned char* e, std::size_t size) {
  const int32_t kind = LoadInt32(e, kMeshKind);
  const int64_t across = LoadInt32(e, kMeshI), down = LoadInt32(e, kMeshJ);
  // The node count is computed in 64 bits. For example, 3 and 2 give 4 * 3 = 12 nodes, which must
  // all fit in size.
  if (across < 0 || down < 0 || !MeshNodesFit(e, size, (across + 1) * (down + 1), false)) {
    s.status = -1;
    return;
  }
  int16_t order;
  ArtHandle relative;
  s.Placement(false, &order, &relative);
  ArtHandle mesh = nullptr;
  if ((s.status = sAIArt->NewArt(kMeshArt, order, relative, &mesh)) != kNoErr) return;
  SetStoredBlendStyle(mesh, e);
  const RealRect none = {0, 0, 0, 0};
  const int32_t i = static_cast<int32_t>(across), j = static_cast<int32_t>(down);
  if (kind == kCartesianMesh) {
    s.status = sAIMesh->InitCartesian(mesh, i, j, &none);
  } else if (kind == kPolarMesh) {
    s.status = sAIMesh->InitPolar(mesh, i, j, &none);
  } else {
    // An unknown mesh kind stops the whole walk, not just this element.
    s.status = -1;
    s.stop = true;
    return;
  }
  if (s.status != kNoErr) return;
  std::size_t at = kMeshNodes;
  for (int32_t row = 0; row <= i; ++row) {
    bool skipRow = false;
    for (int32_t column = 0; column <= j; ++column) {
      const unsigned char* node = e + at;
      // at moves past each node by its stored size before GetNode, so skipped nodes still advance
      // the read position.
      at += static_cast<std::size_t>(LoadInt32(node, 0));
      MeshVertex vertex{};
      // Once GetNode fails, the rest of that row is skipped; the next row tries again.
      if (skipRow || sAIMesh->GetNode(mesh, row, column, &vertex) != kNoErr) {
        skipRow = true;
        continue;
      }
      SetMeshNode(s, vertex, node);
    }
  }
}
