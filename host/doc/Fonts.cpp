#include "host/doc/Fonts.h"

namespace host::doc {

Real glyphAdvance(const Font& font, uint32_t cp) {
  auto it = font.advanceOverrides.find(cp);
  if (it != font.advanceOverrides.end()) return it->second;
  if (cp < 0x20) return 0;
  if (cp <= 0x7E) return 0.5;
  if (cp >= 0xFF61 && cp <= 0xFF9F) return 0.5;
  return 1;
}

HostConfig HostConfig::defaults() {
  HostConfig c;
  auto add = [&](uint64_t key, const char* name, const char* second, int32_t script, const char* face, bool bold) {
    Font f;
    f.key = key;
    f.name = name;
    f.secondName = second;
    f.face = face;
    f.bold = bold;
    f.info[0] = script;        // 1 Japanese, 0 Roman
    f.info[1] = bold ? 1 : 0;  // regular, bold
    f.info[2] = 2;             // outline technology
    c.fonts.push_back(f);
  };
  add(0x464E0001, "StandinGothic-Medium", "Standin Gothic Medium", 1, "IPAGothic", false);
  add(0x464E0002, "StandinMincho-Regular", "Standin Mincho Regular", 1, "IPAMincho", false);
  add(0x464E0003, "StandinSans-Regular", "Standin Sans Regular", 0, "IPAGothic", false);
  add(0x464E0004, "StandinSerif-Regular", "Standin Serif Regular", 0, "IPAMincho", false);
  // The bold faces come after the regular ones, so that a name's beginning ("StandinGothic")
  // still finds the regular face first.
  add(0x464E0005, "StandinGothic-Bold", "Standin Gothic Bold", 1, "IPAGothic", true);
  add(0x464E0006, "StandinMincho-Bold", "Standin Mincho Bold", 1, "IPAMincho", true);
  add(0x464E0007, "StandinSans-Bold", "Standin Sans Bold", 0, "IPAGothic", true);
  add(0x464E0008, "StandinSerif-Bold", "Standin Serif Bold", 0, "IPAMincho", true);
  // The list ends in a face that has no bold one: text that names no font takes the last font,
  // and comes out regular, while every family's name still finds its regular face first.
  add(0x464E0009, "StandinRoman-Regular", "Standin Roman Regular", 0, "IPAMincho", false);
  c.kinsokuSets = {u"強い禁則", u"弱い禁則"};
  c.mojiKumiSets = {u"行末約物半角", u"行末約物全角", u"約物全角", u"約物半角"};
  return c;
}

const Font* HostConfig::font(uint64_t key) const {
  for (const auto& f : fonts)
    if (f.key == key) return &f;
  return nullptr;
}

const Font* HostConfig::fontByName(const std::string& name) const {
  for (const auto& f : fonts)
    if (f.name == name) return &f;
  return nullptr;
}

std::string HostConfig::fontNames() const {
  std::string names;
  for (const auto& f : fonts) names += (names.empty() ? "" : ", ") + f.name;
  return names;
}

}  // namespace host::doc
