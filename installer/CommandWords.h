#pragma once
// Words and numbers of the program and registry commands.

#include <cstdint>

namespace cairnset {

// The show value of a WINEXEC or WINEXECSYNC show word (case ignored): HIDE, MINIMIZE,
// RESTORE, SHOW, SHOWMAXIMIZED, SHOWMINIMIZED, SHOWNA, SHOWNOACTIVATE; every other word 1
// (normal).
int ShowCommandOfWord(const char* word);

// A REGSETVALDW number: unsigned, its base taken from its prefix (0x hexadecimal, 0 octal,
// else decimal); reading stops at the first character that is no digit of the base; values
// beyond 32 bits keep their low 32 bits.
uint32_t ParseRegistryNumber(const char* text);

}  // namespace cairnset
