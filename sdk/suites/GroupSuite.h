/*
 * Declares the group suite, a table of host functions that read or set a group art's clipped flag.
 */
#pragma once

#include <cstdint>

#include "sdk/suites/DocTypes.h"

inline constexpr char kGroupSuiteName[] = "AI Group Suite";
inline constexpr int32_t kGroupSuiteVersions[] = {5};

typedef struct GroupSuite {
  /* The flag is written through the pointer; the returned int32_t is the error code. */
  int32_t (*GetGroupClipped)(ArtHandle group, uint8_t* clipped);
  int32_t (*SetGroupClipped)(ArtHandle group, uint8_t clipped);
} GroupSuite;
