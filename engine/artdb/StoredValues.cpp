/*
 * Converts between stored records, which are byte arrays read and written by fixed offsets, and
 * the host's colour, path style, segment, matrix and raster structures. Every number in a record
 * is a 16.16 fixed value held in an int32. The readers build host values and fill host defaults
 * first; the writers zero the stored block first and then fill it. Colour kinds go through one
 * shared table in both directions. A path style nests a fill colour and a stroke colour, and only
 * the fill colour carries the optional gradient placement point.
 */
#include "engine/artdb/StoredValues.h"

#include <algorithm>
#include <cstring>

#include "engine/artdb/RecordLayout.h"
#include "engine/requests/NumberFormat.h"
#include "frame/Suites.h"

namespace {

// One pairing of a stored colour kind with a host kind. Both lookups scan kKinds in order and
// return the first row that matches.
struct KindRow {
  int16_t stored;
  int32_t host;
};

// The one table between stored colour kinds and the host's.
constexpr KindRow kKinds[] = {
    {kStoredGray, kGrayColor},         {kStoredFourColor, kFourColor}, {kStoredPattern, kPatternColor},
    {kStoredCustom, kCustomColor},     {kStoredGradient, kGradientColor},
    {kStoredThreeColor, kThreeColor},  {kStoredNone, kNoColor},
};

// Narrows to float before the 16.16 conversion, so large doubles lose precision before they are
// stored.
void PutFixed(unsigned char* p, std::size_t offset, Real v) { StoreInt32(p, offset, RealToFixed(static_cast<float>(v))); }

// The matrix a colour keeps when its stored kind has no matrix, instead of the all-zero matrix
// that memset would leave.
constexpr RealMatrix kIdentity = {1, 0, 0, 1, 0, 0};

}  // namespace

// A stored kind outside the table, for example 7, maps to kNoColor.
int32_t HostColorKind(int16_t stored) {
  for (const KindRow& row : kKinds) {
    if (row.stored == stored) return row.host;
  }
  return kNoColor;
}

// A host kind outside the table maps to kStoredNone, so such a colour is written as no colour.
int16_t StoredKindOf(int32_t hostKind) {
  for (const KindRow& row : kKinds) {
    if (row.host == hostKind) return row.stored;
  }
  return kStoredNone;
}

// A stored word of 0x00018000 reads as 1.5.
Real ReadStoredFixed(const unsigned char* s, std::size_t offset) { return FixedToReal(LoadInt32(s, offset)); }

// h is at offset 0 and v at offset 4, the same layout WriteStoredPoint uses.
RealPoint ReadStoredPoint(const unsigned char* s) { return {ReadStoredFixed(s, 0), ReadStoredFixed(s, 4)}; }

// The four fields are stored as left, top, right, bottom, in the same order WriteStoredRect writes
// them.
RealRect ReadStoredRect(const unsigned char* s) { return {ReadStoredFixed(s, 0), ReadStoredFixed(s, 4), ReadStoredFixed(s, 8), ReadStoredFixed(s, 12)}; }

// Six consecutive fixed values in the order a, b, c, d, tx, ty, matching WriteStoredMatrix.
RealMatrix ReadStoredMatrix(const unsigned char* s) {
  return {ReadStoredFixed(s, 0), ReadStoredFixed(s, 4), ReadStoredFixed(s, 8), ReadStoredFixed(s, 12), ReadStoredFixed(s, 16), ReadStoredFixed(s, 20)};
}

