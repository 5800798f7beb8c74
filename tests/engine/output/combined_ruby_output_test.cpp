// Combined characters and ruby over a drawn base through the stand-in host: anchors, fit
// factors, black enclosures, trimming, merged neighbours and the spacers of a spread reading.
#include "engine/output/CombinedRubyOutput.h"

#include <cmath>
#include <limits>

#include "TextOutputFixture.h"
#include "host/core/Failures.h"

namespace {

class CombinedRubyOutputTest : public TextOutputTest {
 protected:
  // Each test starts from a one-character point text at (100, 200); drawn text is placed just
  // above it.
  void SetUp() override {
    TextOutputTest::SetUp();
    base = PointText({100, 200}, u"\u25cb");
  }
  // A sub-run character; its index.
  int16_t Sub(const char* ch, float askedWidth, float askedHeight = 14, int16_t flags = 0) {
    // The element is zeroed so every field left unset is 0. The index returned by AppendSubRunCopy
    // is what the Draw calls take as the first of a run.
    LayoutElement e;
    std::memset(&e, 0, sizeof e);
    e.kind = kElementText;
    e.asked_width = askedWidth;
    e.asked_height = askedHeight;
    e.text.char_style = style;
    e.text.para_style = para;
    e.text.flags = flags;
    e.text.h_factor = 1;
    e.text.v_factor = 1;
    std::strcpy(e.text.character, ch);
    return static_cast<int16_t>(AppendSubRunCopy(e));
  }
  // The point text made just above the base; null when there is none.
  ArtHandle Made() {
    ArtHandle above = nullptr;
    // The drawn text is expected to be inserted as the base's prior sibling.
    sAIArt->GetArtPriorSibling(base, &above);
    return above;
  }
  // Returns a reference, so a test sees the asked widths that the draw calls rewrite.
  LayoutElement& SubRun(int i) { return LayoutSubRuns.entries[i]; }

  ArtHandle base = nullptr;
};

TEST_F(CombinedRubyOutputTest, GroupsAreFittedIntoTheBaseBox) {
  // Kind 0 squeezes only horizontally: four 6-pt letters (24 pt) in a 12-pt box give 0.5, while
  // four 2-pt letters (8 pt) fit and keep 1. Kinds 1, 2 and 4 fit into 70 % of the box, 8.4 pt,
  // for 8.4 / 24. The anchor's x is the box centre, 100 + 12 / 2 = 106.
  struct Case {
    int16_t kind;
    float width;  // of each of four letters
    RealPoint anchor;
    double h, v;
    bool white;
  } cases[] = {
      {0, 6, {106, 200}, 0.5, 1, false},
      {0, 2, {106, 200}, 1, 1, false},                    // fits: not enlarged
      {1, 6, {106, 201.26}, 8.4 / 24, 0.7, false},        // 70 % of the box, 0.15 lower
      {2, 6, {106, 201.26}, 8.4 / 24, 0.7, true},         // black enclosure: letters in white
      {4, 6, {106, 201.26}, 8.4 / 24, 0.7, true},
  };
  for (const Case& c : cases) {
    Fresh();
    base = PointText({100, 200}, u"\u25cb");
    const int16_t first = Sub("A", c.width);
    for (const char* ch : {"B", "C", "D"}) Sub(ch, c.width);
    RealPoint q{100, 200};
    // q passes in the base position and receives the drawn text's anchor.
    DrawCombinedChars(base, first, 4, c.kind, 12, 12, &q);
    const ArtHandle made = Made();
    ASSERT_NE(made, nullptr) << c.kind;
    EXPECT_EQ(Text(made), u"ABCD");
    EXPECT_NEAR(Anchor(made).h, c.anchor.h, 1e-9) << c.kind;
    EXPECT_NEAR(Anchor(made).v, c.anchor.v, 1e-9) << c.kind;
    EXPECT_NEAR(q.v, c.anchor.v, 1e-9);
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(CharAt(made, i).getReal(kCharHorizontalScale), c.h, 1e-6) << c.kind;
      EXPECT_NEAR(CharAt(made, i).getReal(kCharVerticalScale), c.v, 1e-6) << c.kind;
      // Each sub-run's asked width is rewritten to its scaled width, for example 6 × 0.5 = 3 for
      // kind 0.
      EXPECT_NEAR(SubRun(first + i).asked_width, c.width * c.h, 1e-5);
    }
    const FxColor fill = CharAt(made, 0).getColor(kCharFillColor);
    EXPECT_EQ(fill.kind, kGrayColor);
    // A gray fill of 0 gives the white letters used inside a black enclosure.
    EXPECT_EQ(fill.gray, c.white ? 0 : 1) << c.kind;
    EXPECT_EQ(ParaAt(made, 0).getInt(kParaJustification), kCenterJustify);
  }
}

