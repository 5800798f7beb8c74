// The five line-break character sets follow the engine text charset.
#pragma once

#include <cstdint>

#include "engine/requests/EngineGlobals.h"

// Converts burasagari, oikomi, tume_left, tume_right and tume_center in place after charset
// changed from previous to next: Shift-JIS to UTF-8 when previous was 0, UTF-8 to Shift-JIS when
// next is 0, nothing between 1 and 2. Each keeps at most 255 bytes; a failed conversion leaves
// the set empty.
void ConvertLineBreakSets(EngineGlobals& g, int16_t previous, int16_t next);