// Clears the colour and sets the identity matrix before reading. Fields the stored kind does not
// carry are therefore 0, and the matrix stays identity for every kind except pattern and gradient.
void ReadStoredColor(FxColor* color, RealPoint* placementPoint, const unsigned char* s) {
  std::memset(color, 0, sizeof *color);
  color->matrix = kIdentity;
  color->kind = HostColorKind(LoadInt16(s, kColorKindOffset));
  // The placement point is preset to the unset marker, so callers also get the marker for colours
  // that are not gradients.
  if (placementPoint != nullptr) *placementPoint = {kNoPlacementPoint, kNoPlacementPoint};
  // Switches on the stored kind. Custom and none fall to default, which leaves only the mapped
  // kind set and every other field zero.
  switch (LoadInt16(s, kColorKindOffset)) {
    case kStoredGray: color->gray = ReadStoredFixed(s, 4); break;
    case kStoredFourColor:
      color->cyan = ReadStoredFixed(s, 4);
      color->magenta = ReadStoredFixed(s, 8);
      color->yellow = ReadStoredFixed(s, 12);
      color->black = ReadStoredFixed(s, 16);
      break;
    // Offset 4 holds the pattern source number (kPatternSourceOffset), which the caller reads, so
    // the pattern fields begin at 8.
    case kStoredPattern:
      color->shiftDistance = ReadStoredFixed(s, 8);
      color->shiftAngle = ReadStoredFixed(s, 12);
      color->scale = ReadStoredPoint(s + 16);
      color->rotation = ReadStoredFixed(s, 24);
      color->reflect = LoadInt16(s, 28) != 0;
      color->reflectAngle = ReadStoredFixed(s, 32);
      color->shearAngle = ReadStoredFixed(s, 36);
      color->shearAxis = ReadStoredFixed(s, 40);
      color->matrix = ReadStoredMatrix(s + 44);
      break;
    case kStoredGradient: {
      color->gradientOrigin = ReadStoredPoint(s + 8);
      color->gradientAngle = ReadStoredFixed(s, 16);
      color->gradientLength = ReadStoredFixed(s, 20);
      color->matrix = ReadStoredMatrix(s + 24);
      color->highlightAngle = ReadStoredFixed(s, 48);
      color->highlightLength = ReadStoredFixed(s, 52);
      // Both words must differ from kStoredNoPoint. If either one holds the marker, the point
      // stays at kNoPlacementPoint.
      const int32_t h = LoadInt32(s, 56), v = LoadInt32(s, 60);
      if (placementPoint != nullptr && h != kStoredNoPoint && v != kStoredNoPoint) {
        *placementPoint = {FixedToReal(h), FixedToReal(v)};
      }
      break;
    }
    case kStoredThreeColor:
      color->red = ReadStoredFixed(s, 4);
      color->green = ReadStoredFixed(s, 8);
      color->blue = ReadStoredFixed(s, 12);
      break;
    default: break;
  }
}

// The stop's colour starts 8 bytes in. Stored stops have no opacity, so it is always set to 1.
void ReadStoredGradientStop(GradientStop* stop, const unsigned char* s) {
  stop->midPoint = ReadStoredFixed(s, 0);
  stop->rampPoint = ReadStoredFixed(s, 4);
  ReadStoredColor(&stop->color, nullptr, s + 8);
  stop->opacity = 1.0;
}

// Layout: fill and stroke paint flags at 0 and 2, fill colour at 4, fill overprint at 72, stroke
// colour at 76, stroke overprint at 144, width at 148, dash count at 152, dash offset at 156, six
// dash lengths from 160, cap and join at 184 and 186, miter limit at 188, then the clip, lockClip
// and even-odd flags and the resolution. The stroke colour never receives the placement point.
void ReadStoredPathStyle(PathStyle* style, RealPoint* placementPoint, const unsigned char* s) {
  std::memset(style, 0, sizeof *style);
  style->fillPaint = LoadInt16(s, 0) != 0;
  style->strokePaint = LoadInt16(s, 2) != 0;
  ReadStoredColor(&style->fill.color, placementPoint, s + 4);
  style->fill.overprint = LoadInt16(s, 72) != 0;
  ReadStoredColor(&style->stroke.color, nullptr, s + 76);
  style->stroke.overprint = LoadInt16(s, 144) != 0;
  style->stroke.width = ReadStoredFixed(s, 148);
  // Six dash lengths are stored; a larger count would read past them.
  style->stroke.dash.length = static_cast<int16_t>(std::clamp<int>(LoadInt16(s, 152), 0, kMaxDashComponents));
  style->stroke.dash.offset = static_cast<float>(ReadStoredFixed(s, 156));
  // All six dash slots are read whatever the count, so array entries past the count still take
  // their stored values.
  for (int i = 0; i < kMaxDashComponents; ++i) {
    style->stroke.dash.array[i] = static_cast<float>(ReadStoredFixed(s, 160 + 4 * static_cast<std::size_t>(i)));
  }
  style->stroke.cap = LoadInt16(s, 184);
  style->stroke.join = LoadInt16(s, 186);
  style->stroke.miterLimit = ReadStoredFixed(s, 188);
  style->clip = LoadInt16(s, 192) != 0;
  style->lockClip = LoadInt16(s, 194) != 0;
  style->evenodd = LoadInt16(s, 196) != 0;
  style->resolution = ReadStoredFixed(s, 200);
}

