// Laid-out characters as point-text runs through the stand-in host: run joining, tume pairing
// and the first-line shift, the element's own features, underline and strike-through, and the
// aligned rebuild of a finished run.
#include "engine/output/TextRunOutput.h"

#include <algorithm>

#include "TextOutputFixture.h"
#include "engine/output/ElementFeatures.h"
#include "host/core/Failures.h"

namespace {

using TextRunOutputTest = TextOutputTest;

// A ends where B starts (10 + 12 = 22) at the same y and line height, so the two share one point
// text. C also adjoins B, but its 20-pt line height starts a second point text on the same y.
TEST_F(TextRunOutputTest, SideBySideCharactersShareAPointTextAndAnotherLineHeightStartsOne) {
  const int16_t a = Char("A", 10, -20, 12, 14);
  const int16_t b = Char("B", 22, -20, 12, 14);
  Char("C", 34, -20, 12, 20);
  // The two joined characters use different colour models, so each character must keep its own
  // fill inside the shared run.
  Element(a).text.colour = {kColourRgb, {0, 65535, 0, 0}};
  Element(b).text.colour = {kColourCmyk, {0, 0, 65535, 0}};
  // Char gives consecutive element indices, so b + 1 is C and the range draws all three.
  Draw(a, b + 1);

  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(Text(texts[0]), u"AB");
  EXPECT_EQ(Text(texts[1]), u"C");
  // Baseline inside the 14-pt line: -20 - (12 * 0.85 + 1), moved by the frame's top left.
  EXPECT_NEAR(Anchor(texts[0]).h, 110, 1e-9);
  // -20 - 11.2 = -31.2 in layout space, and the frame's top at 500 gives 468.8. Likewise x 10 plus
  // the frame's left at 100 gives 110.
  EXPECT_NEAR(Anchor(texts[0]).v, 468.8, 1e-9);
  EXPECT_EQ(CharAt(texts[0], 0).getColor(kCharFillColor).kind, kThreeColor);
  // A colour component of 65535 arrives as 1 in the host colour; here the third CMYK component
  // becomes yellow.
  EXPECT_EQ(CharAt(texts[0], 1).getColor(kCharFillColor).kind, kFourColor);
  EXPECT_EQ(CharAt(texts[0], 1).getColor(kCharFillColor).yellow, 1);
  // After the draw the run stays open on C. C is both the last text element and the first element
  // of the run whose point text is the second text, so a later draw can extend it.
  EXPECT_EQ(Run().last_text_element, b + 1);
  EXPECT_EQ(Run().first_element, b + 1);
  EXPECT_EQ(Run().point_text, texts[1]);
}

// The first character is 12 wide. A second character marked tume_left or tume_center either pairs
// with it, which shows as one text with negative tracking, or starts its own run whose paragraph
// gets a negative first-line indent.
TEST_F(TextRunOutputTest, TumePairsCloseUpAndAShiftedRunStartIndentsItsFirstLine) {
  struct Case {
    int16_t secondKind;
    float secondWidth;
    int32_t tracking0, tracking1;
    size_t texts;
    double indent1;  // first-line indent of the second character's paragraph
  } cases[] = {
      {2, 6, -500, 0, 1, 0},     // tume_left half as wide: closes up behind the first
      {3, 6, -250, -250, 1, 0},  // tume_center: a pair of quarters
      {2, 9, 0, 0, 2, -6},       // not half as wide: a run of its own, shifted by its advance
      {3, 9, 0, -250, 2, -3},    // tume_center shifts by half
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh document, so the previous case's open run cannot carry over.
    Fresh();
    const int16_t a = Char("\xE3\x80\x81", 10, -20, 12, 14);
    const int16_t b = Char("\xE3\x80\x8C", 22, -20, c.secondWidth, 14);
    Element(b).text.tume = c.secondKind;
    // The unpaired cases shift by this advance of 6: all of it for tume_left (-6) and half of it
    // for tume_center (-3).
    Element(b).text.advance = 6;
    Draw(a, b);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), c.texts) << c.secondKind << " " << c.secondWidth;
    const ArtHandle second = texts.back();
    // A paired second character is index 1 of the single text; an unpaired one is index 0 of its
    // own text.
    const int32_t at = c.texts == 1 ? 1 : 0;
    EXPECT_EQ(CharAt(texts[0], 0).getInt(kCharTracking), c.tracking0) << c.secondKind;
    EXPECT_EQ(CharAt(second, at).getInt(kCharTracking), c.tracking1) << c.secondKind;
    EXPECT_EQ(ParaAt(second, at).getReal(kParaFirstLineIndent), c.indent1) << c.secondKind;
  }
}

