// Copying Shift-JIS names into the fixed fields of the art database without splitting a character.
#pragma once

#include <cstddef>
#include <cstring>

#include "engine/requests/Charset.h"

// Copies the whole characters of the first length bytes of source that fit in size - 1 bytes,
// and a NUL. Returns the bytes copied.
inline std::size_t CopyWholeCharacters(const char* source, std::size_t length, char* destination,
                                       std::size_t size) {
  std::size_t used = 0;
  while (used < length && source[used] != '\0') {
    const std::size_t step = IsShiftJisLeadByte(static_cast<unsigned char>(source[used])) && used + 1 < length &&
                                     source[used + 1] != '\0'
                                 ? 2
                                 : 1;
    if (used + step > size - 1) break;
    used += step;
  }
  std::memcpy(destination, source, used);
  destination[used] = '\0';
  return used;
}
