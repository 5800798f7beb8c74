// Patterns: a document's table of tiles that pattern paints refer to by handle.
#pragma once

#include <cstdint>

#include "sdk/suites/DocTypes.h"

inline constexpr char kPatternSuiteName[] = "AI Pattern Suite";
inline constexpr int32_t kPatternSuiteVersions[] = {10};

typedef struct PatternSuite {
  // A new, empty pattern of the current document.
  int32_t (*NewPattern)(PatternHandle* pattern);
  // The pattern keeps a copy of the art (outside the tree); the art itself is left as it is.
  int32_t (*SetPatternArt)(PatternHandle pattern, ArtHandle art);
  // The pattern's own copy; null while it has none.
  int32_t (*GetPatternArt)(PatternHandle pattern, ArtHandle* art);
  // Names as platform bytes; a new pattern has none. By name: the first so named, or
  // kMissingErr.
  int32_t (*SetPatternName)(PatternHandle pattern, const char* name);
  int32_t (*GetPatternByName)(const char* name, PatternHandle* pattern);
} PatternSuite;
