// Bounds of a path from its segments, curves sampled at 64 steps (the radar template's centre).
#pragma once

#include <cstdint>

#include "sdk/suites/DocTypes.h"

// Widens bounds {left, top, right, bottom} by the segment from anchor to next; a curved segment
// by its points at t = 0, 1/64, ..., 1.
void ExtendBoundsBySegment(RealPoint anchor, RealPoint out, RealPoint in, RealPoint next, RealRect& bounds);

// The host's result; a path without segments gives empty bounds.
int32_t GetPathSegmentBounds(ArtHandle path, RealRect& bounds);
