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
// Horizontal advance in ems of the character (bytes in the engine charset) in that font;
// 0 when it cannot be measured.
double InlineGlyphAdvance(FontKey font, const char* ch);
