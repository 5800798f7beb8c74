// A finished centred or right-aligned run made again as a point text anchored and justified that
// way, so that later edits in the host keep the alignment.
#pragma once

#include <cstdint>

#include "sdk/suites/DocTypes.h"

// Makes the new point text just below pointText, at anchor (document co-ordinates), with every
// character's text and features and the justification of alignment (1 centre, 2 right, others as
// they are), then disposes pointText. Null, with pointText left alone, when it can't be made.
ArtHandle RebuildPointTextAligned(ArtHandle pointText, int16_t alignment, RealPoint anchor);
