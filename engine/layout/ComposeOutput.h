// The output loop of a composed frame: every element handed to the drawing calls of the output
// seam in list order, the open point-text run finished between kinds and at the end.
#pragma once

#include "sdk/Types.h"

// group: the result group; frame: the source text frame (for the body's background), which
// stays after the composition when frameKept.
void DrawComposedElements(ArtHandle group, ArtHandle frame, bool frameKept);
