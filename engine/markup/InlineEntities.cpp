#include "engine/markup/InlineEntities.h"

#include <windows.h>

#include <cstring>

#include "engine/markup/MarkupText.h"

namespace {

struct NamedEntity {
  const char* lower;
  const char* upper;
  char ch;
};

const NamedEntity kEntities[] = {{"quot", "QUOT", '"'}, {"amp", "AMP", '&'}, {"lt", "LT", '<'},
                                 {"gt", "GT", '>'},     {"hat", "HAT", '^'}, {"nbsp", "NBSP", ' '}};

}  // namespace

std::string EncodeCodePoint(unsigned long cp) {
  std::string out;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
    return out;
  }
  // A list entry holds at most three bytes, so the characters beyond the basic plane stay out.
  if (cp > 0xFFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return out;
  int charset = MarkupCharset();
  if (charset == 1 || charset == 2) {
    if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    }
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (charset == 0) {
    WCHAR unit = static_cast<WCHAR>(cp);
    char bytes[4] = {};
    BOOL used_default = FALSE;
    int n = WideCharToMultiByte(932, 0, &unit, 1, bytes, sizeof bytes, nullptr, &used_default);
    if (n > 0 && n <= 2 && !used_default) out.assign(bytes, static_cast<size_t>(n));
  }
  return out;
}

bool DecodeInlineEntity(const std::string& name, std::string& out) {
  out.clear();
  if (name.empty()) return false;
  for (const NamedEntity& e : kEntities) {
    if (name == e.lower || name == e.upper) {
      out.push_back(e.ch);
      return true;
    }
  }
  if (name[0] != '#' || name.size() < 2) return false;
  unsigned long value = 0;
  for (size_t i = 1; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return false;
    value = value * 10 + static_cast<unsigned long>(name[i] - '0');
  }
  if (value == 0) return false;
  // A value beyond ASCII is a character, never a lone byte: a lone lead byte would swallow the
  // character after it.
  out = EncodeCodePoint(value);
  return true;
}
