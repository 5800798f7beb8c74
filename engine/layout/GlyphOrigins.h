// Glyph positions read back from the host's laid-out text: the engine places combined
// characters and ruby over characters the host has already set.
#pragma once

#include <cstdint>

#include "sdk/Types.h"
#include "sdk/suites/DocTypes.h"

// The origin, in hard co-ordinates, of the glyph of the character at charIndex (UTF-16 units
// counted over the frame's glyph runs in line order). Both co-ordinates are the largest double
// when the character's run is empty or begins with a control character, or no run holds it.
void GetGlyphOriginAt(ArtHandle textFrame, int32_t charIndex, RealPoint* point);
// The origin of the last glyph of the last printable run; the largest double when there is none.
void GetLastGlyphOrigin(ArtHandle textFrame, RealPoint* point);
// The character index just past the last printable run; -1 when there is none.
int32_t GetPrintableCharCount(ArtHandle textFrame);
