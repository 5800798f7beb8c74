// UTF-8 and UTF-16 conversion of NUL-terminated texts, shared by every plug-in.
// Both converters take the capacity of their destination and never write past it.
#pragma once

#include <cstddef>
#include <cstdint>

// Bytes that follow a UTF-8 lead byte: 0 for 0x00-0xBF, 1 for 0xC0-0xDF, 2 for 0xE0-0xEF,
// 3 for 0xF0-0xF7, 4 for 0xF8-0xFB, 5 for 0xFC-0xFF.
int Utf8TrailCount(unsigned char byte);

// Converts UTF-8 to UTF-16. capacity counts units including the terminator. Conversion stops
// before a character whose units and the terminator would not fit, and at a sequence cut short
// by the end of the text. Sequences of five or six bytes and values above U+10FFFF give U+FFFD;
// trail bytes are taken whole without checking their form. Returns the units written, without
// the terminator; a null source or a capacity below 1 gives 0.
int Utf8ToUtf16(const char* source, char16_t* destination, int capacity);
int Utf8ToUtf16(const char* source, uint16_t* destination, int capacity);

// Converts UTF-16 to UTF-8. destinationSize counts bytes including the terminator. Conversion
// ends at a high surrogate not followed by a low one, at a lone low surrogate, and before a
// character that would not fit; what came before is kept. Returns the bytes written, without
// the terminator.
int Utf16ToUtf8(const char16_t* source, char* destination, int destinationSize);
int Utf16ToUtf8(const uint16_t* source, char* destination, int destinationSize);
