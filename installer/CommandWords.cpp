// Show words and registry numbers.

#include "installer/CommandWords.h"

#include <windows.h>

#include "installer/SetupState.h"

namespace cairnset {
namespace {

// Hex digits of either case give 0 to 15; any other byte, the ending NUL too, gives 99, which is
// no digit of any base, so the digit loop stops there.
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

}  // namespace

int ShowCommandOfWord(const char* word) {
  static const struct {
    const char* word;
    int show;
  } kWords[] = {
      {"HIDE", SW_HIDE},   {"MINIMIZE", SW_MINIMIZE},           {"RESTORE", SW_RESTORE},
      {"SHOW", SW_SHOW},   {"SHOWMAXIMIZED", SW_SHOWMAXIMIZED}, {"SHOWMINIMIZED", SW_SHOWMINIMIZED},
      {"SHOWNA", SW_SHOWNA}, {"SHOWNOACTIVATE", SW_SHOWNOACTIVATE},
  };
  if (word != nullptr)
    for (const auto& w : kWords)
      if (EqualsIgnoringCase(word, w.word)) return w.show;
  return SW_SHOWNORMAL;
}

uint32_t ParseRegistryNumber(const char* text) {
  if (text == nullptr) return 0;
  while (*text == ' ' || *text == '\t') ++text;
  int base = 10;
  // Hex needs a hex digit after "0x": "0x1F" reads 31, but "0xG" falls to octal and reads only its
  // 0. A lone leading 0 picks octal and is itself read as a digit, so "017" gives 15.
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && DigitValue(text[2]) < 16) {
    base = 16;
    text += 2;
  } else if (text[0] == '0') {
    base = 8;
  }
  uint32_t value = 0;
  for (; DigitValue(*text) < base; ++text) value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(DigitValue(*text));
  return value;
}

}  // namespace cairnset