TEST_F(CombinedRubyOutputTest, TrailingBlanksAreNotDrawnAndNothingLeftDrawsNothing) {
  const int16_t first = Sub("1", 6);
  Sub("2", 6);
  Sub(" ", 6);
  RealPoint q{100, 200};
  // The trailing blank is dropped before fitting. Two 6-pt letters then fill the 12-pt box
  // exactly, so the scale stays 1.
  DrawCombinedChars(base, first, 3, 0, 12, 12, &q);
  ASSERT_NE(Made(), nullptr);
  EXPECT_EQ(Text(Made()), u"12");
  EXPECT_EQ(CharAt(Made(), 0).getReal(kCharHorizontalScale), 1);  // 12 over 12

  Fresh();
  base = PointText({100, 200}, u"\u25cb");
  const int16_t blank = Sub(" ", 6);
  Sub(" ", 6);
  q = {100, 200};
  // A run made only of blanks produces no text at all.
  DrawCombinedChars(base, blank, 2, 1, 12, 12, &q);
  EXPECT_EQ(Made(), nullptr);
}

// Letters with 0 width keep a scale of 1 in both directions, so a zero size never turns into a
// scale.
TEST_F(CombinedRubyOutputTest, ZeroWidthsOrHeightsKeepTheScale) {
  const int16_t first = Sub("A", 0, 2);
  Sub("B", 0, 2);
  RealPoint q{100, 200};
  DrawCombinedChars(base, first, 2, 0, 12, 12, &q);
  ASSERT_NE(Made(), nullptr);
  EXPECT_EQ(CharAt(Made(), 0).getReal(kCharHorizontalScale), 1);
  EXPECT_EQ(CharAt(Made(), 0).getReal(kCharVerticalScale), 1);
}

// b and c are joined into a's text. b's own RGB colour does not show, and c, flagged superscript,
// comes out at size 6.
TEST_F(CombinedRubyOutputTest, EqualNeighboursAreWrittenWithTheFirstOnesFeatures) {
  const int16_t first = Sub("a", 3);
  Sub("b", 3);
  Sub("c", 3, 14, kStyleSup);
  SubRun(first + 1).text.colour = {kColourRgb, {0, 65535, 0, 0}};
  RealPoint q{100, 200};
  DrawCombinedChars(base, first, 3, 0, 12, 12, &q);
  ASSERT_NE(Made(), nullptr);
  EXPECT_EQ(Text(Made()), u"abc");
  EXPECT_EQ(CharAt(Made(), 1).getColor(kCharFillColor).kind, kGrayColor);  // a's, not its own
  EXPECT_EQ(CharAt(Made(), 2).getReal(kCharSize), 6);
}

TEST_F(CombinedRubyOutputTest, CombinedCharactersStayHorizontalInVerticalWriting) {
  // In vertical writing the combined text stays horizontal; its anchor keeps the base's x and is
  // lowered 10.2 pt.
  g().writing_direction = 1;
  const int16_t first = Sub("1", 6);
  Sub("2", 6);
  RealPoint q{100, 200};
  DrawCombinedChars(base, first, 2, 0, 12, 12, &q);
  ASSERT_NE(Made(), nullptr);
  int16_t o = -1;
  sAITextFrame->GetOrientation(Made(), &o);
  EXPECT_EQ(o, kHorizontalText);
  EXPECT_NEAR(Anchor(Made()).h, 100, 1e-9);  // x kept
  EXPECT_NEAR(Anchor(Made()).v, 200 - 10.2, 1e-9);
}

