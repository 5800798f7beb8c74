#pragma once

#include <cstdint>

#include "sdk/suites/DocTypes.h"

inline constexpr char kTransformArtSuiteName[] = "AI Transform Art Suite";
inline constexpr int32_t kTransformArtSuiteVersions[] = {2, 3};

enum TransformFlags : int32_t {
  kTransformObjects = 1,        // geometry; on text the anchor or path, and the frame matrix
  kTransformFillGradients = 2,
  kTransformFillPatterns = 4,
  kTransformStrokePatterns = 8,
  kScaleLines = 16,             // stroke widths and dashes times the line scale
  kTransformLinkedMasks = 32,
  kTransformChildren = 64,
};

typedef struct TransformArtSuite {
  int32_t (*TransformArt)(ArtHandle art, const RealMatrix* matrix, Real lineScale, int32_t flags);
} TransformArtSuite;
