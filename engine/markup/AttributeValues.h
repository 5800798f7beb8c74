// Readers of attribute values shared by both tag parsers: keywords, lengths with units, lists
// of four lengths, and the attribute getter that resolves "^" references inside a value.
#pragma once

#include <cstdint>
#include <string>

// GetMarkupAttribute's value buffer: at most 2047 bytes and a zero byte.
inline constexpr size_t kMarkupValueSize = 2048;

// TRUE 1, FALSE 0, LEFT 0, CENTER 1, RIGHT 2, TOP 3, MIDDLE 4, BOTTOM 5, the list styles 1 to
// 12, DISK 1, CIRCLE 2, SQUARE 3, NOWRAP 1; anything else as a decimal integer.
int32_t ParseKeywordValue(const char* text);

// The reference token that begins at the circumflex p: "^$5", "^$C2", "^[name]" or a run of
// name characters, at most 31 bytes. "^" alone when no token follows.
std::string ReferenceTokenAt(const char* p);

// Rewrites a value with every "^" reference replaced by its value (slices not applied); a
// circumflex that begins no token stays. The result is cut at 2047 bytes.
std::string ExpandAttributeReferences(const char* raw);

// The attribute's value with references resolved (upper-cased when asked) into value
// (kMarkupValueSize bytes); non-zero when the attribute exists with a non-empty value.
int GetMarkupAttribute(const char* tagText, const char* name, char* value, bool upperCase);

// A length in points (MM, INCH). With unit: a percentage gives the number and *unit 1, else
// *unit 0. Without: a percentage gives the negated number, and the request's unit factors apply.
double ParseMeasure(const char* text, int16_t* unit = nullptr);

// Non-zero and four lengths (read with a unit) when text is "(a,b,c,d)"; else 0, nothing written.
int ParseMeasureList(const char* text, double out[4], int16_t* unit);
