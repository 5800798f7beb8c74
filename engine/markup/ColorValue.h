// Colour texts of markup attributes: "#RRGGBB", "#CCMMYYKK", "#(r,g,b)" or "#(c,m,y,k)" in
// percent, or a colour name.
#pragma once

#include <cstdint>

#include "engine/markup/ColourSpec.h"

struct NamedColor {
  uint32_t rgb;      // 0xRRGGBB
  const char* name;  // at most 15 characters
};

inline constexpr int kNamedColorCount = 81;
extern const NamedColor NamedColorTable[kNamedColorCount];

// A byte 0..255 and a percentage as ColourSpec values.
uint16_t ScaleColourByte(int byte);
uint16_t ScaleColourPercent(double percent);

// Writes the colour the text names, else the default: defaultKind with the four bytes of
// defaultColour (0xKKRRGGBB order: value 0 from the high byte).
void ParseColorValue(const char* text, ColourSpec* out, int16_t defaultKind, uint32_t defaultColour);
