// Show words, registry numbers and attribute words.

#include "installer/commands/CommandWords.h"

#include <windows.h>

#include <string_view>

#include "installer/SetupState.h"
#include "installer/TextReading.h"

namespace cairnset {
namespace {

// 99 stands for any other byte, NUL included, and lies above every base used, so it ends the digit
// loop.
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

constexpr struct {
  const char* word;
  uint32_t attribute;
} kAttributeWords[] = {{"ARCHIVE", FILE_ATTRIBUTE_ARCHIVE}, {"NORMAL", FILE_ATTRIBUTE_NORMAL},
                       {"HIDDEN", FILE_ATTRIBUTE_HIDDEN},   {"READONLY", FILE_ATTRIBUTE_READONLY},
                       {"SYSTEM", FILE_ATTRIBUTE_SYSTEM},   {"TEMPORARY", FILE_ATTRIBUTE_TEMPORARY}};

// Only the bytes a-z change; every other byte stays as it is.
std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
  return upper;
}

// This is a substring search: "NOTHIDDEN" also sets FILE_ATTRIBUTE_HIDDEN, and "HIDDEN SYSTEM"
// sets both attributes.
uint32_t AttributesIn(const std::string& upper) {
  uint32_t set = 0;
  for (const auto& w : kAttributeWords)
    if (upper.find(w.word) != std::string::npos) set |= w.attribute;
  return set;
}

// Bytes from 0x80 up count as word bytes, so a double-byte character stays inside its word.
bool IsWordByte(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c >= 0x80;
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
  // A null word, or one that matches no entry, gives SW_SHOWNORMAL.
  if (word != nullptr)
    for (const auto& w : kWords)
      if (IsWord(word, w.word)) return w.show;
  return SW_SHOWNORMAL;
}

uint32_t ParseRegistryNumber(const char* text) {
  if (text == nullptr) return 0;
  while (*text == ' ' || *text == '\t') ++text;
  int base = 10;
  // "0x" counts only when a hexadecimal digit follows it. "0x" alone reads as octal "0" and stops
  // at "x", giving 0.
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && DigitValue(text[2]) < 16) {
    base = 16;
    text += 2;
  } else if (text[0] == '0') {
    base = 8;
  }
  uint32_t value = 0;
  // Unsigned arithmetic wraps and keeps the low 32 bits. "010" gives 8, and "09" stops at "9",
  // giving 0.
  for (; DigitValue(*text) < base; ++text) value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(DigitValue(*text));
  return value;
}

uint32_t AttributesOfWords(const char* words, std::vector<std::string>* unknown) {
  const std::string text = words != nullptr ? words : "";
  if (unknown != nullptr) {
    unknown->clear();
    // Bytes that are no word bytes are passed over one at a time, and a word ends at the first
    // such byte.
    for (std::size_t i = 0; i < text.size();) {
      std::size_t end = i;
      while (end < text.size() && IsWordByte(static_cast<unsigned char>(text[end])))
        end += IsLeadByte(static_cast<unsigned char>(text[end]), Reading::kScript) && end + 1 < text.size() ? 2 : 1;
      const std::string word = text.substr(i, end - i);
      // Each word is checked on its own, as written, while the result below searches the whole
      // text.
      if (!word.empty() && AttributesIn(Upper(word)) == 0) unknown->push_back(word);
      i = end == i ? i + 1 : end;
    }
  }
  return AttributesIn(Upper(text));
}

}  // namespace cairnset