void ReadStoredSegment(PathSegment* segment, const unsigned char* s) {
  segment->p = ReadStoredPoint(s);
  segment->in = ReadStoredPoint(s + 8);
  segment->out = ReadStoredPoint(s + 16);
  segment->corner = LoadInt16(s, 24) != 0;
}

// The two colour space fields start at 255, not 0, and keep that value until the stored record
// overwrites them.
void InitRasterRecord(RasterRecord* record) {
  std::memset(record, 0, sizeof *record);
  record->colorSpace = 255;
  record->originalColorSpace = 255;
}

// The 16-bit word at offset 2 is skipped. Bounds are 16-bit values and the byte width is a 32-bit
// value at 12.
void ReadStoredRasterRecord(RasterRecord* record, const unsigned char* s) {
  InitRasterRecord(record);
  record->flags = LoadInt16(s, 0);
  record->left = LoadInt16(s, 4);
  record->top = LoadInt16(s, 6);
  record->right = LoadInt16(s, 8);
  record->bottom = LoadInt16(s, 10);
  record->byteWidth = LoadInt32(s, 12);
  record->colorSpace = LoadInt16(s, 16);
  record->bitsPerPixel = LoadInt16(s, 18);
  record->originalColorSpace = LoadInt16(s, 20);
}

void WriteStoredPoint(unsigned char* s, const RealPoint& p) {
  PutFixed(s, 0, p.h);
  PutFixed(s, 4, p.v);
}

void WriteStoredRect(unsigned char* s, const RealRect& r) {
  PutFixed(s, 0, r.left);
  PutFixed(s, 4, r.top);
  PutFixed(s, 8, r.right);
  PutFixed(s, 12, r.bottom);
}

void WriteStoredMatrix(unsigned char* s, const RealMatrix& m) {
  const Real values[6] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
  for (std::size_t i = 0; i < 6; ++i) PutFixed(s, 4 * i, values[i]);
}

// The stored colour block is cleared first, so unused words read back as zero. This includes the
// pattern source word, which stays 0 until the caller writes it.
void WriteStoredColor(unsigned char* s, const FxColor& color, const RealPoint* placementPoint) {
  std::memset(s, 0, kStoredColorSize);
  FxColor c = color;
  // A custom colour becomes its process colour scaled by t = 1 - tint. Three-colour channels move
  // toward 1: with red 0.2 and tint 0.5, t is 0.5 and red becomes 1 - 0.8 × 0.5 = 0.6. If the
  // suite is absent or the lookup fails, the zero-initialised definition gives four channels of 0.
  if (c.kind == kCustomColor) {
    // The process colour at the tint: 0 is full strength, 1 white.
    CustomColor definition{};
    const bool known = sAICustomColor != nullptr && sAICustomColor->GetCustomColor(c.custom, &definition) == kNoErr;
    const Real t = 1 - c.tint;
    if (known && definition.kind == kCustomThreeColor) {
      c.kind = kThreeColor;
      c.red = 1 - (1 - definition.red) * t;
      c.green = 1 - (1 - definition.green) * t;
      c.blue = 1 - (1 - definition.blue) * t;
    } else {
      c.kind = kFourColor;
      c.cyan = definition.cyan * t;
      c.magenta = definition.magenta * t;
      c.yellow = definition.yellow * t;
      c.black = definition.black * t;
    }
  }
  // The kind is written after the custom conversion, so a custom colour is stored as three-colour
  // or four-colour, never as kStoredCustom.
  StoreInt16(s, kColorKindOffset, StoredKindOf(c.kind));
  switch (c.kind) {
    case kGrayColor: PutFixed(s, 4, c.gray); break;
    case kFourColor:
      PutFixed(s, 4, c.cyan);
      PutFixed(s, 8, c.magenta);
      PutFixed(s, 12, c.yellow);
      PutFixed(s, 16, c.black);
      break;
    case kPatternColor:
      // The source number is the caller's to write.
      PutFixed(s, 8, c.shiftDistance);
      PutFixed(s, 12, c.shiftAngle);
      WriteStoredPoint(s + 16, c.scale);
      PutFixed(s, 24, c.rotation);
      StoreInt16(s, 28, c.reflect);
      PutFixed(s, 32, c.reflectAngle);
      PutFixed(s, 36, c.shearAngle);
      PutFixed(s, 40, c.shearAxis);
      WriteStoredMatrix(s + 44, c.matrix);
      break;
    case kGradientColor:
      WriteStoredPoint(s + 8, c.gradientOrigin);
      PutFixed(s, 16, c.gradientAngle);
      PutFixed(s, 20, c.gradientLength);
      WriteStoredMatrix(s + 24, c.matrix);
      PutFixed(s, 48, c.highlightAngle);
      PutFixed(s, 52, c.highlightLength);
      // A null placement point writes kStoredNoPoint into both words, which ReadStoredColor turns
      // back into kNoPlacementPoint.
      if (placementPoint != nullptr) {
        WriteStoredPoint(s + 56, *placementPoint);
      } else {
        StoreInt32(s, 56, kStoredNoPoint);
        StoreInt32(s, 60, kStoredNoPoint);
      }
      break;
    case kThreeColor:
      PutFixed(s, 4, c.red);
      PutFixed(s, 8, c.green);
      PutFixed(s, 12, c.blue);
      break;
    default: break;
  }
}

