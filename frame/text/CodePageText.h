// Whole-text conversion between the double-byte code pages and UTF-8, through UTF-16 with the
// platform's code-page converter. A result that does not fit the destination leaves it empty.
#pragma once

// 1 for a Shift-JIS lead byte (0x81-0x9F, 0xE0-0xFC), else 0.
int IsShiftJisLeadByte(unsigned char byte);

// destinationSize counts bytes including the terminator: the converted text must be shorter
// than it, else the destination becomes the empty text. Returns the bytes of the result.
// Characters that Shift-JIS lacks become "?".
int ShiftJisToUtf8(const char* source, char* destination, int destinationSize);
int Utf8ToShiftJis(const char* source, char* destination, int destinationSize);
// Code page 949 to UTF-8.
int KoreanToUtf8(const char* source, char* destination, int destinationSize);
