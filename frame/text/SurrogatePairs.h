// Surrogate pairs of UTF-16 text: a character outside the 16-bit range takes two units, which a
// copy made a character at a time must keep together.
#pragma once

#include <cstddef>
#include <cstdint>

inline bool IsHighSurrogate(uint16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
inline bool IsLowSurrogate(uint16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Units of the character that starts at units[at] among count: 2 for a whole pair, else 1.
inline int CharacterUnits(const uint16_t* units, std::size_t at, std::size_t count) {
  return at + 1 < count && IsHighSurrogate(units[at]) && IsLowSurrogate(units[at + 1]) ? 2 : 1;
}
