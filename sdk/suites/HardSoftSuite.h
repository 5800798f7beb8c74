#pragma once

#include <cstdint>

#include "sdk/suites/DocTypes.h"

inline constexpr char kHardSoftSuiteName[] = "AI Hard Soft Suite";
inline constexpr int32_t kHardSoftSuiteVersions[] = {4, 5, 6};

// Page and artboard coordinates coincide in the stand-in: every operation copies.
typedef struct HardSoftSuite {
  int32_t (*HardenPoint)(const RealPoint* in, RealPoint* out);
  int32_t (*SoftenPoint)(const RealPoint* in, RealPoint* out);
  int32_t (*HardenMatrix)(const RealMatrix* in, RealMatrix* out);
  int32_t (*SoftenMatrix)(const RealMatrix* in, RealMatrix* out);
} HardSoftSuite;
