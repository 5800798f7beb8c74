// The number, amount, character-form, SET, combining and ruby block tags through the
// interpreter.
#include <cmath>

#include "block_fixture.h"

namespace block_test {
namespace {

using FormBlocksTest = BlockTest;

// One number-form script and the text the interpreter must give for it.
struct TextCase {
  const char* script;
  const char* text;
};

// KINGAKU puts thousands commas in the first number only and rounds to D decimals: 1234.6 with D=0
// gives 1,235, and "5678" keeps no comma. SUUJI pads the first number to D decimals, so 7 becomes
// 7.00 and 8 stays. SUUJIA writes the digits one by one, and SUUJIK writes them with place units.
// ZENKAKU widens single-byte characters, while the blank and multi-byte text stay as they are.
TEST_F(FormBlocksTest, NumbersAreRewritten) {
  const TextCase cases[] = {
      {"<KINGAKU D=0>1234567</KINGAKU>", "1,234,567"},
      {"<KINGAKU D=0>1234.6</KINGAKU>", "1,235"},
      {"<KINGAKU D=2>1234.5</KINGAKU>", "1,234.50"},
      {"<KINGAKU>123</KINGAKU>", "123"},
      {"<KINGAKU>x1234 5678y</KINGAKU>", "x1,234 5678y"},
      {"<KINGAKU>no number</KINGAKU>", "no number"},
      {"<SUUJI D=1>x3.14159y</SUUJI>", "x3.1y"},
      {"<SUUJI D=2>7 and 8</SUUJI>", "7.00 and 8"},
      {"<SUUJIA>2024年12.5</SUUJIA>", "二○二四年一二・五"},
      {"<SUUJIK>12345</SUUJIK>", "一万二千三百四十五"},
      {"<SUUJIK>10と20</SUUJIK>", "十と二十"},
      {"<ZENKAKU>A1</ZENKAKU>", "Ａ１"},
      {"<ZENKAKU>東京 x.</ZENKAKU>", "東京 ｘ．"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(Run(c.script).text, c.text) << c.script;
}

// In charset 0 the zero digit of SUUJIA differs from the UTF-8 case above. Vertical writing turns
// ZENKAKU's point into the middle dot in charset 0 and charset 1 alike, since writing_direction
// stays 1 for the last run.
TEST_F(FormBlocksTest, KanjiDigitsFollowTheCharset) {
  g().charset = 0;
  EXPECT_EQ(Utf8(Run(InCharset("<SUUJIA>2024</SUUJIA>")).text), "二〇二四");
  EXPECT_EQ(Utf8(Run(InCharset("<ZENKAKU>A</ZENKAKU>")).text), "Ａ");
  g().writing_direction = 1;
  EXPECT_EQ(Utf8(Run(InCharset("<ZENKAKU>1.5</ZENKAKU>")).text), "１・５");
  g().charset = 1;
  EXPECT_EQ(Run("<ZENKAKU>1.5</ZENKAKU>").text, "１・５");
}

// The comma is a new character with no source entry of its own and takes the style of the first
// digit. So entries 1 to 5 share the FONT SIZE=7 style, while a and b keep the source style.
TEST_F(FormBlocksTest, NewNumberCharactersTakeTheFirstDigitsEntry) {
  Output out = Run("<KINGAKU>a<FONT SIZE=7>1234</FONT>b</KINGAKU>");
  ASSERT_EQ(out.text, "a1,234b");
  EXPECT_EQ(out.styles[0], source_style_);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(out.styles[i], out.styles[1]);
  EXPECT_NE(out.styles[1], source_style_);
  EXPECT_EQ(out.styles[6], source_style_);
}

// One leading blank is added to fill the 100-unit width, and that blank alone is stretched to a
// horizontal scale of 75 / 5 = 15.
TEST_F(FormBlocksTest, NumberTagsAlignRightWithinTheirWidth) {
  Output out = Run("<KINGAKU W=100 D=0>1234</KINGAKU>");
  ASSERT_EQ(out.text, " 1,234");
  EXPECT_FLOAT_EQ(Style(out.styles[0]).horizontal_scale, 75.0f / 5);
}

// D=400 still writes all 400 decimals, and 200 SUUJIA digits give 200 kanji. A 120-digit SUUJIK
// stays within 256 bytes, and the x after the block still comes out last.
TEST_F(FormBlocksTest, LongNumbersNeverOverrun) {
  Output wide = Run("<SUUJI D=400>1.5</SUUJI>");
  EXPECT_EQ(wide.text, "1.5" + Repeat("0", 399));
  Output digits = Run("<SUUJIA>" + Repeat("1", 200) + "</SUUJIA>");
  EXPECT_EQ(digits.text, Repeat("一", 200));
  Output kanji = Run("<SUUJIK D=30>" + Repeat("9", 120) + "</SUUJIK>x");
  EXPECT_LE(kanji.text.size(), 256u);
  EXPECT_EQ(kanji.text.back(), 'x');
}

// V picks the option string that ^$V reads. V=0 and V=100 store nothing, leave option 5 as it was
// set, and put no text in the output.
TEST_F(FormBlocksTest, SetStoresItsTextOrNothing) {
  Output out = Run("<SET V=3>東京</SET>「^$3」");
  EXPECT_EQ(out.text, "「東京」");
  SetOption(5, "kept");
  EXPECT_EQ(Run("a<SET V=0>x</SET>b<SET V=100>y</SET>c^$5").text, "abckept");
  // Cut at 1,023 bytes between characters: 341 three-byte characters.
  Run("<SET V=4>" + Repeat("東", 400) + "</SET>");
  // opt_string counts from 0, since SetOption writes option n at n - 1, so index 3 is option 4.
  EXPECT_EQ(std::string(g().opt_string[3]), Repeat("東", 341));
}

TEST_F(FormBlocksTest, CombinedCharactersGoToTheAuxiliaryList) {
  // In vertical writing the two digits become one full-width blank placeholder, whose group_start
  // and group_count of 2 point into the auxiliary list.
  g().writing_direction = 1;
  Output out = Run("<KUMIMOJI>12</KUMIMOJI>");
  ASSERT_EQ(out.text, "　");
  const CharEntry& e = InlineOutputList.entries[0];
  EXPECT_EQ(e.group_count, 2);
  EXPECT_EQ(e.group_kind, 0);
  ASSERT_EQ(InlineAuxList.count, 2);
  EXPECT_STREQ(InlineAuxList.entries[e.group_start].character, "1");
  EXPECT_STREQ(InlineAuxList.entries[e.group_start + 1].character, "2");

  // Trailing blanks are dropped; a tag inside the group cuts it; multi-byte text is no group.
  out = Run("<KUMIMOJI>3 </KUMIMOJI><KUMIMOJI>4<H1>5</H1>東</KUMIMOJI>");
  // The output list is not reset between runs, so these entries follow entry 0 of the first run.
  // Entry 1 holds the 3, entry 2 the 4, entry 3 the 5 cut off by H1, and entry 4 the multi-byte
  // character with no group.
  EXPECT_EQ(out.text, "　　　東");
  EXPECT_EQ(InlineOutputList.entries[1].group_count, 1);
  EXPECT_EQ(InlineOutputList.entries[2].group_count, 1);
  EXPECT_STREQ(InlineAuxList.entries[InlineOutputList.entries[3].group_start].character, "5");
  EXPECT_EQ(InlineOutputList.entries[4].group_count, 0);
}

TEST_F(FormBlocksTest, EnclosuresTakeTheirPlaceholders) {
  // Kinds 1 to 4 follow the order of these arrays, so each placeholder's group_kind is its array
  // index plus one.
  const char* placeholders[] = {"○", "●", "□", "■"};
  const char* tags[] = {"WROUND", "BROUND", "WSQUARE", "BSQUARE"};
  for (int kind = 1; kind <= 4; ++kind) {
    ResetInlineTables();
    source_style_ = SourceStyle(10.0f);
    std::string tag = tags[kind - 1];
    Output out = Run("a<" + tag + ">1</" + tag + ">b");
    ASSERT_EQ(out.text, std::string("a") + placeholders[kind - 1] + "b") << tag;
    const CharEntry& e = InlineOutputList.entries[1];
    EXPECT_EQ(e.group_count, 1);
    EXPECT_EQ(e.group_kind, kind);
    EXPECT_STREQ(InlineAuxList.entries[e.group_start].character, "1");
  }
  // A multi-byte character in charset 0 still gets the placeholder.
  g().charset = 0;
  EXPECT_EQ(Utf8(Run(InCharset("<WROUND>東</WROUND>")).text), "○");
}

TEST_F(FormBlocksTest, NoGroupBeyondTheSixteenBitIndexes) {
  // 32767 entries fill the auxiliary list so far that a two-character group no longer fits and
  // stays plain text. One character still fits and takes the count to 32768, and after that SOUND
  // adds no ruby at all.
  for (int i = 0; i < 32767; ++i) AppendCharEntry(InlineAuxList, MakeCharEntry("x", 1, source_style_, 0));
  EXPECT_EQ(Run("<WROUND>12</WROUND>").text, "12");
  EXPECT_EQ(Run("<WROUND>1</WROUND>").text, "○");
  EXPECT_EQ(InlineAuxList.count, 32768);
  EXPECT_EQ(Run("<SOUND VAL=a>x</SOUND>").text, "x");
  EXPECT_EQ(InlineAuxList.count, 32768);
}

TEST_F(FormBlocksTest, HorizontalKumimojiFitsIntoOneEm) {
  // Horizontally the three half-em digits stay in the text and are squeezed along the line into
  // one em: 1 / 1.5 = 10/15.
  Output three = Run("<KUMIMOJI>123</KUMIMOJI>");
  ASSERT_EQ(three.text, "123");
  for (int style : three.styles) EXPECT_FLOAT_EQ(Along(style), 10.0f / 15);
  EXPECT_EQ(InlineAuxList.count, 0);

  Output one = Run("<KUMIMOJI>1</KUMIMOJI>");
  // A single half-em digit is padded by two blanks of a quarter em each, so each blank's half-em
  // glyph is scaled to 0.5.
  EXPECT_EQ(one.text, " 1 ");
  EXPECT_FLOAT_EQ(Along(one.styles[0]), 0.5f);
}

// Expected ruby for one base character: how many reading characters it carries, their spacing and
// their offset.
struct RubyBase {
  int count;
  double spacing;
  double offset;
};

// Four readings split two and two at spacing 1. Six split three and three, compressed to 4/6. Two
// put one on each base at spacing 3, with the second offset by 1. One goes whole on the first base
// at offset 1.5 and leaves the second base empty.
TEST_F(FormBlocksTest, RubyIsSpreadOrCompressedOverItsBases) {
  struct Case {
    const char* reading;
    std::vector<RubyBase> bases;
  };
  const Case cases[] = {
      {"あいうえ", {{2, 1, 0}, {2, 1, 0}}},
      {"abcd", {{2, 1, 0}, {2, 1, 0}}},  // made full width, counted in characters
      {"あいうえおか", {{3, 4.0 / 6, 0}, {3, 4.0 / 6, 0}}},
      {"あい", {{1, 3, 0}, {1, 3, 1}}},
      {"あ", {{1, 1, 1.5}, {0, 1, 0}}},  // centred over the two bases
  };
  for (const Case& c : cases) {
    // Each case frees and refills the tables, so the auxiliary list starts empty and ruby_start
    // can be counted from 0.
    FreeInlineTables();
    ResetInlineTables();
    source_style_ = SourceStyle(10.0f);
    Output out = Run(std::string("<SOUND VAL=") + c.reading + ">東京</SOUND>");
    ASSERT_EQ(out.text, "東京") << c.reading;
    int aux = 0;
    for (int k = 0; k < 2; ++k) {
      const CharEntry& base = InlineOutputList.entries[k];
      EXPECT_EQ(base.ruby_count, c.bases[k].count) << c.reading << k;
      EXPECT_TRUE(std::isfinite(base.ruby_spacing));
      EXPECT_DOUBLE_EQ(base.ruby_spacing, c.bases[k].spacing) << c.reading << k;
      EXPECT_DOUBLE_EQ(base.ruby_offset, c.bases[k].offset) << c.reading << k;
      if (base.ruby_count > 0) {
        // An empty base's ruby_start is not checked; a base with ruby must start where the
        // previous base's ruby ended.
        EXPECT_EQ(base.ruby_start, aux) << c.reading << k;
      }
      aux += base.ruby_count;
    }
    ASSERT_EQ(InlineAuxList.count, aux) << c.reading;
    EXPECT_EQ(InlineAuxList.entries[0].style, source_style_);
    EXPECT_EQ(InlineAuxList.entries[0].ruby_count, 0);
  }
  // After the loop the auxiliary list holds the single reading character of the last case.
  EXPECT_STREQ(InlineAuxList.entries[0].character, "あ");
}

}  // namespace
}  // namespace block_test
