// Art styles. The stand-in keeps no art styles: every art is painted by its own path style.
#pragma once

#include <cstdint>

#include "sdk/suites/DocTypes.h"

inline constexpr char kArtStyleSuiteName[] = "AI Art Style Suite";
inline constexpr int32_t kArtStyleSuiteVersions[] = {8};

typedef struct ArtStyleOpaque* ArtStyleHandle;

typedef struct ArtStyleSuite {
  // The art style of an art: 'MISS' (no art carries one).
  int32_t (*GetArtStyle)(ArtHandle art, ArtStyleHandle* style);
} ArtStyleSuite;
