// The pictures name installed fixed-pitch faces, so that a viewer draws each glyph in the cell
// the host's advances gave it.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "host/doc/DocSuites.h"
#include "host/io/SvgExport.h"

namespace {

class SvgFontsTest : public DocFixture {
 protected:
  // Every font-family list the picture names, split into its families.
  static std::set<std::string> Families(const std::string& svg) {
    std::set<std::string> out;
    static const std::regex attr("font-family=\"([^\"]*)\"");
    for (std::sregex_iterator it(svg.begin(), svg.end(), attr), end; it != end; ++it) {
      std::string list = (*it)[1];
      size_t start = 0;
      while (start <= list.size()) {
        size_t comma = list.find(',', start);
        std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(' ') + 1);
        out.insert(name);
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    }
    return out;
  }

  // The spacing of every installed font of exactly this family ("" when none is installed).
  static std::set<int> Spacings(const std::string& family) {
    std::set<int> out;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_SPACING, nullptr);
    if (FcFontSet* fonts = FcFontList(nullptr, pattern, objects)) {
      for (int i = 0; i < fonts->nfont; ++i) {
        int spacing = FC_PROPORTIONAL;
        FcPatternGetInteger(fonts->fonts[i], FC_SPACING, 0, &spacing);
        out.insert(spacing);
      }
      FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return out;
  }

  // The same text in the font, on line i of the page from the top.
  void SampleLine(FontKey key, std::size_t i) {
    TextFontRef textFont = nullptr;
    ASSERT_EQ(fonts->TextFontFromFont(key, &textFont), kNoErr);
    ArtHandle t = PointText({10, 700.0 - 20 * static_cast<double>(i)}, u"A-1002 名前ｶﾅ");
    ate::CharFeatures f(ate);
    f.setFont(textFont);
    ate::Story::of(Range(t), ate).whole().setLocalCharFeatures(f);
  }
};

TEST_F(SvgFontsTest, EveryFaceThePictureNamesIsInstalledAndFixedPitch) {
  // One text in each of the host's fonts.
  int32_t count = 0;
  ASSERT_EQ(fonts->CountFonts(&count), kNoErr);
  ASSERT_GT(count, 0);
  for (int32_t i = 0; i < count; ++i) {
    FontKey key = nullptr;
    ASSERT_EQ(fonts->IndexFontList(i, &key), kNoErr);
    SampleLine(key, static_cast<std::size_t>(i));
  }
  const std::string svg = host::io::ExportSvg(*doc);
  std::set<std::string> families = Families(svg);
  // The Japanese fonts and the Roman ones each come out in a real face, then the generic family.
  EXPECT_EQ(families, (std::set<std::string>{"IPAGothic", "IPAMincho", "monospace"})) << svg;
  EXPECT_NE(svg.find("font-family=\"IPAGothic, monospace\""), std::string::npos) << svg;

  ASSERT_TRUE(FcInit());
  for (const std::string& family : families) {
    if (family == "monospace") continue;
    std::set<int> spacings = Spacings(family);
    EXPECT_FALSE(spacings.empty()) << family << " is not installed (scripts/deps installs it)";
    for (int spacing : spacings)
      EXPECT_TRUE(spacing == FC_DUAL || spacing == FC_MONO) << family << " has spacing " << spacing;
  }
  FcFini();  // fontconfig's own configuration, which would outlive the test
}

// Every family has a bold face: the same installed face drawn in its bold weight, with the regular
// face's advances, so that bold text stays where the layout put it. The last face of the list, the
// font of stored text that names none, has none.
TEST_F(SvgFontsTest, EveryFamilyHasABoldFaceDrawnBoldInTheRegularFacesPlaces) {
  const auto& hostFonts = host::doc::documents().config.fonts;
  std::vector<std::string> names;  // each regular face, then its bold face
  for (const auto& f : hostFonts)
    if (f.name.find("-Bold") == std::string::npos && &f != &hostFonts.back())
      names.insert(names.end(), {f.name, f.name.substr(0, f.name.find('-')) + "-Bold"});
  ASSERT_EQ(names.size(), hostFonts.size() - 1) << "as many bold faces as regular ones before the last";
  for (std::size_t i = 0; i < names.size(); ++i) {
    FontKey key = nullptr;
    ASSERT_EQ(fonts->FindFont(names[i].c_str(), &key), kNoErr) << names[i];
    SampleLine(key, i);
  }
  const std::string svg = host::io::ExportSvg(*doc);
  static const std::regex text(
      "<text x=\"([^\"]*)\" y=\"([^ \"]*)[^\"]*\" (font-family=\"[^\"]*\")( font-weight=\"bold\")?");
  std::map<double, std::smatch> byLine;
  for (std::sregex_iterator it(svg.begin(), svg.end(), text), end; it != end; ++it)
    byLine[std::stod((*it)[2].str())] = *it;
  ASSERT_EQ(byLine.size(), names.size()) << svg;
  auto line = byLine.begin();
  for (std::size_t i = 0; i < names.size(); i += 2) {
    SCOPED_TRACE(names[i]);
    const std::smatch& regular = (line++)->second;
    const std::smatch& bold = (line++)->second;
    EXPECT_FALSE(regular[4].matched);
    EXPECT_TRUE(bold[4].matched);
    EXPECT_EQ(bold[3], regular[3]) << "the same installed face";
    EXPECT_EQ(bold[1], regular[1]) << "the same glyph places";
  }
}

}  // namespace
