// The font of a stored text run, chosen from the stand-in host's font list, and set name hashes.
#include "engine/artdb/FontMatch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/artdb/RecordLayout.h"
#include "engine/markup/InlineFonts.h"
#include "engine/requests/EngineDefinition.h"
#include "frame/PluginShell.h"
#include "frame/Suites.h"
#include "host/doc/Document.h"
#include "host/testing/HostFixture.h"

namespace {

struct FontRow {
  const char* name;
  int32_t codes[3];
};

class FontMatchTest : public host::HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    SetPluginDefinition(&kEngineDefinition);
    ASSERT_EQ(AcquireSuites(Basic()), kNoErr);
  }
  void TearDown() override {
    ReleaseSuites(Basic());
    HostFixture::TearDown();
  }
  void UseFonts(const std::vector<FontRow>& rows) {
    auto& fonts = host::doc::documents().config.fonts;
    fonts.clear();
    uint64_t key = 0x464E1000;
    for (const FontRow& row : rows) {
      host::doc::Font font;
      font.key = ++key;
      font.name = row.name;
      for (int i = 0; i < 3; ++i) font.info[i] = row.codes[i];
      fonts.push_back(font);
    }
  }
  // The stored form: a length byte, the name in 255 bytes, then the three codes.
  static int32_t Match(const std::string& name, int16_t a = 9, int16_t b = 9, int16_t c = 9) {
    unsigned char stored[262] = {};
    stored[0] = static_cast<unsigned char>(name.size());
    std::memcpy(stored + 1, name.data(), name.size());
    StoreInt16(stored, 256, a);
    StoreInt16(stored, 258, b);
    StoreInt16(stored, 260, c);
    return MatchFont(stored);
  }
};

TEST_F(FontMatchTest, NamePassesPreferTheLastFit) {
  UseFonts({{"Sans", {0, 0, 0}}, {"Kaede-Mono", {0, 0, 0}}, {"Mincho", {0, 0, 0}}, {"Mincho", {0, 0, 0}},
            {"", {0, 0, 0}}, {"Gothic-Bold-Thin", {0, 0, 0}}});
  EXPECT_EQ(Match("Mincho"), 3);            // of two exact matches the later
  EXPECT_EQ(Match("Sans-Regular"), 0);      // a stored name that begins with a font's name
  EXPECT_EQ(Match("Kaede"), 1);             // family and style parts
  EXPECT_EQ(Match("Kaede-M"), 1);
  EXPECT_EQ(Match("Gothic-Bold-Italic"), 5);  // the style cut after its second hyphen
  EXPECT_EQ(Match("Unknown"), -1);          // the empty name fits no name pass
}

TEST_F(FontMatchTest, CodePassesTakeTheClassFirst) {
  UseFonts({{"A-Gothic", {1, 2, 3}}, {"B-Mincho", {1, 2, 3}}, {"C", {4, 5, 6}}});
  EXPECT_EQ(Match("Z Mincho", 1, 2, 3), 1);
  EXPECT_EQ(Match("Z Gothic", 1, 2, 3), 0);
  EXPECT_EQ(Match("Z", 1, 2, 3), 0);  // no class: the first with the codes
  EXPECT_EQ(Match("Z", 4, 5, 6), 2);
  EXPECT_EQ(Match("Z", 7, 7, 7), -1);
}

TEST_F(FontMatchTest, ShiftJisNamesMatchTheHostsUtf8Names) {
  UseFonts({{"Sans", {0, 0, 0}}, {"\xE6\xA5\x93", {0, 0, 0}}});  // 楓
  EXPECT_EQ(Match("\x95\x96"), 1);
}

// The stand-in host's own list: stored text that names no font takes the last font, which draws
// it regular, while a family's name given as FACE still finds the family's regular face first.
TEST_F(FontMatchTest, TheHostsFontsGiveUnnamedTextAndFamilyNamesARegularFace) {
  const auto& fonts = host::doc::documents().config.fonts;
  const int32_t unnamed = Match("", 0, 0, 2);
  ASSERT_GE(unnamed, 0);
  EXPECT_FALSE(fonts[unnamed].bold) << fonts[unnamed].name;
  for (const host::doc::Font& font : fonts) {
    const std::string family = font.name.substr(0, font.name.find('-'));
    const int face = FindFontFace(family.c_str());
    ASSERT_GT(face, 0) << family;
    EXPECT_FALSE(fonts[face - 1].bold) << family << " finds " << fonts[face - 1].name;
  }
}

TEST_F(FontMatchTest, SetNameHashes) {
  EXPECT_EQ(SetNameHash(u"Soft"), 25293);
  EXPECT_EQ(SetNameHash(u"Hard"), 23504);
  EXPECT_EQ(SetNameHash(u""), 0);
  // Only the first 63 units count.
  const std::u16string longName(70, u'a');
  EXPECT_EQ(SetNameHash(longName.c_str()), (97 * (63 * 64 / 2)) & 0x7FFF);
}

}  // namespace
