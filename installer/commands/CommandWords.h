#pragma once
// Words and numbers of the program, registry and attribute commands.

#include <cstdint>
#include <string>
#include <vector>

namespace cairnset {

// The show value of a WINEXEC or WINEXECSYNC show word (case ignored): HIDE, MINIMIZE,
// RESTORE, SHOW, SHOWMAXIMIZED, SHOWMINIMIZED, SHOWNA, SHOWNOACTIVATE; every other word 1
// (normal).
int ShowCommandOfWord(const char* word);

// A REGSETVALDW number: unsigned, its base taken from its prefix (0x hexadecimal, 0 octal,
// else decimal); reading stops at the first character that is no digit of the base; values
// beyond 32 bits keep their low 32 bits.
uint32_t ParseRegistryNumber(const char* text);

// The file attributes of SETATTRIBUTE's words: each of ARCHIVE, NORMAL, HIDDEN, READONLY,
// SYSTEM and TEMPORARY that stands anywhere in the text (case ignored) adds its attribute.
// unknown, when given, receives the words of the text, as written, that hold none of them (a
// word runs between characters other than letters, digits and "_"); they set nothing.
uint32_t AttributesOfWords(const char* words, std::vector<std::string>* unknown = nullptr);

}  // namespace cairnset