TEST_F(TextRunOutputTest, ParagraphIsLeftWithoutIndentsOrSets) {
  // A single 6-wide character is element 1, so drawing 1 through 1 makes exactly one text.
  Draw(Char("a", 10, -20, 6, 14), 1);
  const auto p = ParaAt(Texts()[0], 0);
  EXPECT_EQ(p.getInt(kParaJustification), kLeftJustify);
  EXPECT_EQ(p.getReal(kParaFirstLineIndent), 0);
  EXPECT_EQ(p.getReal(kParaStartIndent), 0);
  EXPECT_EQ(p.getKinsoku(), nullptr);
}

TEST_F(TextRunOutputTest, SizeCodesSupSubAndScales) {
  struct Case {
    int16_t code, flags;
    float scale;
    float size, shift, hscale;
  } cases[] = {
      {104, 0, 1, 18, 0, 1},     {-2, 0, 1, 6, 0, 1},       {6, 0, 1, 48, 0, 1},
      {0, 0, 1, 12, 0, 1},       {0, kStyleSup, 1, 6, 7.2f, 1}, {0, kStyleSub, 2, 6, -6, 2},
      {0, 0, 150, 12, 0, 100},  // the host takes at most 100
  };
  // i starts at 1 and goes up once per case, so i - 1 ends as the last element made (7 for seven
  // cases).
  int16_t i = 1;
  float x = 10;
  for (const Case& c : cases) {
    const int16_t e = Char("a", x, -20, 6, 14, c.flags);
    Element(e).text.size_code = c.code;
    Element(e).text.h_factor = c.scale;
    Element(e).text.v_factor = c.scale;
    // Stepping x by the width of 6 keeps each character adjoining the one before, so all seven
    // land in one text and character k matches case k.
    x += 6;
    ++i;
  }
  Draw(1, static_cast<int16_t>(i - 1));
  const ArtHandle text = Texts().at(0);
  for (size_t k = 0; k < std::size(cases); ++k) {
    const auto f = CharAt(text, static_cast<int32_t>(k));
    EXPECT_FLOAT_EQ(static_cast<float>(f.getReal(kCharSize)), cases[k].size) << k;
    EXPECT_FLOAT_EQ(static_cast<float>(f.getReal(kCharBaselineShift)), cases[k].shift) << k;
    EXPECT_FLOAT_EQ(static_cast<float>(f.getReal(kCharHorizontalScale)), std::min(cases[k].hscale, 100.0f)) << k;
  }
}

