// Combined characters (KUMIMOJI and the enclosures) and ruby readings of a laid-out character,
// each drawn from the sub-run list as one new point text just above the point text holding the
// base. Both scale the sub-run elements they draw in place; the text run state is left alone.
#pragma once

#include <cstdint>

#include "sdk/Types.h"
#include "sdk/suites/DocTypes.h"

// The group's characters scaled into the base's box (boxWidth x boxHeight), always horizontal;
// origin is the base glyph origin in document co-ordinates and ends as the point text's anchor.
void DrawCombinedChars(ArtHandle pointText, int16_t first, int16_t count, int16_t kind, double boxWidth,
                       double boxHeight, RealPoint* origin);

// The reading at half size over the base, spread by ideographic spaces when spacing is above 1.
void DrawRubyText(ArtHandle pointText, int16_t first, int16_t count, double spacing, double offset,
                  double baseWidth, double baseHeight, RealPoint* origin);
