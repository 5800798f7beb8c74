// Layout points, measured from the composed frame's top left with y growing down the lines,
// turned into document co-ordinates.
#pragma once

#include "sdk/suites/DocTypes.h"

// Converts in place through the frame bounds the composition stored; in vertical writing the
// layout's axes are turned a quarter to the right.
void ToDocumentPoint(RealPoint* point);

// The same, for callers that build host points.
RealPoint DocumentPointOf(double x, double y);