// OutputStyleClass maps style flags together with the character to a class index, where -1 means
// no class. The same italic flag gives 2 for a plain letter, and the heading rows show that the
// result also depends on the character and on the bits combined with kStyleHeading.
TEST_F(TextRunOutputTest, StyleClasses) {
  struct Case {
    int16_t flags;
    const char* ch;
    int cls;
  } cases[] = {
      {kStyleBold | kStyleItalic, "a", 0},
      {kStyleStrong, "a", 1},
      {kStyleItalic, "a", 2},
      {kStyleItalic | kStyleHeading, "\xE3\x81\x82", -1},  // no class even inside a heading
      {kStyleHeading, "\xE3\x81\x82", 4},
      {kStyleHeading | 5, "a", 9},
      {kStyleHeading | 6, "a", -1},
      {kStyleTeletype, "a", 3},
      {kStyleUnderline, "a", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(OutputStyleClass(c.flags, c.ch), c.cls) << c.flags;
}

TEST_F(TextRunOutputTest, FontFromTheClassPrefixOrTheFace) {
  // key(i) is the i-th entry of the host's font list, used to compare against the font each
  // element's character style resolves to.
  auto key = [](int i) {
    FontKey k = nullptr;
    sAIFont->IndexFontList(i, &k);
    return k;
  };
  // Row 0's font name is matched against the font list for the bold character's class. Row 1's
  // name matches no font, so the strong character keeps the record's font even though it also
  // carries a face.
  std::strcpy(g().HtmlStyleRow[0].font, "StandinSerif");
  std::strcpy(g().HtmlStyleRow[1].font, "Nothing");
  const int16_t bold = Char("a", 10, -20, 6, 14, kStyleBold);
  const int16_t strong = Char("a", 16, -20, 6, 14, kStyleStrong | kStyleFace);
  const int16_t face = Char("a", 22, -20, 6, 14, kStyleFace);
  const int16_t plain = Char("a", 28, -20, 6, 14);
  Element(strong).text.face = 2;
  Element(face).text.face = 2;
  EXPECT_EQ(ElementCharStyle(Element(bold)).font_key, key(3));
  EXPECT_EQ(ElementCharStyle(Element(strong)).font_key, key(0));  // no match keeps the record's
  // With no class, an element flagged kStyleFace takes its font from face 2, which is key(1);
  // without the flag it keeps key(0).
  EXPECT_EQ(ElementCharStyle(Element(face)).font_key, key(1));
  EXPECT_EQ(ElementCharStyle(Element(plain)).font_key, key(0));

  // Searched once per class: more characters read no more font names.
  host::SetCallLogEnabled(true);
  // Fifty more lookups for the same class are logged. No GetFontName call means the earlier match
  // was kept for the class.
  for (int k = 0; k < 50; ++k) ElementCharStyle(Element(bold));
  const auto names = std::count(host::CallLog().begin(), host::CallLog().end(), "AI Font Suite/GetFontName");
  host::SetCallLogEnabled(false);
  EXPECT_EQ(names, 0);
  // A changed prefix is searched again.
  std::strcpy(g().HtmlStyleRow[0].font, "StandinMincho");
  // Changing the row's text makes the next lookup search the list again, this time landing on
  // key(1).
  EXPECT_EQ(ElementCharStyle(Element(bold)).font_key, key(1));
}

// Underline and strike-through each become one open, stroked 0.5-pt path across the character.
// With both flags set, only the strike-through line at -27 is drawn.
TEST_F(TextRunOutputTest, UnderlineAndStrikeAreOneHalfPointLine) {
  struct Case {
    int16_t flags;
    double y;  // layout y of the line
  } cases[] = {{kStyleUnderline, -34}, {kStyleStrike, -27}, {kStyleUnderline | kStyleStrike, -27}};
  for (const Case& c : cases) {
    Fresh();
    // The character spans x 10 to 16, so the line runs from 110 to 116 after the frame's left of
    // 100, at 500 plus the layout y.
    Draw(Char("a", 10, -20, 6, 14, c.flags), 1);
    const auto paths = Paths();
    ASSERT_EQ(paths.size(), 1u) << c.flags;
    int16_t n = 0;
    sAIPath->GetPathSegmentCount(paths[0], &n);
    ASSERT_EQ(n, 2);
    PathSegment s[2];
    sAIPath->GetPathSegments(paths[0], 0, 2, s);
    EXPECT_NEAR(s[0].p.h, 110, 1e-9);
    EXPECT_NEAR(s[1].p.h, 116, 1e-9);
    EXPECT_NEAR(s[0].p.v, 500 + c.y, 1e-9);
    EXPECT_NEAR(s[1].p.v, 500 + c.y, 1e-9);
    uint8_t closed = 1;
    sAIPath->GetPathClosed(paths[0], &closed);
    EXPECT_EQ(closed, 0);
    PathStyle st{};
    sAIPathStyle->GetPathStyle(paths[0], &st);
    EXPECT_EQ(st.fillPaint, 0);
    EXPECT_EQ(st.strokePaint, 1);
    EXPECT_EQ(st.stroke.width, 0.5);
    EXPECT_EQ(st.stroke.cap, kButtCap);
    EXPECT_EQ(st.stroke.miterLimit, 4.0);
    EXPECT_EQ(st.stroke.color.kind, kGrayColor);
    EXPECT_EQ(st.stroke.color.gray, 1);
    // The line is drawn in addition to the character's text, not in place of it.
    EXPECT_EQ(Texts().size(), 1u);
  }
}

// Centred line: two characters of a 14-pt run, one of a 20-pt run, then a new line.
class CentredLineTest : public TextOutputTest {
 protected:
  void Line() {
    Char("a", 10, -20, 12, 14, 0, 1);
    Char("b", 22, -20, 12, 14, 0, 1);
    Char("c", 34, -20, 12, 20, 0, 1);
    // d at y -40 begins a new line, and that is what finishes the line holding a, b and c.
    Char("d", 10, -40, 12, 14, 0, 1);
  }
};

// When all four are drawn, the line change at d rebuilds, centred, only the run that was open at
// that point (c). The earlier run ab had already been finished as a left-aligned text and stays
// that way.
TEST_F(CentredLineTest, OnlyTheRunEndingAtTheLineChangeIsRebuilt) {
  Line();
  Draw(1, 4);
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(Text(texts[0]), u"ab");
  EXPECT_EQ(ParaAt(texts[0], 0).getInt(kParaJustification), kLeftJustify);
  // The rebuilt run lies just below the one it replaced, so under the next run's text.
  EXPECT_EQ(Text(texts[1]), u"c");
  EXPECT_EQ(ParaAt(texts[1], 0).getInt(kParaJustification), kCenterJustify);
  // (34 + 34) / 2 + 12 / 2, and -20 - (18 * 0.85 + 1).
  EXPECT_NEAR(Anchor(texts[1]).h, 140, 1e-9);
  // 40 + 100 = 140 horizontally. Vertically, -20 - 16.3 = -36.3, plus the frame's top of 500,
  // gives 463.7.
  EXPECT_NEAR(Anchor(texts[1]).v, 463.7, 1e-9);
  EXPECT_EQ(Text(texts[2]), u"d");
  // d's run is left open as the current point text.
  EXPECT_EQ(Run().point_text, texts[2]);
  EXPECT_EQ(Run().first_element, 4);
}

// With alignment 2 the rebuilt run is right-justified and anchored at its right end: c spans 34 to
// 46, and adding the frame's left of 100 gives 146.
TEST_F(CentredLineTest, RightAlignedAnchorIsTheRunsEnd) {
  Line();
  for (int16_t i = 1; i <= 4; ++i) Element(i).alignment = 2;
  Draw(1, 4);
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(ParaAt(texts[1], 0).getInt(kParaJustification), kRightJustify);
  EXPECT_NEAR(Anchor(texts[1]).h, 146, 1e-9);
}

TEST_F(CentredLineTest, ANewRunThatCannotBeMadeLeavesNoCurrentPointText) {
  Line();
  // Drawing 1 to 3 leaves c's run open. Drawing 4 then triggers its rebuild, which replaces that
  // point text, and the new run for d is the one that fails.
  Draw(1, 3);
  const ArtHandle finished = Run().point_text;
  // The rebuild's point text is made, the next run's is refused.
  host::InjectFailure({kAITextFrameSuite, "NewPointText", 0, 2});
  Draw(4, 4);
  // The replaced text is gone and the failed run leaves no point text and a first element of -1.
  // last_text_element still names c, and only ab and the rebuilt c remain.
  EXPECT_FALSE(Alive(finished));
  EXPECT_EQ(Run().point_text, nullptr);
  EXPECT_EQ(Run().first_element, -1);
  EXPECT_EQ(Run().last_text_element, 3);
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(Text(texts[1]), u"c");
}

TEST_F(TextRunOutputTest, VerticalRunsAreVerticalTextAnchoredOnTheCentreLine) {
  // writing_direction 1 makes the run vertical text.
  g().writing_direction = 1;
  Draw(Char("a", 10, -20, 12, 14), 1);
  const ArtHandle text = Texts().at(0);
  int16_t o = -1;
  sAITextFrame->GetOrientation(text, &o);
  EXPECT_EQ(o, kVerticalText);
  // (10, -20 - (12 * 0.5 + 1)) turned: (y + right, -x + top).
  EXPECT_NEAR(Anchor(text).h, 273, 1e-9);
  // From x 10 and y -20 - 7 = -27: h = -27 + 300 = 273 and v = -10 + 500 = 490, so the frame's
  // right is at 300 and its top at 500.
  EXPECT_NEAR(Anchor(text).v, 490, 1e-9);
}

}  // namespace
