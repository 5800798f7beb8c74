// The reading of a SOUND tag spread over its base characters as ruby.
#pragma once

#include <cstdint>

// Attaches reading (engine charset) to the first run of multi-byte text elements among the count
// elements from first on.
void SpreadRubyElements(int16_t first, int16_t count, const char* reading);
