// The two steps of the compose run that the layout side provides, called through one table so
// that the run can be driven and watched on its own.
#pragma once

#include <cstdint>

#include "sdk/Types.h"

struct ComposeSeam {
  // Prepares one frame; the frame that took its place, the frame itself, or null (skip it).
  ArtHandle (*MergeFrameText)(ArtHandle art, int16_t firstRule, int16_t ruleCount);
  // Lays a prepared frame out into art; the middle argument carries nothing. Always 0.
  int32_t (*ComposeFrame)(ArtHandle art, int32_t unused, int16_t rotation);
};

// The table the run calls through; tests replace its members and put the defaults back with
// ResetComposeSeam().
ComposeSeam& ComposeCalls();
void ResetComposeSeam();
