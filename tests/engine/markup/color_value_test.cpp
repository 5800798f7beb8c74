/*
 * Tests ParseColorValue on hex, percentage-list and named colours, with RGB as the requested kind
 * and 0x123456 as the default, and checks the rows of the named colour table. A value that cannot
 * be read keeps the default, spread over channels 1 to 3 as 0x12, 0x34 and 0x56 times 257.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "CaseName.h"
#include "engine/markup/ColorValue.h"

namespace {

struct ColourCase {
  const char* text;
  int16_t kind;
  uint16_t v0, v1, v2, v3;
};

constexpr uint32_t kDefault = 0x123456;  // kind 1 default: 0, 0x12, 0x34, 0x56 scaled

class ColourCaseTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourCaseTest, ParsesOrKeepsTheDefault) {
  const ColourCase& c = GetParam();
  // An exact-size copy on the heap, so that any read past the terminator is caught.
  size_t size = std::strlen(c.text) + 1;
  std::unique_ptr<char[]> text(new char[size]);
  std::memcpy(text.get(), c.text, size);
  ColourSpec out{};
  // kColourRgb is the kind asked for, yet eight hex digits or four list items still give kind 2
  // with all four channels set.
  ParseColorValue(text.get(), &out, kColourRgb, kDefault);
  EXPECT_EQ(out.kind, c.kind);
  EXPECT_EQ(out.value[0], c.v0);
  EXPECT_EQ(out.value[1], c.v1);
  EXPECT_EQ(out.value[2], c.v2);
  EXPECT_EQ(out.value[3], c.v3);
}

// Each hex pair is scaled by 257: 0x80 gives 32896 and 0x7F gives 32639, while "#F00" reads only
// "F0" and so gives 61680. List items are percentages rounded to the nearest step: 10% of 65535 is
// 6553.5, stored as 6554. Fewer than three items or an empty item keeps the default, and named
// colours match in any letter case.
INSTANTIATE_TEST_SUITE_P(
    Texts, ColourCaseTest,
    ::testing::Values(
        ColourCase{"#FF0000", 1, 0, 65535, 0, 0},
        ColourCase{"#FF000000", 2, 65535, 0, 0, 0},
        ColourCase{"#807F00", 1, 0, 32896, 32639, 0},
        ColourCase{"#ff8000", 1, 0, 65535, 32896, 0},
        // A short value reads only what is there; the missing pairs are 0.
        ColourCase{"#F00", 1, 0, 61680, 0, 0},
        ColourCase{"#", 1, 0, 0, 0, 0},
        ColourCase{"#(0,100,0)", 1, 0, 0, 65535, 0},
        ColourCase{"#(10,20,30,40)", 2, 6554, 13107, 19661, 26214},
        ColourCase{"#(\"10\",20,30)", 1, 0, 6554, 13107, 19661},
        ColourCase{"#(10=20=30)", 1, 0, 6554, 13107, 19661},
        ColourCase{"#(10,20)", 1, 0, 0x12 * 257, 0x34 * 257, 0x56 * 257},
        ColourCase{"#(10,,30,40)", 1, 0, 0x12 * 257, 0x34 * 257, 0x56 * 257},
        // Percentages beyond the scale are held at its ends.
        ColourCase{"#(150,-5,50)", 1, 0, 65535, 0, 32768},
        ColourCase{"red", 1, 0, 65535, 0, 0},
        ColourCase{"Red", 1, 0, 65535, 0, 0},
        ColourCase{"RED", 1, 0, 65535, 0, 0},
        ColourCase{"ORCHILD", 1, 0, 0xDA * 257, 0x70 * 257, 0xD6 * 257},
        ColourCase{"darkkhaki", 1, 0, 0xBC * 257, 0xB7 * 257, 0x6B * 257},
        ColourCase{"moccasin", 1, 0, 0xFF * 257, 0xE4 * 257, 0xB5 * 257},
        ColourCase{"ORCHID", 1, 0, 0x12 * 257, 0x34 * 257, 0x56 * 257},
        ColourCase{"REDDISH", 1, 0, 0x12 * 257, 0x34 * 257, 0x56 * 257},
        ColourCase{"", 1, 0, 0x12 * 257, 0x34 * 257, 0x56 * 257}),
    [](const ::testing::TestParamInfo<ColourCase>& info) { return CaseName(info.index, {info.param.text}); });

TEST(ColourDefaultTest, KindZeroAndNoColourIsTheAllZeroValue) {
  ColourSpec out{kColourCmyk, {1, 2, 3, 4}};
  // Kind 0 with text it cannot read gives the ColourSpec with every field zero; a null text with
  // kind 2 unpacks the default 0xFF000000, so channel 0 is 65535.
  ParseColorValue("nonsense", &out, 0, 0);
  EXPECT_TRUE(SameColour(out, ColourSpec{}));
  ParseColorValue(nullptr, &out, 2, 0xFF000000u);
  EXPECT_EQ(out.kind, 2);
  EXPECT_EQ(out.value[0], 65535);
}

TEST(NamedColorTableTest, HoldsTheRowsInSearchOrder) {
  EXPECT_STREQ(NamedColorTable[0].name, "BLACK");
  EXPECT_STREQ(NamedColorTable[kNamedColorCount - 1].name, "MOCCASIN");
  for (const NamedColor& row : NamedColorTable) {
    // Every name fits 15 characters and every value fits 24 bits.
    EXPECT_LE(std::strlen(row.name), 15u) << row.name;
    EXPECT_LE(row.rgb, 0xFFFFFFu) << row.name;
  }
  // AQUA and CYAN share a value; the first row found is AQUA's.
  EXPECT_STREQ(NamedColorTable[5].name, "AQUA");
  EXPECT_STREQ(NamedColorTable[6].name, "CYAN");
}

}  // namespace
