// Rebuilding a stored text element: point text, text in a path or text on a path, its runs set as
// local paragraph and character features and inserted run by run.
#pragma once

#include <cstdint>

#include "sdk/suites/DocTypes.h"

// The new text frame placed by paintOrder and prep, moved to the target point (orba_place_x and
// orba_place_y) plus the alignment offsets; null when the frame cannot be made. element is an
// unpacked text element that ElementFits accepted; patternSources the rebuild's 1,024 sources.
ArtHandle BuildTextElement(const unsigned char* element, ArtHandle prep, int16_t paintOrder, double xOffset,
                           double yOffset, const ArtHandle* patternSources);
