/*
 * Re-encodes the five line-break sets when the charset switches between Shift-JIS (0) and UTF-8
 * (any other value). Each set is first copied to a terminated buffer, because the conversion
 * writes back into the same field.
 */
#include "engine/requests/LineBreakSets.h"

#include <cstring>
#include <initializer_list>

#include "frame/text/CodePageText.h"

void ConvertLineBreakSets(EngineGlobals& g, int16_t previous, int16_t next) {
  int (*convert)(const char*, char*, int) = nullptr;
  if (previous == 0 && next != 0) convert = ShiftJisToUtf8;
  else if (previous != 0 && next == 0) convert = Utf8ToShiftJis;
  else return;  // between the two UTF-8 values nothing changes

  for (char* set : {g.burasagari, g.oikomi, g.tume_left, g.tume_right, g.tume_center}) {
    char source[sizeof g.burasagari];
    std::memcpy(source, set, sizeof source);
    source[sizeof source - 1] = '\0';
    convert(source, set, sizeof g.burasagari);
  }
}
