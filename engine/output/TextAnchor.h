// Where a laid-out character's point text is anchored: on the baseline inside its line height.
#pragma once

#include "sdk/suites/DocTypes.h"

// The layout point (X, Y - ((H - linespacing) * f + linespacing / 2)), f being 0.85 in
// horizontal and 0.5 in vertical writing; not yet converted to the document.
RealPoint TextAnchor(double x, double y, double lineHeight);
