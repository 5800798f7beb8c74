// Rebuilding a finished run as an aligned point text through the stand-in host.
#include "engine/output/AlignedPointText.h"

#include "../layout/MergeFixture.h"

namespace {

using AlignedPointTextTest = MergeTest;

// Each alignment code is paired with the paragraph justification the rebuilt text must carry: 1
// gives centre, 2 gives right, 0 gives left.
TEST_F(AlignedPointTextTest, RunIsRemadeBelowWithItsFeaturesAndJustification) {
  struct Case {
    int16_t alignment;
    int32_t justification;
  } cases[] = {{1, kCenterJustify}, {2, kRightJustify}, {0, kLeftJustify}};
  for (const Case& c : cases) {
    ArtHandle above = PointText({0, 0}, u"top");
    ArtHandle run = PointText({10, 20}, u"a\u65b0b", kVerticalText);
    // Moving "above" to the top lets the final layer check show that the rebuilt text takes the
    // run's place, directly beneath it.
    sAIArt->ReorderArt(above, kPlaceAboveAll, nullptr);
    ate::CharFeatures big(ate);
    big.setReal(kCharSize, 20);
    // Only the middle character gets 20 pt, so the checks below show that features are carried
    // over character by character.
    SetChars(run, 1, 2, big);

    ArtHandle made = RebuildPointTextAligned(run, c.alignment, {50, 60});
    ASSERT_NE(made, nullptr);
    // The run itself is disposed of once its replacement exists.
    EXPECT_FALSE(Alive(run));
    EXPECT_EQ(Text(made), u"a\u65b0b");
    RealPoint anchor{};
    ASSERT_EQ(sAITextFrame->GetPointTextAnchor(made, &anchor), kNoErr);
    EXPECT_EQ(anchor.h, 50);
    EXPECT_EQ(anchor.v, 60);
    int16_t orientation = -1;
    sAITextFrame->GetOrientation(made, &orientation);
    EXPECT_EQ(orientation, kVerticalText);
    EXPECT_EQ(CharAt(made, 1).getReal(kCharSize), 20);
    EXPECT_NE(CharAt(made, 0).getReal(kCharSize), 20);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ParaAt(made, i).getInt(kParaJustification), c.justification);
    EXPECT_EQ(LayerArt(), (std::vector<ArtHandle>{above, made}));
    sAIArt->DisposeArt(above);
    sAIArt->DisposeArt(made);
  }
}

TEST_F(AlignedPointTextTest, CharactersOutsideTheSixteenBitRangeStayWhole) {
  // Two of these characters need surrogate pairs in UTF-16. The text must come back equal, and the
  // size set on the first two characters must land on those same two characters.
  ArtHandle run = PointText({10, 20}, u"\U00020BB7\u91CEa\U0001F600");
  ate::CharFeatures big(ate);
  big.setReal(kCharSize, 20);
  SetChars(run, 0, 2, big);
  ArtHandle made = RebuildPointTextAligned(run, 1, {50, 60});
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(Text(made), u"\U00020BB7\u91CEa\U0001F600");
  EXPECT_EQ(CharAt(made, 0).getReal(kCharSize), 20);
  EXPECT_EQ(CharAt(made, 1).getReal(kCharSize), 20);
  EXPECT_NE(CharAt(made, 2).getReal(kCharSize), 20);
}

TEST_F(AlignedPointTextTest, ARefusedPointTextLeavesTheRunAlone) {
  ArtHandle run = PointText({10, 20}, u"ab");
  // When NewPointText is made to fail, no replacement is made: the function returns null, and the
  // run keeps its text.
  host::InjectFailure({kAITextFrameSuite, "NewPointText"});
  EXPECT_EQ(RebuildPointTextAligned(run, 1, {50, 60}), nullptr);
  EXPECT_TRUE(Alive(run));
  EXPECT_EQ(Text(run), u"ab");
}

}  // namespace
