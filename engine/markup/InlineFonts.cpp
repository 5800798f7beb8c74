#include "engine/markup/InlineFonts.h"

#include <windows.h>

#include <cstring>

#include "engine/markup/MarkupText.h"
#include "frame/Suites.h"

namespace {

// The host names fonts in UTF-8; Shift-JIS engine text compares against the converted name.
bool ToEngineCharset(const char* utf8, char* out, size_t size) {
  if (MarkupCharset() != 0) {
    std::string cut = CutText(utf8, size - 1, MarkupCharset());
    std::memcpy(out, cut.c_str(), cut.size() + 1);
    return true;
  }
  WCHAR wide[256];
  int units = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, 256);
  if (units <= 0) return false;
  int n = WideCharToMultiByte(932, 0, wide, -1, out, static_cast<int>(size), nullptr, nullptr);
  if (n <= 0) {
    out[0] = '\0';
    return false;
  }
  return true;
}

uint32_t CodePointOf(const char* ch) {
  const unsigned char* b = reinterpret_cast<const unsigned char*>(ch);
  int charset = MarkupCharset();
  if (b[0] < 0x80) return b[0];
  if (charset == 1 || charset == 2) {
    if (b[0] >= 0xE0 && b[1] && b[2]) return ((b[0] & 0x0F) << 12) | ((b[1] & 0x3F) << 6) | (b[2] & 0x3F);
    if (b[0] >= 0xC0 && b[1]) return ((b[0] & 0x1F) << 6) | (b[1] & 0x3F);
    return 0xFFFD;
  }
  WCHAR unit = 0;
  int n = MultiByteToWideChar(932, 0, ch, static_cast<int>(CharBytes(ch, 0)), &unit, 1);
  return n == 1 ? unit : 0xFFFD;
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
