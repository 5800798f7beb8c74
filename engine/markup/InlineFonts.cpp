/*
 * Wraps the host font suite for the inline side. Fonts are addressed by index from 0, and their
 * UTF-8 names are converted to the engine charset before comparison. A glyph advance is measured
 * from a single engine-charset character turned into a UTF-16 code unit. Tag values are turned
 * into a FACE index, 1-based with 0 meaning none, and into a signed or offset SIZE code. Every
 * host call that fails yields 0, null or false.
 */
#include "engine/markup/InlineFonts.h"

#include <cstring>

#include "engine/markup/AttributeValues.h"
#include "engine/markup/MarkupText.h"
#include "engine/requests/MultiByteString.h"
#include "frame/Suites.h"
#include "frame/text/CodePageText.h"
#include "frame/text/UnicodeText.h"

namespace {

// The host names fonts in UTF-8; Shift-JIS engine text compares against the converted name.
bool ToEngineCharset(const char* utf8, char* out, size_t size) {
  // A Shift-JIS conversion that writes nothing fails. Other charsets are cut by whole characters
  // to fit size - 1 bytes plus the terminator.
  if (MarkupCharset() == 0) return Utf8ToShiftJis(utf8, out, static_cast<int>(size)) > 0;
  std::string cut = CutText(utf8, size - 1, MarkupCharset());
  std::memcpy(out, cut.c_str(), cut.size() + 1);
  return true;
}

// ch may be a character entry's four bytes with no zero after them: only the character itself
// is read, from a terminated copy.
uint32_t CodePointOf(const char* ch) {
  const int charset = MarkupCharset();
  char one[5] = {};
  // At most four bytes are copied, then the copy is cut to the length of its first character.
  std::memcpy(one, ch, strnlen(ch, 4));
  one[CharBytes(one, charset)] = '\0';
  char utf8[8] = {};
  const char* text = one;
  if (charset == 0) {
    ShiftJisToUtf8(one, utf8, sizeof utf8);
    text = utf8;
  }
  char16_t units[4] = {};
  // Only the first UTF-16 unit is used. A failed conversion measures U+FFFD instead.
  return Utf8ToUtf16(text, units, 4) > 0 ? units[0] : 0xFFFD;
}

}  // namespace

int InlineFontCount() {
  int32_t count = 0;
  if (sAIFont == nullptr || sAIFont->CountFonts(&count) != 0) return 0;
  return count;
}

FontKey InlineFontKeyAt(int index) {
  FontKey key = nullptr;
  if (sAIFont == nullptr || sAIFont->IndexFontList(index, &key) != 0) return nullptr;
  return key;
}

bool InlineFontName(int index, bool second, char* out, size_t size) {
  if (size == 0) return false;
  out[0] = '\0';
  FontKey key = InlineFontKeyAt(index);
  if (key == nullptr) return false;
  char utf8[256] = {};
  int32_t err = second ? sAIFont->GetFontSecondName(key, utf8, sizeof utf8)
                       : sAIFont->GetFontName(key, utf8, sizeof utf8);
  if (err != 0) return false;
  return ToEngineCharset(utf8, out, size) && out[0] != '\0';
}

double InlineGlyphAdvance(FontKey font, const char* ch) {
  Real ems = 0;
  if (sAIFont == nullptr || font == nullptr) return 0;
  if (sAIFont->GlyphAdvance(font, CodePointOf(ch), &ems) != 0) return 0;
  return ems;
}

int FindFontFace(const char* value) {
  if (value == nullptr || value[0] == '\0') return 0;
  const int count = InlineFontCount();
  const int n = static_cast<int>(std::strlen(value));
  const int charset = MarkupCharset();
  for (int i = 0; i < count; ++i) {
    char name[256];
    for (bool second : {false, true}) {
      // The first font whose name, or else second name, begins with the value wins, so earlier
      // fonts shadow later ones with the same prefix.
      if (InlineFontName(i, second, name, sizeof name) && CompareCharsN(name, value, n, 1, charset) == 0) return i + 1;
    }
  }
  return 0;
}

int FontSizeCode(const char* value) {
  if (value == nullptr) return 0;
  auto clamp = [](int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); };
  // For example, "+2" gives 2, "-9" gives -6 and "9" gives 107 (SIZE 7 + 100).
  if (value[0] == '+' || value[0] == '-') {
    int step = clamp(ParseKeywordValue(value + 1), 1, 6);
    return value[0] == '-' ? -step : step;
  }
  return clamp(ParseKeywordValue(value), 1, 7) + 100;
}
