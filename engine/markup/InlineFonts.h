// The host font list as the inline side reads it: walked by index from 0, names compared by
// prefix, and one glyph measured for the TT width.
#pragma once

#include <cstddef>

#include "sdk/suites/DocTypes.h"

int InlineFontCount();
// Null when the host has no font at that index.
FontKey InlineFontKeyAt(int index);
// The font's name (second = false) or second name; empty when the host answers none.
bool InlineFontName(int index, bool second, char* out, size_t size);
// The FACE value of FONT and ASCIIFONT: 1 + the index of the first host font whose name, or else
// second name, begins with the value (ASCII case folded); 0 when none does or the value is empty.
int FindFontFace(const char* value);
// The size code of a FONT SIZE value: "+n" or "-n" a step within 1..6 with its sign, any other
// value 101..107 (SIZE 1 to 7); 0 for a null value.
int FontSizeCode(const char* value);
// Horizontal advance in ems of the character (bytes in the engine charset) in that font;
// 0 when it cannot be measured.
double InlineGlyphAdvance(FontKey font, const char* ch);
