// FIXW, MAXW, RULEW and the alignment tags through the interpreter: script in, text and
// per-character scales out. Single-byte characters measure 5 pt at 10 pt.
#include <cmath>

#include "block_fixture.h"
#include "engine/markup/WidthRules.h"

namespace block_test {
namespace {

using WidthFittingTest = BlockTest;

// One row of the width table: the tag with its attributes, how many single-byte characters go
// inside it, and the scale every character must carry along the line.
struct FitCase {
  const char* name;
  const char* tag;
  int chars;
  float scale;
};

// At 5 pt a character, 16 characters are 80 pt, so FIXW at W=100 stretches by 100 / 80 = 1.25, and
// 25 characters are 125 pt, condensed by 100 / 125 = 0.8. MAXW only condenses, so its 80-pt case
// stays at 1. With LINE=2 (or L=2), the 250 pt of 50 characters is shared by two lines of 125 pt,
// which again gives 0.8. An 80-pt line already fits on one line.
TEST_F(WidthFittingTest, LinesAreScaledToTheirWidth) {
  const FitCase cases[] = {
      {"FIXW stretches 80 pt", "FIXW W=100", 16, 1.25f},
      {"FIXW condenses 125 pt", "FIXW W=100", 25, 0.8f},
      {"MAXW leaves 80 pt", "MAXW W=100", 16, 1.0f},
      {"MAXW condenses 125 pt", "MAXW W=100", 25, 0.8f},
      {"FIXW at exactly the width", "FIXW W=100", 20, 1.0f},
      {"LINE=2 fits 250 pt into two lines of 125", "FIXW LINE=2 W=100", 50, 0.8f},
      {"LINE=2 on 80 pt changes nothing", "FIXW L=2 W=100", 16, 1.0f},
      {"MAXW LINE=2", "MAXW LINE=2 W=100", 50, 0.8f},
      {"no width", "FIXW", 25, 1.0f},
  };
  for (const FitCase& c : cases) {
    // Runs for each case before the 10-pt source style is made again, so that no case reads tables
    // the previous case filled.
    ResetInlineTables();
    source_style_ = SourceStyle(10.0f);
    // The end tag takes the first four letters of the tag, and in every row here those letters are
    // the tag name.
    std::string word = std::string(c.tag).substr(0, 4);
    Output out = Run("<" + std::string(c.tag) + ">" + Repeat("a", c.chars) + "</" + word + ">");
    ASSERT_EQ(out.text, Repeat("a", c.chars)) << c.name;
    for (int style : out.styles) EXPECT_FLOAT_EQ(Along(style), c.scale) << c.name;
    // Fitting changes only the scale along the line; the scale across it stays 1.
    EXPECT_FLOAT_EQ(Across(out.styles[0]), 1.0f) << c.name;
  }
}

TEST_F(WidthFittingTest, EachLineIsFittedByItselfAndEmptyLinesAreLeft) {
  // Each CR LF pair counts as two characters, so the output is 16 + 4 + 25 characters. The first
  // line is stretched from 80 pt to 100 pt. The breaks and the empty line keep the source style.
  // The last line is condensed from 125 pt to 100 pt.
  Output out = Run("<FIXW W=100>" + Repeat("a", 16) + "\r\n\r\n" + Repeat("b", 25) + "</FIXW>");
  ASSERT_EQ(out.chars.size(), 16u + 4u + 25u);
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(Along(out.styles[i]), 1.25f);
  for (int i = 16; i < 20; ++i) EXPECT_EQ(out.styles[i], source_style_);
  for (int i = 20; i < 45; ++i) EXPECT_FLOAT_EQ(Along(out.styles[i]), 0.8f);
}

TEST_F(WidthFittingTest, TrialBreakingEndsOnWideCharactersAndLongLines) {
  // One character wider than the width takes a sub-line of its own.
  source_style_ = SourceStyle(300.0f);
  // At 300 pt, a single character measures 150 pt, which alone is more than W=100; its scale must
  // still come out as a finite number.
  Output wide = Run("<FIXW LINE=2 W=100>a</FIXW>");
  ASSERT_EQ(wide.styles.size(), 1u);
  EXPECT_TRUE(std::isfinite(Along(wide.styles[0])));

  // 10,000 pt at 1 pt in two lines: 5,000 pt each, found without stepping through the trials.
  source_style_ = SourceStyle(10.0f);
  // 2000 characters at 5 pt make 10,000 pt. Shared over two lines, each line holds 5,000 pt, and
  // W=1 gives a scale of 1 / 5000. The first and last characters share one interned style.
  Output long_line = Run("<FIXW LINE=2 W=1>" + Repeat("a", 2000) + "</FIXW>");
  EXPECT_FLOAT_EQ(Along(long_line.styles[0]), 1.0f / 5000);
  EXPECT_EQ(long_line.styles.front(), long_line.styles.back());
}

TEST_F(WidthFittingTest, VerticalWritingScalesTheVerticalScale) {
  // Writing direction 1 puts the fitted scale into the vertical scale and leaves the horizontal
  // scale at 1.
  g().writing_direction = 1;
  Output out = Run("<FIXW W=100>" + Repeat("a", 25) + "</FIXW>");
  EXPECT_FLOAT_EQ(Style(out.styles[0]).vertical_scale, 0.8f);
  EXPECT_FLOAT_EQ(Style(out.styles[0]).horizontal_scale, 1.0f);

  // Measured along the line: a line already condensed vertically fits as it is.
  Output again = Run("<FIXW W=100><FIXW W=100>" + Repeat("a", 25) + "</FIXW></FIXW>");
  EXPECT_FLOAT_EQ(Style(again.styles[0]).vertical_scale, 0.8f);
}

TEST_F(WidthFittingTest, RuleSectionsAreTriedUntilTheLineFits) {
  // Sections are tried in number order, and the first one that fits is taken with its vertical
  // scale and baseline. Section [3] at 4 pt would fit as well, but it is never reached.
  WriteRule("step", "[1]\r\nsize=9\r\nscale_h=1\r\n[2]\r\nsize = 8\r\nscale_v=0.5\r\nbaseline=2\r\n[3]\r\nsize=4\r\n");
  Output out = Run("<RULEW W=100 R=step>" + Repeat("a", 25) + "</RULEW>");
  ASSERT_EQ(out.styles.size(), 25u);
  const InlineStyleRecord& s = Style(out.styles[0]);
  EXPECT_FLOAT_EQ(s.size, 8);  // 9 pt still measures 112.5, 8 pt fits
  EXPECT_FLOAT_EQ(s.horizontal_scale, 1);
  EXPECT_FLOAT_EQ(s.vertical_scale, 0.5f);
  EXPECT_FLOAT_EQ(s.baseline_shift, 2);
  EXPECT_TRUE(Alerts().empty());

  // A line that fits already is left alone.
  Output narrow = Run("<RULEW W=100 RULE=step>" + Repeat("a", 10) + "</RULEW>");
  EXPECT_EQ(narrow.styles[0], source_style_);
}

TEST_F(WidthFittingTest, RuleFilesThatCannotBeUsedChangeNothing) {
  // "late" holds only a section [2]. With no section [1], nothing is tried, even though its size
  // of 4 would fit.
  WriteRule("late", "[2]\r\nsize=4\r\n");
  WriteFile(kData + "\\QWG\\outside.ini", "[1]\r\nsize=4\r\n");
  WriteFile(kData + "\\QWG\\RULEW_RULES\\sub\\inner.ini", "[1]\r\nsize=4\r\n");
  // Each name fails in its own way: a file that does not exist, a climb out of the rules folder
  // with either separator, a subfolder, a drive prefix, and no name at all. Every one of them must
  // leave the source style in place.
  for (const char* rule : {"late", "missing", "..\\outside", "../outside", "sub\\inner", "C:x", ""}) {
    Output out = Run("<RULEW W=100 R=\"" + std::string(rule) + "\">" + Repeat("a", 25) + "</RULEW>");
    EXPECT_EQ(out.styles[0], source_style_) << rule;
  }
}

TEST_F(WidthFittingTest, RuleValueOutOfRangeTakesTheDefaultAndIsReported) {
  // Charsets 0 and 1 must give the same alert text.
  for (int charset : {0, 1}) {
    g().charset = static_cast<int16_t>(charset);
    Alerts().clear();
    // 2000 lies outside the range 0.1 to 1200, so the size falls back to 12 and exactly one alert
    // is raised, ending with the offending line.
    WriteRule("big", "[1]\r\nsize=2000\r\n");
    Output out = Run("<RULEW W=100 R=big>" + Repeat("a", 25) + "</RULEW>");
    EXPECT_FLOAT_EQ(Style(out.styles[0]).size, 12) << charset;
    ASSERT_EQ(Alerts().size(), 1u) << charset;
    EXPECT_EQ(Alerts()[0],
              "スクリプトエラーです。\rフォントサイズの指定が範囲外(0.1\xEF\xBD\x9E"
              "1200)です。\rsize=2000")
        << charset;
  }
}

TEST_F(WidthFittingTest, RuleSectionsParse) {
  RuleSettings s;
  // A line starting with an apostrophe is skipped. Leading tabs, spaces around the equals sign,
  // CR-only and LF-only line ends, quotes around a value and text after a comma are all accepted.
  // An unknown key is passed over without an alert.
  ParseRuleSettings("' comment\r\n\tsize = 20\rscale_h=\"2\"\n\nscale_v=0.5,ignored\r\nbaseline=-3\r\nother=9", &s);
  EXPECT_DOUBLE_EQ(s.size, 20);
  EXPECT_DOUBLE_EQ(s.scale_h, 2);
  EXPECT_DOUBLE_EQ(s.scale_v, 0.5);
  EXPECT_DOUBLE_EQ(s.baseline, -3);
  EXPECT_TRUE(Alerts().empty());

  // Each value out of range is reported with its item and its line, cut at 80 bytes.
  ParseRuleSettings("scale_h=0\r\nscale_v=101" + Repeat("0", 100) + "\r\nsize\r\n", &s);
  EXPECT_DOUBLE_EQ(s.scale_h, 1);
  EXPECT_DOUBLE_EQ(s.scale_v, 1);
  EXPECT_DOUBLE_EQ(s.size, 12);
  ASSERT_EQ(Alerts().size(), 3u);
  EXPECT_NE(Alerts()[0].find("水平比率の指定が範囲外(0.01"), std::string::npos);
  // The reported line is cut at 80 bytes: "scale_v=101" is 11 bytes, followed by 69 zeros, and
  // then an ellipsis replaces the remaining 31 zeros.
  std::string line = "scale_v=101" + Repeat("0", 69) + "...";
  EXPECT_EQ(Alerts()[1].substr(Alerts()[1].size() - line.size()), line);
}

TEST_F(WidthFittingTest, SectionsAreFoundByTheirHeaderLine) {
  std::string_view section;
  // "[10]" must not match section 1, and the bracket inside "x[y" does not start a section: only a
  // line that is itself a header ends the section before it.
  const char* file = "[10]\r\nsize=1\r\n[1]\r\nsize=2\r\nx[y\r\n[2]\r\n[3]";
  ASSERT_TRUE(FindRuleSection(file, 1, &section));
  EXPECT_EQ(section, "size=2\r\nx[y\r\n");
  ASSERT_TRUE(FindRuleSection(file, 2, &section));
  // Header [2] is followed directly by header [3], so its section is found but empty.
  EXPECT_EQ(section, "");
  EXPECT_FALSE(FindRuleSection(file, 3, &section));  // no CR LF after its header
}

struct AlignCase {
  const char* name;
  const char* tag;
  int chars;
  std::string text;              // b for an inserted blank, a for a character
  std::vector<float> blank_scales;
};

// Reduces the output to one letter per character: a blank becomes b, the three-byte sequence E3 80
// 80 becomes i, and anything else, line breaks included, becomes a.
std::string Shape(const Output& out) {
  std::string shape;
  for (const std::string& c : out.chars) shape += c == " " ? 'b' : (c == "\xE3\x80\x80" ? 'i' : 'a');
  return shape;
}

TEST_F(WidthFittingTest, LinesAreAlignedWithScaledBlanks) {
  // A character is 5 pt, and a blank at scale 1 also measures 5 pt, so a blank's scale is its room
  // divided by 5. WCENTER on 60 pt leaves 40 pt, split 20 and 20, for a scale of 4. WLEFT and
  // WRIGHT put all 40 pt on one side, for 8. WKINTOU on one character leaves 95 pt, 47.5 pt per
  // side, for 9.5. On four characters it spreads 80 pt over three gaps, for 16/3.
  const AlignCase cases[] = {
      {"WCENTER splits 40 pt", "WCENTER", 12, "b" + Repeat("a", 12) + "b", {4, 4}},
      {"WLEFT puts the room after", "WLEFT", 12, Repeat("a", 12) + "b", {8}},
      {"WRIGHT puts it before", "WRIGHT", 12, "b" + Repeat("a", 12), {8}},
      {"WKINTOU centres one character", "WKINTOU", 1, "bab", {9.5f, 9.5f}},
      {"WKINTOU spreads four", "WKINTOU", 4, "abababa", {16.f / 3, 16.f / 3, 16.f / 3}},
      {"a line of exactly W", "WCENTER", 20, Repeat("a", 20), {}},
  };
  for (const AlignCase& c : cases) {
    // Alignment tags here carry only W, so the bare tag name closes the block.
    Output out = Run("<" + std::string(c.tag) + " W=100>" + Repeat("a", c.chars) + "</" + c.tag + ">");
    ASSERT_EQ(Shape(out), c.text) << c.name;
    std::vector<float> scales;
    for (size_t i = 0; i < out.chars.size(); ++i) {
      if (out.chars[i] == " ") scales.push_back(Along(out.styles[i]));
      else EXPECT_EQ(out.styles[i], source_style_) << c.name;
    }
    ASSERT_EQ(scales.size(), c.blank_scales.size()) << c.name;
    for (size_t i = 0; i < scales.size(); ++i) EXPECT_FLOAT_EQ(scales[i], c.blank_scales[i]) << c.name;
  }
}

TEST_F(WidthFittingTest, AlignedLinesWiderThanTheWidthAreCondensed) {
  // The 125-pt first line gets no blanks and is condensed to 0.8. Its CR LF shows as two a's. The
  // 60-pt second line is centred with a blank on each side.
  Output out = Run("<WCENTER W=100>" + Repeat("a", 25) + "\r\n" + Repeat("a", 12) + "</WCENTER>");
  ASSERT_EQ(Shape(out), Repeat("a", 25) + "aa" + "b" + Repeat("a", 12) + "b");
  EXPECT_FLOAT_EQ(Along(out.styles[0]), 0.8f);
  // The blanks count in the block: a block around it sees them.
  Output nested = Run("<WRIGHT W=200><WLEFT W=100>" + Repeat("a", 12) + "</WLEFT></WRIGHT>");
  EXPECT_EQ(Shape(nested), "b" + Repeat("a", 12) + "b");
  // The inner WLEFT fills its 100 pt with a 40-pt blank after the text. The outer WRIGHT measures
  // those 100 pt and puts the remaining 100 pt before them, as a blank scaled 100 / 5 = 20.
  EXPECT_FLOAT_EQ(Along(nested.styles[0]), 20);
}

TEST_F(WidthFittingTest, WspaceSpacesCharactersByAFactor) {
  // Inserts, shown as i, go only between the characters of a line: after a, after b and after e,
  // but never after c, after a line break or after d.
  Output out = Run("<WSPACE W=2>abc\r\nd\r\nef</WSPACE>");
  EXPECT_EQ(Shape(out), "aiaiaaaaaaaia");  // CR LF and the lone d count as characters
  // An insert carries an along-scale equal to the W factor of 2. Both inserts share one style,
  // while the characters keep the source style.
  EXPECT_FLOAT_EQ(Along(out.styles[1]), 2);
  EXPECT_EQ(out.styles[1], out.styles[3]);
  EXPECT_EQ(out.styles[0], source_style_);
}

TEST_F(WidthFittingTest, VerticalAlignmentScalesVertically) {
  g().writing_direction = 1;
  // In vertical writing, the 40 pt of room goes into the vertical scale: 20 pt on each side gives
  // 4. The horizontal scale stays 1.
  Output out = Run("<WCENTER W=100>" + Repeat("a", 12) + "</WCENTER>");
  ASSERT_EQ(Shape(out), "b" + Repeat("a", 12) + "b");
  EXPECT_FLOAT_EQ(Style(out.styles[0]).vertical_scale, 4);
  EXPECT_FLOAT_EQ(Style(out.styles[0]).horizontal_scale, 1);
}

TEST_F(WidthFittingTest, ZeroWidthBlankLeavesTheLineAlone) {
  // A tracking of -0.5 em cancels the blank's advance but leaves the ideographs half an em.
  InlineStyleRecord rec = Style(source_style_);
  // Tracking is counted in thousandths of an em, so -500 is a half em. The changed record is
  // interned as the new source style.
  rec.tracking = -500;
  source_style_ = InternInlineStyle(rec);
  Output out = Run("<WCENTER W=100>東京</WCENTER>");
  // A blank with no advance cannot fill any room, so no blanks are inserted and the text comes
  // back unchanged.
  EXPECT_EQ(out.text, "東京");
}

}  // namespace
}  // namespace block_test
