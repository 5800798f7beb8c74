// Transparency of an art: blending mode, opacity, isolation, knockout and alpha-is-shape.
#pragma once

#include <cstdint>

#include "sdk/suites/DocTypes.h"

inline constexpr char kBlendStyleSuiteName[] = "AI Blend Style Suite";
inline constexpr int32_t kBlendStyleSuiteVersions[] = {5};

// Blending modes 0 normal .. 15 luminosity.
inline constexpr int32_t kNormalBlendingMode = 0;
inline constexpr int32_t kLastBlendingMode = 15;

enum KnockoutState : int32_t { kKnockoutOff = 0, kKnockoutOn = 1, kKnockoutInherit = 2 };

typedef struct BlendStyleSuite {
  int32_t (*GetBlendingMode)(ArtHandle art, int32_t* mode);
  // 'PARM' for a mode outside 0 .. kLastBlendingMode.
  int32_t (*SetBlendingMode)(ArtHandle art, int32_t mode);
  int32_t (*GetOpacity)(ArtHandle art, Real* opacity);
  // Clamped to 0 .. 1.
  int32_t (*SetOpacity)(ArtHandle art, Real opacity);
  int32_t (*GetIsolated)(ArtHandle art, uint8_t* isolated);
  int32_t (*SetIsolated)(ArtHandle art, uint8_t isolated);
  int32_t (*GetKnockout)(ArtHandle art, int32_t* knockout);
  // 'PARM' outside KnockoutState.
  int32_t (*SetKnockout)(ArtHandle art, int32_t knockout);
  int32_t (*GetAlphaIsShape)(ArtHandle art, uint8_t* alphaIsShape);
  int32_t (*SetAlphaIsShape)(ArtHandle art, uint8_t alphaIsShape);
} BlendStyleSuite;
