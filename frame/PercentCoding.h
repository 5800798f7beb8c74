// The coding of string values on the field and batch-fill channels: every byte of 0x80 or
// more, and the percent sign, travels as "%" and two lower-case hexadecimal digits.
#pragma once

#include <string>
#include <string_view>

std::string PercentEncodeText(std::string_view text);
// A "%" takes the two bytes after it: the first gives the high nibble (a byte that is no hex
// digit gives the base 0x3F), the second is ORed in when it is a hex digit. A "%" with fewer
// than two bytes after it ends the text.
std::string PercentDecodeText(std::string_view text);

// In place: text must hold three times its length and a NUL.
void PercentEncode(char* text);
void PercentDecode(char* text);
