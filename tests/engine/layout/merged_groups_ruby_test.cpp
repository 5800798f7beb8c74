// Combined groups and ruby of a merged frame, set as point texts over their bases through the
// stand-in host: anchors, fit factors, colours and the spacers of a spread reading.
#include "engine/layout/MergedGroupsRuby.h"

#include <cfloat>
#include <cmath>

#include "MergeFixture.h"
#include "engine/layout/FrameTextMerge.h"
#include "engine/layout/GlyphOrigins.h"

namespace {

class MergedGroupsRubyTest : public MergeTest {
 protected:
  // Merges a scripted 12-pt frame and keeps the base's origin before the tables are freed.
  ArtHandle Merge(const std::u16string& text, int16_t orientation = kHorizontalText) {
    ArtHandle frame = AreaText({10, 300, 210, 100}, text, orientation);
    Tag(frame, "folix2_script", "x");
    ArtHandle merged = MergeFrameText(frame, 0, 0);
    EXPECT_NE(merged, nullptr);
    return merged;
  }
  // The point texts made above the merged frame, front first.
  std::vector<ArtHandle> PointTexts(ArtHandle merged) {
    std::vector<ArtHandle> out;
    for (ArtHandle a : LayerArt()) {
      int16_t type = -1;
      if (a != merged && sAITextFrame->GetType(a, &type) == kNoErr && type == kPointTextType) out.push_back(a);
    }
    return out;
  }
  RealPoint Anchor(ArtHandle text) {
    RealPoint p{};
    EXPECT_EQ(sAITextFrame->GetPointTextAnchor(text, &p), kNoErr);
    return p;
  }
  RealPoint Origin(ArtHandle frame, int32_t i) {
    RealPoint p{};
    GetGlyphOriginAt(frame, i, &p);
    return p;
  }
  int16_t Orientation(ArtHandle text) {
    int16_t o = -1;
    EXPECT_EQ(sAITextFrame->GetOrientation(text, &o), kNoErr);
    return o;
  }
};

TEST_F(MergedGroupsRubyTest, EnclosureIsSetAboveItsPlaceholderAtSeventyPercent) {
  ArtHandle merged = Merge(u"a<WROUND>1</WROUND>b");
  ASSERT_NE(merged, nullptr);
  const std::vector<ArtHandle> texts = PointTexts(merged);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(LayerArt().front(), texts[0]);  // above the merged frame
  EXPECT_EQ(Text(texts[0]), u"1");
  const RealPoint base = Origin(merged, 1);
  ASSERT_NE(base.h, DBL_MAX);
  EXPECT_NEAR(Anchor(texts[0]).h, base.h + 6, 1e-6);
  EXPECT_NEAR(Anchor(texts[0]).v, base.v + 1.26, 1e-6);
  EXPECT_EQ(Orientation(texts[0]), kHorizontalText);
  EXPECT_EQ(ParaAt(texts[0], 0).getInt(kParaJustification), 2);
  // A single digit is narrower than 70 % of the em: its scale is kept.
  EXPECT_NEAR(CharAt(texts[0], 0).getReal(kCharHorizontalScale), 1.0, 1e-6);
}

TEST_F(MergedGroupsRubyTest, BlackEnclosuresAreWrittenInGrayZero) {
  struct Case {
    const char16_t* text;
    bool gray;
  } cases[] = {{u"<BROUND>1</BROUND>", true}, {u"<BSQUARE>2</BSQUARE>", true}, {u"<WSQUARE>3</WSQUARE>", false}};
  for (const Case& c : cases) {
    ArtHandle merged = Merge(c.text);
    ASSERT_NE(merged, nullptr);
    const std::vector<ArtHandle> texts = PointTexts(merged);
    ASSERT_EQ(texts.size(), 1u);
    const FxColor fill = CharAt(texts[0], 0).getColor(kCharFillColor);
    if (c.gray) {
      EXPECT_EQ(fill.kind, kGrayColor);
      EXPECT_EQ(fill.gray, 0.0);
    } else {
      EXPECT_FALSE(fill.kind == kGrayColor && fill.gray == 0.0);
    }
    for (ArtHandle a : LayerArt()) sAIArt->DisposeArt(a);
  }
}

TEST_F(MergedGroupsRubyTest, VerticalKumimojiIsFittedIntoTheEmAsHorizontalText) {
  ArtHandle merged = Merge(u"<KUMIMOJI>ABCD</KUMIMOJI>", kVerticalText);
  ASSERT_NE(merged, nullptr);
  const std::vector<ArtHandle> texts = PointTexts(merged);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(Text(texts[0]), u"ABCD");
  EXPECT_EQ(Orientation(texts[0]), kHorizontalText);
  // Summed width of four letters over the 12-pt em.
  double width = 0;
  FontKey font = nullptr;
  ASSERT_EQ(sAIFont->FontFromTextFont(CharAt(texts[0], 0).getFont(), &font), kNoErr);
  for (char16_t c : std::u16string(u"ABCD")) {
    Real ems = 0;
    sAIFont->GlyphAdvance(font, c, &ems);
    width += 12 * ems;
  }
  const double factor = std::min(12 / width, 1.0);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(CharAt(texts[0], i).getReal(kCharHorizontalScale), factor, 1e-6) << i;
  const RealPoint base = Origin(merged, 0);
  ASSERT_NE(base.h, DBL_MAX);
  EXPECT_NEAR(Anchor(texts[0]).h, base.h, 1e-6);
  EXPECT_NEAR(Anchor(texts[0]).v, base.v - 0.85 * 12, 1e-6);
}

TEST_F(MergedGroupsRubyTest, ReadingIsSetAtHalfSizeAndSpreadWithIdeographicSpaces) {
  ArtHandle merged = Merge(u"<SOUND VAL=\"しんぶん\">新聞</SOUND>");
  ASSERT_NE(merged, nullptr);
  const std::vector<ArtHandle> texts = PointTexts(merged);
  ASSERT_EQ(texts.size(), 2u);  // one reading per base character
  // Each is put directly above the merged frame, so the first base's reading ends up in front.
  const std::u16string first = Text(texts[0]), second = Text(texts[1]);
  EXPECT_EQ(first + second, u"しんぶん");
  for (ArtHandle t : texts) {
    EXPECT_EQ(CharAt(t, 0).getReal(kCharSize), 6.0);
    EXPECT_EQ(ParaAt(t, 0).getInt(kParaJustification), 0);
  }
  const RealPoint base = Origin(merged, 0);
  ASSERT_NE(base.h, DBL_MAX);
  EXPECT_NEAR(Anchor(texts[0]).v, base.v + 0.85 * 12 + 0.15 * 6, 1e-6);
}

// Direct calls on hand-built readings: spacing above 1 adds spacers between the characters,
// below 1 narrows them, and a non-finite spacing or offset is drawn as 1 and 0.
TEST_F(MergedGroupsRubyTest, RubySpacingTable) {
  ArtHandle frame = AreaText({10, 300, 210, 100}, u"x");
  InlineStyleRecord style{};
  style.size = 12;
  style.horizontal_scale = 1;
  style.vertical_scale = 1;
  ASSERT_GE(InternInlineStyle(style), 0);
  for (const char* ch : {"\xE3\x81\x82", "\xE3\x81\x84"}) {
    CharEntry e{};
    e.style = 0;
    e.paragraph = -1;
    std::snprintf(e.character, sizeof e.character, "%s", ch);
    ASSERT_TRUE(AppendCharEntry(InlineAuxList, e));
  }
  struct Case {
    int count;
    double spacing, offset;
    std::u16string text;
    double scale, spacerScale, dx;
  } cases[] = {
      {2, 2.0, 0, u"あ\u3000い", 1.0, 1.0, 0},
      {1, 2.0, 0, u"あ", 1.0, 0, 0},
      {2, 0.6, 1, u"あい", 0.6, 0, 6},
      {2, INFINITY, NAN, u"あい", 1.0, 0, 0},
  };
  const RealPoint origin{100, 200};
  for (const Case& c : cases) {
    PlaceRubyText(frame, 0, c.count, c.spacing, c.offset, 12, 12, origin);
    ArtHandle t = LayerArt().front();
    ASSERT_NE(t, frame);
    EXPECT_EQ(Text(t), c.text) << c.spacing;
    EXPECT_NEAR(CharAt(t, 0).getReal(kCharHorizontalScale), c.scale, 1e-6);
    if (c.spacerScale != 0) {
      EXPECT_NEAR(CharAt(t, 1).getReal(kCharHorizontalScale), c.spacerScale, 1e-6);
    }
    EXPECT_NEAR(Anchor(t).h, 100 + c.dx, 1e-6) << c.spacing;
    EXPECT_NEAR(Anchor(t).v, 200 + 0.85 * 12 + 0.15 * 6, 1e-6);
    sAIArt->DisposeArt(t);
  }
  // A group of blanks only measures nothing and keeps factor 1.
  PlaceKumimojiText(frame, 0, 0, 0, 12, 12, origin);
  EXPECT_EQ(LayerArt().front(), frame);
}

TEST_F(MergedGroupsRubyTest, AnOversetBaseGetsNoPointText) {
  ArtHandle frame = AreaText({10, 300, 40, 285}, u"<WROUND>1</WROUND>");
  Tag(frame, "folix2_script", "x");
  // Fill the little frame first so the placeholder lands past its end.
  Range(frame).insertBefore(u"overset text that does not fit ");
  ArtHandle merged = MergeFrameText(frame, 0, 0);
  ASSERT_NE(merged, nullptr);
  EXPECT_TRUE(PointTexts(merged).empty());
}

}  // namespace
