/*
 * Maps a stored font record, a length-prefixed Shift-JIS name followed by three 16-bit codes at
 * byte 256, to an index in the host font list, or -1. The stored name is converted to UTF-8.
 * Matching then tries, in order: an exact name; a host name that begins the stored one; a family
 * and style prefix match, tried once more with the style cut back to its first part; the same
 * codes and the same Gothic or Mincho class; and finally the same codes alone. SetNameHash gives a
 * 15-bit weighted sum of a UTF-16 name.
 */
#include "engine/artdb/FontMatch.h"

#include <string>
#include <vector>

#include "engine/artdb/RecordLayout.h"
#include "frame/Suites.h"
#include "frame/text/CodePageText.h"

namespace {

constexpr std::size_t kCodesOffset = 256;

struct HostFont {
  std::string name;
  int32_t codes[3];
};

bool StartsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

bool EitherPrefix(const std::string& a, const std::string& b) { return StartsWith(a, b) || StartsWith(b, a); }

// 1 Gothic, 2 Mincho, 0 neither.
int FontClass(const std::string& name) {
  auto has = [&](const char* a, const char* b, const char* c) {
    return name.find(a) != std::string::npos || name.find(b) != std::string::npos || name.find(c) != std::string::npos;
  };
  // The full words are tried before the two-letter fragments, which match far more names, such as
  // any name containing "Go" or "mi".
  if (has("GOTHIC", "gothic", "Gothic")) return 1;
  if (has("MINCHO", "mincho", "Mincho")) return 2;
  if (has("GO", "go", "Go")) return 1;
  if (has("MI", "mi", "Mi")) return 2;
  return 0;
}

std::vector<HostFont> HostFonts() {
  std::vector<HostFont> fonts;
  int32_t count = 0;
  if (sAIFont->CountFonts(&count) != kNoErr) return fonts;
  for (int32_t i = 0; i < count; ++i) {
    HostFont font{};
    FontKey key = nullptr;
    char name[256] = {};
    FontInfo info{};
    // A font whose key cannot be fetched still gets an entry with an empty name, so positions stay
    // equal to host indices.
    if (sAIFont->IndexFontList(i, &key) == kNoErr) {
      sAIFont->GetFontName(key, name, sizeof name);
      sAIFont->GetFontInfo(key, &info);
    }
    font.name = name;
    font.codes[0] = info.script;
    font.codes[1] = info.style;
    font.codes[2] = info.technology;
    fonts.push_back(font);
  }
  return fonts;
}

// The last font that fits, -1 for none; fonts without a name never fit.
template <typename Fits>
int32_t LastFitting(const std::vector<HostFont>& fonts, Fits fits) {
  int32_t found = -1;
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    // Later matches overwrite earlier ones, so the last fitting font wins.
    if (!fonts[i].name.empty() && fits(fonts[i].name)) found = static_cast<int32_t>(i);
  }
  return found;
}

}  // namespace

int32_t SetNameHash(const char16_t* name) {
  int32_t sum = 0;
  // Each of the first 63 characters is weighted by 63 - i. For example, "AB" gives 65 * 63 + 66 *
  // 62 = 8187, and the mask keeps 15 bits.
  for (int i = 0; i < 63 && name[i] != 0; ++i) sum += static_cast<int32_t>(name[i]) * (63 - i);
  return sum & 0x7FFF;
}

int32_t MatchFont(const unsigned char* fontName) {
  // Font names of the host are UTF-8; the stored name is Shift-JIS.
  const std::string shiftJis(reinterpret_cast<const char*>(fontName + 1), fontName[0]);
  char utf8[1024];
  ShiftJisToUtf8(shiftJis.c_str(), utf8, sizeof utf8);
  const std::string stored = utf8;
  const int32_t codes[3] = {LoadInt16(fontName, kCodesOffset), LoadInt16(fontName, kCodesOffset + 2),
                            LoadInt16(fontName, kCodesOffset + 4)};
  const std::vector<HostFont> fonts = HostFonts();

  int32_t found = LastFitting(fonts, [&](const std::string& name) { return name == stored; });
  if (found >= 0) return found;
  found = LastFitting(fonts, [&](const std::string& name) { return StartsWith(stored, name); });
  if (found >= 0) return found;

  const std::size_t hyphen = stored.find('-');
  const std::string family = stored.substr(0, hyphen);
  // The style keeps its leading hyphen. For example, "Foo-Bold-Italic" splits into "Foo" and
  // "-Bold-Italic"; the second pass tries "-Bold-".
  std::string style = hyphen == std::string::npos ? "" : stored.substr(hyphen);
  for (int pass = 0; pass < 2; ++pass) {
    found = LastFitting(fonts, [&](const std::string& name) {
      const std::size_t h = name.find('-');
      return EitherPrefix(family, name.substr(0, h)) && EitherPrefix(style, h == std::string::npos ? "" : name.substr(h));
    });
    if (found >= 0) return found;
    const std::size_t second = style.size() > 1 ? style.find('-', 1) : std::string::npos;
    if (second == std::string::npos) break;
    style = style.substr(0, second + 1);
  }

  auto sameCodes = [&](const HostFont& font) {
    return font.codes[0] == codes[0] && font.codes[1] == codes[1] && font.codes[2] == codes[2];
  };
  const int storedClass = FontClass(stored);
  // Unlike the earlier passes, the first font matching on codes and class is returned, not the
  // last.
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    if (sameCodes(fonts[i]) && FontClass(fonts[i].name) == storedClass) return static_cast<int32_t>(i);
  }
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    if (sameCodes(fonts[i])) return static_cast<int32_t>(i);
  }
  return -1;
}
