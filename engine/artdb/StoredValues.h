// Conversions between the values of stored records (16.16 fixed, stored colour kinds, stored path
// styles, segments, raster records) and the host's values. Stored structures are byte arrays in
// native order (after the read); they are read and written by offset.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/suites/GradientSuite.h"
#include "sdk/suites/PathStyleSuite.h"
#include "sdk/suites/PathSuite.h"
#include "sdk/suites/RasterSuite.h"

// Colour kinds as records store them.
enum StoredColorKind : int16_t {
  kStoredGray = 0,
  kStoredFourColor = 1,
  kStoredPattern = 2,
  kStoredCustom = 3,
  kStoredGradient = 4,
  kStoredThreeColor = 5,
  kStoredNone = 6,
};

// The host's colour kind for a stored kind; kNoColor for kinds the records do not use.
int32_t HostColorKind(int16_t stored);
// The stored kind of a host colour kind; kStoredNone for none.
int16_t StoredKindOf(int32_t hostKind);

// The gradient placement point that a stored colour leaves unset reads as this in both
// co-ordinates.
inline constexpr Real kNoPlacementPoint = 1.7976931348623157e308;
// What a writer stores for an unset placement point.
inline constexpr int32_t kStoredNoPoint = static_cast<int32_t>(0x80000000u);

// Offsets inside a stored colour.
inline constexpr std::size_t kColorKindOffset = 0;
inline constexpr std::size_t kPatternSourceOffset = 4;

// The 16.16 fixed value at offset.
Real ReadStoredFixed(const unsigned char* stored, std::size_t offset);
RealPoint ReadStoredPoint(const unsigned char* stored);
RealRect ReadStoredRect(const unsigned char* stored);
RealMatrix ReadStoredMatrix(const unsigned char* stored);
// A pattern colour carries its matrix only (its source number is read by the caller); a
// gradient colour its origin, angle, length and matrix, and placementPoint (may be null) its
// placement point.
void ReadStoredColor(FxColor* color, RealPoint* placementPoint, const unsigned char* stored);
void ReadStoredGradientStop(GradientStop* stop, const unsigned char* stored);
// The dash count is kept within 0 .. 6.
void ReadStoredPathStyle(PathStyle* style, RealPoint* placementPoint, const unsigned char* stored);
void ReadStoredSegment(PathSegment* segment, const unsigned char* stored);
void ReadStoredRasterRecord(RasterRecord* record, const unsigned char* stored);
void InitRasterRecord(RasterRecord* record);

void WriteStoredPoint(unsigned char* stored, const RealPoint& point);
void WriteStoredRect(unsigned char* stored, const RealRect& rect);
void WriteStoredMatrix(unsigned char* stored, const RealMatrix& matrix);
// A custom colour is written as its process colour at its tint; placementPoint null writes the
// unset point.
void WriteStoredColor(unsigned char* stored, const FxColor& color, const RealPoint* placementPoint);
void WriteStoredGradientStop(unsigned char* stored, const GradientStop& stop);
void WriteStoredPathStyle(unsigned char* stored, const PathStyle& style, const RealPoint* placementPoint);
void WriteStoredSegment(unsigned char* stored, const PathSegment& segment);
void WriteStoredRasterRecord(unsigned char* stored, const RasterRecord& record);
