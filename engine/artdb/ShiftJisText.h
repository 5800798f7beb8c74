// Shift-JIS text into the host's text engine, through the engine's charset conversions.
#pragma once

#include <cstdint>

#include "sdk/text/TextTypes.h"

// Appends a NUL-terminated UTF-16 string to another; the new length in units.
int32_t AppendUtf16(TextUnit* destination, const TextUnit* source);

// Appends Shift-JIS text, converted to UTF-16, to a NUL-terminated UTF-16 destination that has
// room for 3 x (length + 1) bytes more.
void AppendShiftJisAsUtf16(TextUnit* destination, const char* text);

// Inserts NUL-terminated Shift-JIS text after the range, which is then released. The host's code.
int32_t InsertShiftJisText(TextRangeRef range, const char* text);
