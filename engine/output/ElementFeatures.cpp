/*
 * Builds the host character style for a laid-out character from its style record, its style class
 * or FACE font, size code, superscript or subscript, scale factors, tume kind and colour. PairTume
 * rewrites the tume kinds of neighbouring characters. Fonts for style classes are found by name
 * prefix and kept per class across calls, until ForgetClassFonts clears them.
 */
#include "engine/output/ElementFeatures.h"

#include <cmath>
#include <cstring>

#include "engine/markup/InlineFonts.h"
#include "engine/output/OutputPaths.h"
#include "engine/requests/EngineGlobals.h"

namespace {

constexpr int kClassBold = 0;
constexpr int kClassStrong = 1;
constexpr int kClassItalic = 2;
constexpr int kClassTeletype = 3;
constexpr int kClassHeading = 4;
constexpr size_t kFontNameBytes = 80;

// The font found for each class's prefix, searched once: a frame of thousands of characters
// would otherwise read every font name per character. An entry is kept only while the prefix is
// the same and the host still lists the font at that index.
struct ClassFont {
  bool searched;
  char prefix[sizeof(HtmlStyleRowData::font)];
  int index;  // -1: no font begins with the prefix
  FontKey key;
};
// An entry with searched false is empty; both static initialisation and ForgetClassFonts give that
// state.
ClassFont gClassFonts[kHtmlStyleRowCount];

bool StillValid(const ClassFont& c, const char* prefix) {
  // A not-found result is reused while the prefix stays the same. A found one is checked again
  // against the key now listed at its index.
  if (!c.searched || std::strncmp(c.prefix, prefix, sizeof c.prefix) != 0) return false;
  return c.index < 0 ? true : InlineFontKeyAt(c.index) == c.key;
}

// Null when no font name begins with the prefix.
FontKey FontOfClass(int cls, const char* prefix) {
  ClassFont& c = gClassFonts[cls];
  if (!StillValid(c, prefix)) {
    c.searched = true;
    std::strncpy(c.prefix, prefix, sizeof c.prefix - 1);
    c.prefix[sizeof c.prefix - 1] = '\0';
    c.index = -1;
    c.key = nullptr;
    // The first font in host order whose name starts with the prefix wins: the prefix "Go" matches
    // "Gothic".
    const size_t n = strnlen(prefix, sizeof c.prefix);
    const int count = InlineFontCount();
    for (int i = 0; i < count; ++i) {
      char name[kFontNameBytes];
      if (InlineFontName(i, false, name, sizeof name) && strnlen(name, sizeof name) >= n &&
          std::memcmp(name, prefix, n) == 0) {
        c.index = i;
        c.key = InlineFontKeyAt(i);
        break;
      }
    }
  }
  return c.index < 0 ? nullptr : c.key;
}

FontKey ElementFont(const LayoutElement& e, FontKey recordFont) {
  const EngineGlobals* g = Engine();
  const int cls = OutputStyleClass(e.text.flags, e.text.character);
  // A configured class font takes precedence over FACE; when no font matches, the record font is
  // used, not FACE.
  if (g != nullptr && cls >= 0 && cls < kHtmlStyleRowCount && g->HtmlStyleRow[cls].font[0] != '\0') {
    const FontKey found = FontOfClass(cls, g->HtmlStyleRow[cls].font);
    return found != nullptr ? found : recordFont;
  }
  // FACE counts from 1, so 0 means none and the inline font index is FACE minus 1.
  if (e.text.face != 0 && (e.text.flags & kStyleFace)) {
    const FontKey key = InlineFontKeyAt(e.text.face - 1);
    if (key != nullptr) return key;
  }
  return recordFont;
}

}  // namespace

int OutputStyleClass(int16_t flags, const char* character) {
  if (flags & kStyleBold) return kClassBold;
  if (flags & kStyleStrong) return kClassStrong;
  // Italic applies only to a character of exactly one byte.
  if (flags & kStyleItalic) return character[0] != '\0' && character[1] == '\0' ? kClassItalic : -1;
  if (flags & kStyleHeading) {
    const int level = flags & kStyleHeadingLevel;
    // Levels 0 to 5 map to rows 4 to 9; any higher level gets no class.
    return level <= 5 ? kClassHeading + level : -1;
  }
  if (flags & kStyleTeletype) return kClassTeletype;
  return -1;
}

CharStyleRecord ElementCharStyle(const LayoutElement& e) {
  CharStyleRecord s;
  std::memset(&s, 0, sizeof s);
  const TextElementData& t = e.text;
  // A style index out of range leaves a zeroed record with size 12.
  if (t.char_style >= 0 && t.char_style < LayoutCharStyles.count) {
    std::memcpy(&s, &LayoutCharStyles.records[t.char_style], sizeof s);
  } else {
    s.size = 12;
  }
  s.font_key = ElementFont(e, s.font_key);
  float size = SizedFontSize(s.size, t.size_code, 0);
  // At size 12 and v_factor 1, SUP shifts the baseline by +7.2 and SUB by -3, and both then draw
  // at size 6.
  if (t.flags & kStyleSup) {
    s.baseline_shift += size * t.v_factor * 0.6f;
    size *= 0.5f;
  } else if (t.flags & kStyleSub) {
    s.baseline_shift -= size * t.v_factor * 0.25f;
    size *= 0.5f;
  }
  s.size = size;
  s.horizontal_scale = t.h_factor;
  s.vertical_scale = t.v_factor;
  // Tume kind 1 gets -500 and kinds 3 and 4 get -250; other kinds keep the record's tracking.
  if (t.tume == 1) s.tracking = -500;
  if (t.tume == 3 || t.tume == 4) s.tracking = -250;
  if (t.colour.kind != kColourNone) {
    s.fill = 1;
    s.fill_color = HostColourOf(t.colour);
  }
  return s;
}

void PairTume(LayoutElement& e, LayoutElement& n, double widthE, double widthN) {
  // Widths 10 and 5.02 pair; 10 and 5.1 do not, since |10 - 10.2| = 0.2.
  if (n.kind != kElementText || std::fabs(widthE - 2 * widthN) >= 0.1) return;
  if (n.text.tume == 2) {
    n.text.tume = 0;
    e.text.tume = 1;
  } else if (n.text.tume == 3) {
    n.text.tume = 4;
    e.text.tume = 4;
  }
}

void ForgetClassFonts() { std::memset(gClassFonts, 0, sizeof gClassFonts); }
