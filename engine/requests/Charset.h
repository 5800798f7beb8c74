// The engine text charset: every engine string is NUL-terminated bytes in Shift-JIS
// (charset 0) or UTF-8 (charset 1 or 2). Routines take the charset explicitly; the engine
// passes the value of its state block.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/text/CodePageText.h"
#include "frame/text/UnicodeText.h"
#include "sdk/text/TextTypes.h"

inline bool IsUtf8Charset(int charset) { return charset == 1 || charset == 2; }

// Bytes that follow a character's first byte: charset 0, 1 for a Shift-JIS lead byte;
// charset 1 or 2, the UTF-8 trail count; any other charset, 0.
int TrailByteCount(unsigned char byte, int charset);

// Bytes of the character at p (1 + its trail bytes), never counting past the terminator;
// 0 at the terminator.
int CharacterLength(const char* p, int charset);

// The text of a text-engine range in the charset: at most maxUnits units (charset 1 or 2, then
// converted to UTF-8) or maxUnits bytes (charset 0, the platform bytes), cut to destinationSize
// bytes including the terminator. The range is released. Returns the host's code.
int32_t GetTextInCharset(TextRangeRef range, int maxUnits, char* destination, int destinationSize,
                         int charset);

// A Shift-JIS text as UTF-16 (through UTF-8) in a zero-filled buffer of 3 x (length + 1) units.
std::vector<uint16_t> ShiftJisToUnits(const char* text);

// Inserts a text in the charset after the range, which is then released. Returns the host's code.
int32_t InsertTextInCharset(TextRangeRef range, const char* text, int charset);

// A PDF text string in UTF-16BE ("\376\377" then each value, high byte first, escaped) from a
// Shift-JIS text; two-byte characters go through the JIS X 0208 table. Cut to destinationSize
// bytes including the terminator, never inside an escape. Returns the length written.
int ToPdfTextString(const char* text, char* destination, int destinationSize);
