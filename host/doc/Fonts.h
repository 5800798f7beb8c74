// The host's font table and its deterministic glyph advances.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sdk/suites/DocTypes.h"

namespace host::doc {

struct Font {
  uint64_t key = 0;  // never 0
  std::string name, secondName;  // UTF-8
  // An installed fixed-pitch family whose advances are these (half-width glyphs half an em, the
  // rest one em), so that pictures draw the text where the layout put it; "" for none.
  std::string face;
  bool bold = false;  // the face's bold weight, with the same advances
  int32_t info[3] = {0, 0, 0};
  Real ascent = 0.8, descent = 0.2;  // ems
  std::map<uint32_t, Real> advanceOverrides;  // code point -> ems
};

// Horizontal (and vertical) advance in ems.
Real glyphAdvance(const Font& font, uint32_t codePoint);

// Fonts and text-engine set names of the host configuration.
struct HostConfig {
  std::vector<Font> fonts;
  std::vector<std::u16string> kinsokuSets;   // application kinsoku sets
  std::vector<std::u16string> mojiKumiSets;  // application moji-kumi sets
  static HostConfig defaults();

  const Font* font(uint64_t key) const;
  const Font* fontByName(const std::string& name) const;
  // Every font's name in the host's order, joined by ", ": what a message that refuses a name
  // offers instead.
  std::string fontNames() const;
};

}  // namespace host::doc
