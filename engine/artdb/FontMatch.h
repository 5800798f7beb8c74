// Choosing a host font for a stored text run, and the name hash by which stored runs name their
// kinsoku and mojikumi sets.
#pragma once

#include <cstdint>

// The sum of u[i] x (63 - i) over the name's UTF-16 units up to the first 0 and at most 63 of
// them, in its low 15 bits.
int32_t SetNameHash(const char16_t* name);

// The host font for a stored run's font: fontName is the run's length-prefixed Shift-JIS name (a
// length byte and 255 bytes) followed by its three int16 font information codes. The passes stop
// at the first that finds a font: the same name (the last such); a font name that the stored name
// begins with (the last); family and style parts (split at the first hyphen) each a prefix of the
// other (the last; once more with the stored style cut after its second hyphen); the first font
// with the same codes and the same Gothic/Mincho class; the first with the same codes. Fonts with
// empty names take part in no name pass. The font's index in the host's list, or -1.
int32_t MatchFont(const unsigned char* fontName);
