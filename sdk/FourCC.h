#pragma once
// Four-character codes: the first character goes into the highest byte, so 'pdfp' is 0x70646670.
#include <cstdint>

constexpr int32_t FourCC(char a, char b, char c, char d) {
  return static_cast<int32_t>((static_cast<uint32_t>(static_cast<unsigned char>(a)) << 24) |
                              (static_cast<uint32_t>(static_cast<unsigned char>(b)) << 16) |
                              (static_cast<uint32_t>(static_cast<unsigned char>(c)) << 8) |
                              static_cast<uint32_t>(static_cast<unsigned char>(d)));
}

// From a four-character literal: FourCC("pdfp").
constexpr int32_t FourCC(const char (&s)[5]) { return FourCC(s[0], s[1], s[2], s[3]); }
