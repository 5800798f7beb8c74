#pragma once

#include <cstdint>

inline constexpr char kMatchingArtSuiteName[] = "AI Matching Art Suite";
inline constexpr int32_t kMatchingArtSuiteVersions[] = {6, 7};

typedef struct MatchingArtSuite {
  // Clears the selected attribute of every art of the current document.
  int32_t (*DeselectAll)(void);
} MatchingArtSuite;
