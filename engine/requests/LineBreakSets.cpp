#include "engine/requests/LineBreakSets.h"

#include <windows.h>

#include <cstring>
#include <initializer_list>

namespace {

// Converts text between code pages in place, keeping at most size - 1 bytes; empty on failure.
void Recode(char* text, std::size_t size, UINT from, UINT to) {
  WCHAR wide[512];
  const int units = MultiByteToWideChar(from, 0, text, -1, wide, 512);
  char out[1024];
  const int bytes = units > 0 ? WideCharToMultiByte(to, 0, wide, -1, out, sizeof out, nullptr, nullptr) : 0;
  if (bytes <= 0) {
    text[0] = '\0';
    return;
  }
  std::size_t n = std::strlen(out);
  if (n > size - 1) n = size - 1;
  std::memcpy(text, out, n);
  text[n] = '\0';
}

}  // namespace

void ConvertLineBreakSets(EngineGlobals& g, int16_t previous, int16_t next) {
  UINT from = 0, to = 0;
  if (previous == 0 && next != 0) {
    from = 932;
    to = CP_UTF8;
  } else if (previous != 0 && next == 0) {
    from = CP_UTF8;
    to = 932;
  } else {
    return;
  }
  for (char* set : {g.burasagari, g.oikomi, g.tume_left, g.tume_right, g.tume_center})
    Recode(set, sizeof g.burasagari, from, to);
}
