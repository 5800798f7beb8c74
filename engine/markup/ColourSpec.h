// A colour of the markup: kind 1 RGB (values 1 to 3), kind 2 CMYK (values 0 to 3), each value
// scaled by 1/65535. The all-zero value (kind 0) means no colour was given.
#pragma once

#include <cstdint>

struct ColourSpec {
  int16_t kind;
  uint16_t value[4];
};
static_assert(sizeof(ColourSpec) == 10, "a ColourSpec is five 16-bit words");

inline constexpr int16_t kColourNone = 0;
inline constexpr int16_t kColourRgb = 1;
inline constexpr int16_t kColourCmyk = 2;

inline bool SameColour(const ColourSpec& a, const ColourSpec& b) {
  return a.kind == b.kind && a.value[0] == b.value[0] && a.value[1] == b.value[1] &&
         a.value[2] == b.value[2] && a.value[3] == b.value[3];
}
