#include "engine/artdb/ShiftJisText.h"

#include "engine/requests/Charset.h"

int32_t AppendUtf16(TextUnit* destination, const TextUnit* source) {
  int32_t length = 0;
  while (destination[length] != 0) ++length;
  for (const TextUnit* p = source; *p != 0; ++p) destination[length++] = *p;
  destination[length] = 0;
  return length;
}

void AppendShiftJisAsUtf16(TextUnit* destination, const char* text) {
  AppendUtf16(destination, ShiftJisToUnits(text).data());
}

// The engine's own insertion in its Shift-JIS charset does exactly this conversion.
int32_t InsertShiftJisText(TextRangeRef range, const char* text) { return InsertTextInCharset(range, text, 0); }
