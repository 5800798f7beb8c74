/*
 * Turns colour texts of markup attributes into ColourSpec values. ParseColorValue first writes the
 * default colour. It then tries, in order, '#' with hex digits, '#(' with a percent list, and a
 * colour name from NamedColorTable. A text that matches none of these, or a percent list that is
 * incomplete, keeps the default. Bytes are scaled to 0..65535 by ScaleColourByte and percentages
 * by ScaleColourPercent, so every form yields values on the same scale.
 */
#include "engine/markup/ColorValue.h"

#include <cmath>
#include <cstring>

#include "engine/markup/MarkupText.h"
#include "engine/markup/ParenList.h"
#include "engine/requests/EngineGlobals.h"
#include "engine/requests/MultiByteString.h"
#include "engine/requests/NumberFormat.h"

const NamedColor NamedColorTable[kNamedColorCount] = {
    {0x000000, "BLACK"},
    {0xFF0000, "RED"},
    {0x00FF00, "LIME"},
    {0x0000FF, "BLUE"},
    {0xFFFF00, "YELLOW"},
    {0x00FFFF, "AQUA"},
    {0x00FFFF, "CYAN"},
    {0xFF00FF, "FUCHSIA"},
    {0xFF00FF, "MAGENTA"},
    {0xFFFFFF, "WHITE"},
    {0x008000, "GREEN"},
    {0x800080, "PURPLE"},
    {0x800000, "MAROON"},
    {0x000080, "NAVY"},
    {0x808000, "OLIVE"},
    {0x008080, "TEAL"},
    {0x808080, "GRAY"},
    {0xC0C0C0, "SILVER"},
    {0x696969, "DIMGRAY"},
    {0x708090, "SLATEGRAY"},
    {0xA9A9A9, "DARKGRAY"},
    {0xDCDCDC, "GAINSBORO"},
    {0x191970, "MIDNIGHTBLUE"},
    {0x6A5ACD, "SLATEBLUE"},
    {0x0000CD, "MEDIUMBLUE"},
    {0x4169E1, "ROYALBLUE"},
    {0x1E90FF, "DODGERBLUE"},
    {0x87CEEB, "SKYBLUE"},
    {0x4682B4, "STEELBLUE"},
    {0xADD8E6, "LIGHTBLUE"},
    {0xAFEEEE, "PALETURQUOISE"},
    {0x40E0D0, "TURQUOISE"},
    {0xE0FFFF, "LIGHTCYAN"},
    {0x7FFFD4, "AQUAMARINE"},
    {0x006400, "DARKGREEN"},
    {0x2E8B57, "SEAGREEN"},
    {0x90EE90, "LIGHTGREEN"},
    {0x7FFF00, "CHARTREUSE"},
    {0xADFF2F, "GREENYELLOW"},
    {0x32CD32, "LIMEGREEN"},
    {0x9ACD32, "YELLOWGREEN"},
    {0x6B8E23, "OLIVEDRAB"},
    {0xBCB76B, "DARKKHAKI"},
    {0xEEE8AA, "PALEGOLDENROD"},
    {0xFFFFE0, "LIGHTYELLOW"},
    {0xFFD700, "GOLD"},
    {0xDAA520, "GOLDENROD"},
    {0xB8860B, "DARKGOLDENROD"},
    {0xBC8F8F, "ROSYBROWN"},
    {0xCD5C5C, "INDIANRED"},
    {0x8B4513, "SADDLEBROWN"},
    {0xA0522D, "SIENNA"},
    {0xCD853F, "PERU"},
    {0xDEB887, "BURLYWOOD"},
    {0xF5F5DC, "BEIGE"},
    {0xF5DEB3, "WHEAT"},
    {0xF4A460, "SANDYBROWN"},
    {0xD2B48C, "TAN"},
    {0xD2691E, "CHOCOLATE"},
    {0xB22222, "FIREBRICK"},
    {0xA52A2A, "BROWN"},
    {0xFA8072, "SALMON"},
    {0xFFA500, "ORANGE"},
    {0xFF7F50, "CORAL"},
    {0xFF6347, "TOMATO"},
    {0xFF69B4, "HOTPINK"},
    {0xFFC0CB, "PINK"},
    {0xFF1493, "DEEPPINK"},
    {0xDB7093, "PALEVIOLETRED"},
    {0xEE82EE, "VIOLET"},
    {0xDDA0DD, "PLUM"},
    {0xDA70D6, "ORCHILD"},
    {0x9400D3, "DARKVIOLET"},
    {0x8A2BE2, "BLUEVIOLET"},
    {0x9370DB, "MEDIUMPURPLE"},
    {0xD8BFD8, "THISTLE"},
    {0xE6E6FA, "LAVENDER"},
    {0xFFE4E1, "MISTYROSE"},
    {0xFFFFF0, "IVORY"},
    {0xFFFACD, "LEMONCHIFFON"},
    {0xFFE4B5, "MOCCASIN"},
};

