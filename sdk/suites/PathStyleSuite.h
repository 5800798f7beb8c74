#pragma once

#include <cstdint>

#include "sdk/suites/DocTypes.h"

inline constexpr char kPathStyleSuiteName[] = "AI Path Style Suite";
inline constexpr int32_t kPathStyleSuiteVersions[] = {12, 14};

enum LineCap : int32_t { kButtCap = 0, kRoundCap = 1, kProjectingCap = 2 };
enum LineJoin : int32_t { kMiterJoin = 0, kRoundJoin = 1, kBevelJoin = 2 };

inline constexpr int kMaxDashComponents = 6;

typedef struct DashStyle {
  int16_t length;  // 0 .. kMaxDashComponents; 0 is solid
  Real offset;
  Real array[kMaxDashComponents];
} DashStyle;

typedef struct FillStyle {
  FxColor color;
  uint8_t overprint;
} FillStyle;

typedef struct StrokeStyle {
  FxColor color;
  uint8_t overprint;
  Real width;
  DashStyle dash;
  int32_t cap;   // LineCap
  int32_t join;  // LineJoin
  Real miterLimit;
} StrokeStyle;

typedef struct PathStyle {
  uint8_t fillPaint;
  uint8_t strokePaint;
  FillStyle fill;
  StrokeStyle stroke;
  uint8_t evenodd;
  uint8_t clip;      // the path clips the rest of its clipping group
  uint8_t lockClip;  // the clip may not be released
  Real resolution;   // flatness of the path's output
} PathStyle;

typedef struct PathStyleSuite {
  // Paths, compound paths and the path objects of area and path text.
  int32_t (*GetPathStyle)(ArtHandle art, PathStyle* style);
  int32_t (*SetPathStyle)(ArtHandle art, const PathStyle* style);
} PathStyleSuite;
