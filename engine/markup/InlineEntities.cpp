#include "engine/markup/InlineEntities.h"

#include <cstring>

#include "engine/markup/MarkupText.h"
#include "frame/text/CodePageText.h"
#include "frame/text/UnicodeText.h"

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
  char16_t unit[2] = {static_cast<char16_t>(cp), 0};
  char utf8[8] = {};
  Utf16ToUtf8(unit, utf8, sizeof utf8);
  int charset = MarkupCharset();
  if (charset == 1 || charset == 2) {
    out = utf8;
  } else if (charset == 0) {
    // The converter writes "?" for what Shift-JIS lacks: such a character gives nothing.
    char sjis[8] = {};
    if (Utf8ToShiftJis(utf8, sjis, sizeof sjis) > 0 && std::strcmp(sjis, "?") != 0) out = sjis;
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
