// Numbers of the engine: decimal and hexadecimal parsing, Roman and kanji numerals in the engine
// charset, 16.16 fixed-point values.
#pragma once

#include <cstddef>
#include <cstdint>

// Blanks, an optional sign, decimal digits up to the first other character; 0 without digits.
// The value is accumulated in 32 bits and wraps modulo 2^32 ("4294967295" gives -1), as the
// stored values have always read.
int32_t ParseInt(const char* text);

// At most 8 hexadecimal digits, other characters skipped; sign-extended from 8 bits (1 or 2
// digits), 16 bits (3 or 4) or 32 bits (5 to 8). "FF" gives -1, "0FF" 255.
int32_t ParseHexValue(const char* text);

// Upper-case Roman numeral of 1 to 9999 (thousands as that many M); other values give the empty
// text. Writes at most destinationSize bytes including the terminator; returns the length.
int ToRoman(int value, char* destination, size_t destinationSize);

// Kanji numeral of value formatted with decimals fraction digits, in the charset. Grouped, the
// integer part is written with the units 十 百 千 and the group units 万 to 正 (10^40); beyond
// that no group unit is written. Characters other than digits and the point (a sign) are copied.
// Writes at most 255 bytes and a terminator, and never more than destinationSize bytes in all.
// Returns the length.
int FormatKanjiNumber(double value, int decimals, int grouped, char* destination, size_t destinationSize,
                      int charset);

// In place: the first 84 bytes of a text of digits and points become kanji digits and ・; other
// bytes are kept. The text is a buffer of capacity bytes. Returns the new length.
int FormatKanjiDigits(char* text, size_t capacity, int charset);

// 16.16 fixed point.
float FixedToReal(int32_t fixed);
// x × 65536 truncated toward zero; values beyond 32 bits saturate, NaN gives 0.
int32_t RealToFixed(float x);
// a + b wrapping in 32 bits.
int32_t FixedAdd(int32_t a, int32_t b);

float FloatAbs(float x);
double DoubleAbs(double x);
