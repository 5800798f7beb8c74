// The pictures name installed fixed-pitch faces, so that a viewer draws each glyph in the cell
// the host's advances gave it.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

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
};

TEST_F(SvgFontsTest, EveryFaceThePictureNamesIsInstalledAndFixedPitch) {
  // One text in each of the host's fonts.
  int32_t count = 0;
  ASSERT_EQ(fonts->CountFonts(&count), kNoErr);
  ASSERT_GT(count, 0);
  for (int32_t i = 0; i < count; ++i) {
    FontKey key = nullptr;
    TextFontRef textFont = nullptr;
    ASSERT_EQ(fonts->IndexFontList(i, &key), kNoErr);
    ASSERT_EQ(fonts->TextFontFromFont(key, &textFont), kNoErr);
    ArtHandle t = PointText({10, 700.0 - 20 * i}, u"A-1002 名前ｶﾅ");
    ate::CharFeatures f(ate);
    f.setFont(textFont);
    ate::Story::of(Range(t), ate).whole().setLocalCharFeatures(f);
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

}  // namespace
