// Gradients: a document's table of colour ramps that gradient paints refer to by handle.
#pragma once

#include <cstdint>

#include "sdk/suites/DocTypes.h"

inline constexpr char kGradientSuiteName[] = "AI Gradient Suite";
inline constexpr int32_t kGradientSuiteVersions[] = {9};

enum GradientType : int16_t { kLinearGradient = 0, kRadialGradient = 1 };

// A colour of the ramp: rampPoint and midPoint in percent (0 .. 100), opacity 0 .. 1.
typedef struct GradientStop {
  Real midPoint;
  Real rampPoint;
  FxColor color;
  Real opacity;
} GradientStop;

typedef struct GradientSuite {
  // A new linear gradient of the current document with two stops, white at 0 and black at 100.
  int32_t (*NewGradient)(GradientHandle* gradient);
  int32_t (*GetGradientType)(GradientHandle gradient, int16_t* type);
  int32_t (*SetGradientType)(GradientHandle gradient, int16_t type);
  int32_t (*GetGradientStopCount)(GradientHandle gradient, int16_t* count);
  // Stops keep the order they were given in; 'PARM' outside 0 .. count - 1.
  int32_t (*GetNthGradientStop)(GradientHandle gradient, int16_t n, GradientStop* stop);
  int32_t (*SetNthGradientStop)(GradientHandle gradient, int16_t n, const GradientStop* stop);
  // Inserts before stop n (n = count appends); at most kMaxGradientStops stops.
  int32_t (*InsertGradientStop)(GradientHandle gradient, int16_t n, const GradientStop* stop);
} GradientSuite;

inline constexpr int16_t kMaxGradientStops = 32;
