#pragma once

#include <cstdint>

#include "sdk/suites/DocTypes.h"

inline constexpr char kPathSuiteName[] = "AI Path Suite";
inline constexpr int32_t kPathSuiteVersions[] = {10, 12};

// An anchor point with its incoming and outgoing control points.
typedef struct PathSegment {
  RealPoint p, in, out;
  uint8_t corner;
} PathSegment;

typedef struct PathSuite {
  int32_t (*GetPathSegmentCount)(ArtHandle path, int16_t* count);
  // Grows with copies of the last segment, or cuts.
  int32_t (*SetPathSegmentCount)(ArtHandle path, int16_t count);
  // 'PARM' when the range lies outside the path.
  int32_t (*GetPathSegments)(ArtHandle path, int16_t first, int16_t count, PathSegment* segments);
  // Writes segments first .. first + count - 1, growing the path when they pass its end.
  int32_t (*SetPathSegments)(ArtHandle path, int16_t first, int16_t count, const PathSegment* segments);
  int32_t (*GetPathClosed)(ArtHandle path, uint8_t* closed);
  int32_t (*SetPathClosed)(ArtHandle path, uint8_t closed);
  int32_t (*GetPathGuide)(ArtHandle path, uint8_t* guide);
  int32_t (*SetPathGuide)(ArtHandle path, uint8_t guide);
} PathSuite;
