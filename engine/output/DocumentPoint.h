// Layout points (y growing upward from the frame's top-left) to document coordinates.
#pragma once

#include "sdk/suites/DocTypes.h"

// point[0] is x, point[1] y; converted in place from the frame being composed (frame_bounds) and
// the writing direction.
void ToDocumentPoint(double point[2]);

// The same, for callers that build host points.
RealPoint DocumentPointOf(double x, double y);
