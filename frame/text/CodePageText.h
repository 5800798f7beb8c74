// Whole-text conversion between the double-byte code pages and UTF-8, through UTF-16 with the
// platform's code-page converter. A result that does not fit the destination leaves it empty.
#pragma once

#include <cstddef>
#include <string>

// 1 for a Shift-JIS lead byte (0x81-0x9F, 0xE0-0xFC), else 0. Inline: text scanners call it
// for every byte.
inline int IsShiftJisLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC) ? 1 : 0;
}

// destinationSize counts bytes including the terminator: the converted text must be shorter
// than it, else the destination becomes the empty text. Returns the bytes of the result.
// Characters that Shift-JIS lacks become "?".
int ShiftJisToUtf8(const char* source, char* destination, int destinationSize);
int Utf8ToShiftJis(const char* source, char* destination, int destinationSize);
// Code page 949 to UTF-8.
int KoreanToUtf8(const char* source, char* destination, int destinationSize);

// Appends the UTF-8 form of `length` bytes of Shift-JIS text to target; a NUL byte is converted
// like any other and the length is not bound to int. False when the converter fails; target may
// then hold part of the text.
bool AppendShiftJisAsUtf8(const char* source, std::size_t length, std::string& target);