namespace {

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The digit pair at index i, never reading past the end of the text (a short value such as
// "#F00" leaves the missing pairs 0).
uint16_t HexPairAt(const char* text, size_t length, size_t i) {
  // Missing characters stay zero terminators. The mask keeps the parsed value inside 0..255.
  char pair[3] = {0, 0, 0};
  if (i < length) pair[0] = text[i];
  if (i + 1 < length) pair[1] = text[i + 1];
  return ScaleColourByte(ParseHexValue(pair) & 0xFF);
}

}  // namespace

uint16_t ScaleColourByte(int byte) {
  if (byte < 0) byte = 0;
  if (byte > 255) byte = 255;
  // Multiplying by 257 maps 0 to 0 and 255 exactly to 65535. For example, 0x80 becomes 32896.
  return static_cast<uint16_t>(byte * 257);
}

uint16_t ScaleColourPercent(double percent) {
  // For example, 50% gives 32768 after rounding, and 100% gives 65535.5, which is held at 65535.
  double v = percent / 100.0 * 65535.0 + 0.5;
  // Out-of-range percentages are held at the ends of the scale instead of wrapping.
  if (!(v >= 0.0)) return 0;
  if (v >= 65535.0) return 65535;
  return static_cast<uint16_t>(v);
}

void ParseColorValue(const char* text, ColourSpec* out, int16_t defaultKind, uint32_t defaultColour) {
  out->kind = defaultKind;
  // The default is unpacked from the high byte down. For example, 0x00FF8000 gives 0, 65535, 32896
  // and 0.
  for (int i = 0; i < 4; ++i) out->value[i] = ScaleColourByte((defaultColour >> (24 - 8 * i)) & 0xFF);
  if (!text) return;

  // The "#(" form is left to the percent list below.
  if (text[0] == '#' && text[1] != '(') {
    size_t length = std::strlen(text);
    // A hex digit at index 7 means there are eight digits, so the value is CMYK. For example,
    // "#00FF0000" is CMYK while "#FF0000" is RGB.
    if (length > 7 && IsHexDigit(text[7])) {
      out->kind = kColourCmyk;
      for (int i = 0; i < 4; ++i) out->value[i] = HexPairAt(text, length, 1 + 2 * i);
    } else {
      out->kind = kColourRgb;
      for (int i = 0; i < 3; ++i) out->value[i + 1] = HexPairAt(text, length, 1 + 2 * i);
    }
    return;
  }

  if (text[0] == '#') {
    char items[kParenListItems][kParenItemSize];
    // Skips "#(".
    int n = SplitParenList(text + 2, items);
    // Needs at least count items, each of them non-empty.
    auto filled = [&](int count) {
      if (n < count) return false;
      for (int i = 0; i < count; ++i) {
        if (!items[i][0]) return false;
      }
      return true;
    };
    // Four filled items take CMYK before RGB is tried. For example, "#(10,20,,30)" fills neither
    // form and keeps the default.
    if (filled(4)) {
      out->kind = kColourCmyk;
      for (int i = 0; i < 4; ++i) out->value[i] = ScaleColourPercent(ParseDecimalReal(items[i]));
    } else if (filled(3)) {
      out->kind = kColourRgb;
      out->value[0] = 0;
      for (int i = 0; i < 3; ++i) out->value[i + 1] = ScaleColourPercent(ParseDecimalReal(items[i]));
    }
    return;
  }

  const int charset = MarkupCharset();
  // The first matching row in table order wins.
  for (const NamedColor& row : NamedColorTable) {
    if (CompareCharsN(text, row.name, 31, 1, charset) == 0) {
      out->kind = kColourRgb;
      out->value[0] = 0;
      // The 0xRRGGBB value of the row is split into its three bytes.
      out->value[1] = ScaleColourByte((row.rgb >> 16) & 0xFF);
      out->value[2] = ScaleColourByte((row.rgb >> 8) & 0xFF);
      out->value[3] = ScaleColourByte(row.rgb & 0xFF);
      return;
    }
  }
}