// No opacity is stored; ReadStoredGradientStop sets it back to 1.
void WriteStoredGradientStop(unsigned char* s, const GradientStop& stop) {
  PutFixed(s, 0, stop.midPoint);
  PutFixed(s, 4, stop.rampPoint);
  WriteStoredColor(s + 8, stop.color, nullptr);
}

// Uses the same offsets as ReadStoredPathStyle. The dash count is written as given; only the
// reader clamps it.
void WriteStoredPathStyle(unsigned char* s, const PathStyle& style, const RealPoint* placementPoint) {
  std::memset(s, 0, kStoredPathStyleSize);
  StoreInt16(s, 0, style.fillPaint);
  StoreInt16(s, 2, style.strokePaint);
  WriteStoredColor(s + 4, style.fill.color, placementPoint);
  StoreInt16(s, 72, style.fill.overprint);
  WriteStoredColor(s + 76, style.stroke.color, nullptr);
  StoreInt16(s, 144, style.stroke.overprint);
  PutFixed(s, 148, style.stroke.width);
  StoreInt16(s, 152, style.stroke.dash.length);
  PutFixed(s, 156, style.stroke.dash.offset);
  for (int i = 0; i < kMaxDashComponents; ++i) PutFixed(s, 160 + 4 * static_cast<std::size_t>(i), style.stroke.dash.array[i]);
  StoreInt16(s, 184, static_cast<int16_t>(style.stroke.cap));
  StoreInt16(s, 186, static_cast<int16_t>(style.stroke.join));
  PutFixed(s, 188, style.stroke.miterLimit);
  StoreInt16(s, 192, style.clip);
  StoreInt16(s, 194, style.lockClip);
  StoreInt16(s, 196, style.evenodd);
  PutFixed(s, 200, style.resolution);
}

// 24 bytes of three points (p, in, out), followed by the corner flag at 24.
void WriteStoredSegment(unsigned char* s, const PathSegment& segment) {
  std::memset(s, 0, kStoredSegmentSize);
  WriteStoredPoint(s, segment.p);
  WriteStoredPoint(s + 8, segment.in);
  WriteStoredPoint(s + 16, segment.out);
  StoreInt16(s, 24, segment.corner);
}

// The stored raster record is 24 bytes. The words at 2 and 22 stay zero.
void WriteStoredRasterRecord(unsigned char* s, const RasterRecord& r) {
  std::memset(s, 0, 24);
  StoreInt16(s, 0, r.flags);
  StoreInt16(s, 4, static_cast<int16_t>(r.left));
  StoreInt16(s, 6, static_cast<int16_t>(r.top));
  StoreInt16(s, 8, static_cast<int16_t>(r.right));
  StoreInt16(s, 10, static_cast<int16_t>(r.bottom));
  StoreInt32(s, 12, r.byteWidth);
  StoreInt16(s, 16, r.colorSpace);
  StoreInt16(s, 18, r.bitsPerPixel);
  StoreInt16(s, 20, r.originalColorSpace);
}
