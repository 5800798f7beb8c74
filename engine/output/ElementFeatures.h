// The character features of a laid-out character element, shared by the text run output and the
// combined characters and ruby drawn over it.
#pragma once

#include <cstdint>

#include "engine/layout/LayoutElements.h"

// The HtmlStyleRow a character is styled by: B 0, STRONG 1, I 2 (one-byte characters only, a
// multi-byte one gets none), H1 to H6 4 to 9, TT 3; -1 for none.
int OutputStyleClass(int16_t flags, const char* character);

// The element's CharStyleRecord with the element's own features put in: the class or FACE font,
// the size from its size code (SUP and SUB shifted and halved), its scales, the tracking of its
// tume kind and its colour as the fill.
CharStyleRecord ElementCharStyle(const LayoutElement& e);

// Tume pairing of e with the next character n, whose widths the caller gives: a tume_left half as
// wide as e closes up behind e (e becomes tume_right), a tume_center one makes a pair of quarters.
void PairTume(LayoutElement& e, LayoutElement& n, double widthE, double widthN);

// Forgets the fonts found for the style classes (the next frame's output searches again).
void ForgetClassFonts();