TEST_F(CombinedRubyOutputTest, ReadingAnchorsInBothDirections) {
  struct Case {
    int direction;
    RealPoint anchor;
    int16_t orientation;
  } cases[] = {{0, {106, 211.1}, kHorizontalText}, {1, {109, 194}, kVerticalText}};
  for (const Case& c : cases) {
    Fresh();
    base = PointText({100, 200}, u"\u65b0");
    g().writing_direction = c.direction;
    const int16_t first = Sub("\xE3\x81\x97", 12);
    RealPoint q{100, 200};
    DrawRubyText(base, first, 1, 1, 1, 12, 14, &q);
    ASSERT_NE(Made(), nullptr);
    EXPECT_NEAR(Anchor(Made()).h, c.anchor.h, 1e-9) << c.direction;
    EXPECT_NEAR(Anchor(Made()).v, c.anchor.v, 1e-9) << c.direction;
    int16_t o = -1;
    sAITextFrame->GetOrientation(Made(), &o);
    EXPECT_EQ(o, c.orientation);
  }
}

TEST_F(CombinedRubyOutputTest, SpacingScalesTheReadingAndSpreadsIt) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  struct Case {
    double spacing, offset;
    std::u16string text;
    double h, spacer;  // reading and spacer horizontal scales
    double x;
  } cases[] = {
      {3, 0, u"\u3057\u3000\u3093", 0.5, 1, 100},
      {2, 0, u"\u3057\u3000\u3093", 0.5, 0.5, 100},
      {0.6, 0, u"\u3057\u3093", 0.3, 0, 100},
      {inf, nan, u"\u3057\u3093", 0.5, 0, 100},  // drawn as spacing 1, offset 0
  };
  for (const Case& c : cases) {
    Fresh();
    base = PointText({100, 200}, u"\u65b0");
    const int16_t first = Sub("\xE3\x81\x97", 12);
    Sub("\xE3\x82\x93", 12);
    RealPoint q{100, 200};
    DrawRubyText(base, first, 2, c.spacing, c.offset, 12, 14, &q);
    const ArtHandle made = Made();
    ASSERT_NE(made, nullptr) << c.spacing;
    EXPECT_EQ(Text(made), c.text) << c.spacing;
    EXPECT_NEAR(CharAt(made, 0).getReal(kCharHorizontalScale), c.h, 1e-6) << c.spacing;
    EXPECT_NEAR(CharAt(made, 0).getReal(kCharVerticalScale), 0.5, 1e-6);
    if (c.spacer > 0) {
      EXPECT_NEAR(CharAt(made, 1).getReal(kCharHorizontalScale), c.spacer, 1e-6) << c.spacing;
    }
    EXPECT_NEAR(Anchor(made).h, c.x, 1e-9);
    EXPECT_TRUE(std::isfinite(Anchor(made).v));
    // The first sub-run's asked width becomes 12 times the reading's horizontal scale.
    EXPECT_NEAR(SubRun(first).asked_width, 12 * c.h, 1e-5);
  }
}

TEST_F(CombinedRubyOutputTest, ARefusedPointTextDrawsNothing) {
  const int16_t first = Sub("A", 6);
  // With point-text creation refused, neither draw call leaves text behind, and the sub-run keeps
  // its asked width of 6.
  host::InjectFailure({kAITextFrameSuite, "NewPointText"});
  RealPoint q{100, 200};
  DrawCombinedChars(base, first, 1, 0, 12, 12, &q);
  DrawRubyText(base, first, 1, 2, 0, 12, 14, &q);
  EXPECT_EQ(Made(), nullptr);
  EXPECT_EQ(SubRun(first).asked_width, 6);
}

}  // namespace
