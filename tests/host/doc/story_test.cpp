#include <gtest/gtest.h>

#include "DocSuites.h"
#include "host/doc/Lookup.h"

namespace {

class StoryTest : public DocFixture {
 protected:
  ate::Story StoryOf(ArtHandle frame) { return ate::Story::of(Range(frame), ate); }
  Real Size(ArtHandle frame, int32_t at, bool* assigned = nullptr) {
    return StoryOf(frame).range(at, at + 1).charFeatures().getReal(kCharSize, assigned);
  }
  void SetSize(ate::TextRange& r, Real size) {
    ate::CharFeatures f(ate);
    f.setReal(kCharSize, size);
    r.setLocalCharFeatures(f);
  }
};

TEST_F(StoryTest, InsertionTakesFeaturesOfThePreviousCharacterOverlaidWithWaitingOnes) {
  ArtHandle f = PointText({0, 0}, u"ab");
  ate::Story s = StoryOf(f);
  ate::TextRange b = s.range(1, 2);
  SetSize(b, 20);
  // Waiting features at 2: colour only; the inserted character keeps b's size.
  ate::TextRange end = s.range(2, 2);
  ate::CharFeatures red(ate);
  FxColor c{};
  c.kind = kThreeColor;
  c.red = 1;
  red.setColor(kCharFillColor, c);
  end.setLocalCharFeatures(red);
  end.insertAfter(u"c");
  EXPECT_EQ(Size(f, 2), 20);
  EXPECT_EQ(s.range(2, 3).charFeatures().getColor(kCharFillColor).kind, kThreeColor);
  EXPECT_NE(s.range(1, 2).charFeatures().getColor(kCharFillColor).kind, kThreeColor);
  // At 0 the character after gives the features.
  s.range(0, 0).insertAfter(u"z");
  EXPECT_EQ(Text(f), u"zabc");
  EXPECT_EQ(Size(f, 0), 12);
  ate::TextRange first = s.range(0, 1);
  SetSize(first, 30);
  s.range(0, 0).insertAfter(u"y");
  EXPECT_EQ(Size(f, 0), 30);
}

// As the host does: text put over a removed range takes the features of the range's first
// character, not of its neighbour; a story emptied whole keeps them for its next text.
TEST_F(StoryTest, TextInsertedOverARemovedRangeTakesItsFirstCharactersFeatures) {
  ArtHandle f = PointText({0, 0}, u"abcd");
  ate::Story s = StoryOf(f);
  ate::TextRange a = s.range(0, 1), bc = s.range(1, 3);
  SetSize(a, 30);
  SetSize(bc, 20);
  ate::TextRange replaced = s.range(1, 3);
  replaced.remove();
  replaced.insertAfter(u"XY");
  EXPECT_EQ(Text(f), u"aXYd");
  EXPECT_EQ(Size(f, 1), 20);
  EXPECT_EQ(Size(f, 2), 20);
  EXPECT_EQ(Size(f, 0), 30);

  ate::TextRange whole = s.range(0, 4);
  SetSize(whole, 11);
  whole.remove();
  EXPECT_EQ(Text(f), u"");
  s.range(0, 0).insertAfter(u"new");
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(Size(f, i), 11) << i;
}

TEST_F(StoryTest, WaitingFeaturesAreDroppedByAnyOtherEdit) {
  ArtHandle f = PointText({0, 0}, u"abcd");
  ate::Story s = StoryOf(f);
  ate::TextRange at2 = s.range(2, 2);
  SetSize(at2, 40);
  s.range(0, 1).remove();  // another edit
  s.range(1, 1).insertAfter(u"X");
  EXPECT_EQ(Text(f), u"bXcd");
  EXPECT_EQ(Size(f, 1), 12);
  // Waiting at one point, inserting at another, does not use them either.
  ate::TextRange at0 = s.range(0, 0);
  SetSize(at0, 40);
  s.range(4, 4).insertAfter(u"e");
  EXPECT_EQ(Size(f, 4), 12);
}

TEST_F(StoryTest, FeaturesAreAssignedOnlyWhereUniformOverTheRange) {
  ArtHandle f = PointText({0, 0}, u"abc");
  ate::Story s = StoryOf(f);
  ate::TextRange b = s.range(1, 2);
  SetSize(b, 20);
  bool assigned = true;
  EXPECT_EQ(s.range(0, 3).charFeatures().getReal(kCharSize, &assigned), 12);
  EXPECT_FALSE(assigned);
  // Uniform features stay assigned over the same range.
  s.range(0, 3).charFeatures().getReal(kCharHorizontalScale, &assigned);
  EXPECT_TRUE(assigned);
  EXPECT_EQ(Size(f, 1, &assigned), 20);
  EXPECT_TRUE(assigned);
  // Local features: only where every character has the same local value.
  s.range(1, 2).localCharFeatures().getReal(kCharSize, &assigned);
  EXPECT_TRUE(assigned);
  s.range(0, 2).localCharFeatures().getReal(kCharSize, &assigned);
  EXPECT_FALSE(assigned);
  s.range(0, 1).localCharFeatures().getReal(kCharHorizontalScale, &assigned);
  EXPECT_FALSE(assigned);
  // Nothing is capped: a scale of 15000 % stays.
  ate::TextRange all = s.range(0, 3);
  ate::CharFeatures wide(ate);
  wide.setReal(kCharHorizontalScale, 150.0);
  all.replaceOrAddLocalCharFeatures(wide);
  EXPECT_EQ(s.range(0, 3).charFeatures().getReal(kCharHorizontalScale, &assigned), 150.0);
  EXPECT_TRUE(assigned);
  EXPECT_EQ(Size(f, 1), 20);  // replace-or-add kept the size
  all.clearLocalCharFeatures();
  EXPECT_EQ(Size(f, 1), 12);
}

TEST_F(StoryTest, ParagraphFeaturesGoToTouchedParagraphsAndFollowSplits) {
  ArtHandle f = PointText({0, 0}, u"one\rtwo\rthree");
  ate::Story s = StoryOf(f);
  ate::ParaFeatures right(ate);
  right.setInt(kParaJustification, kRightJustify);
  // From inside "one" to inside "two": both paragraphs, not the third.
  ate::TextRange r = s.range(1, 5);
  r.setLocalParaFeatures(right);
  auto just = [&](int32_t at) { return s.range(at, at + 1).paraFeatures().getInt(kParaJustification); };
  EXPECT_EQ(just(0), kRightJustify);
  EXPECT_EQ(just(4), kRightJustify);
  EXPECT_EQ(just(8), kLeftJustify);
  bool assigned = true;
  s.range(0, 9).paraFeatures().getInt(kParaJustification, &assigned);
  EXPECT_FALSE(assigned);
  // A collapsed range sets its own paragraph; a CR inserted there splits it and
  // the new paragraph keeps the features.
  ate::TextRange at9 = s.range(9, 9);
  ate::ParaFeatures centre(ate);
  centre.setInt(kParaJustification, kCenterJustify);
  at9.setLocalParaFeatures(centre);
  EXPECT_EQ(just(8), kCenterJustify);
  s.range(10, 10).insertAfter(u"\r");
  EXPECT_EQ(Text(f), u"one\rtwo\rth\rree");
  EXPECT_EQ(just(11), kCenterJustify);
  // Joining paragraphs keeps the first one's features.
  s.range(3, 4).remove();
  EXPECT_EQ(just(3), kRightJustify);
}

TEST_F(StoryTest, KinsokuAndMojiKumiSetsAreNamedAndClearable) {
  int32_t n = 0;
  ASSERT_EQ(kinsoku->GetSize(kApplicationResources, &n), kNoErr);
  ASSERT_GT(n, 0);
  KinsokuRef hard = nullptr;
  ASSERT_EQ(kinsoku->Item(kApplicationResources, 0, &hard), kNoErr);
  TextUnit name[64];
  int32_t len = 0;
  ASSERT_EQ(kinsoku->GetName(hard, name, 64, &len), kNoErr);
  EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(name), static_cast<size_t>(len)), u"強い禁則");
  EXPECT_EQ(kinsoku->GetSize(kDocumentResources, &n), kNoErr);
  EXPECT_EQ(n, 0);
  doc->mojiKumiSets = {u"独自"};
  ASSERT_EQ(mojikumi->GetSize(kDocumentResources, &n), kNoErr);
  EXPECT_EQ(n, 1);

  ArtHandle f = PointText({0, 0}, u"a");
  ate::Story s = StoryOf(f);
  bool assigned = false;
  EXPECT_EQ(s.range(0, 1).paraFeatures().getKinsoku(&assigned), nullptr);
  EXPECT_TRUE(assigned);
  ate::ParaFeatures p(ate);
  p.setKinsoku(hard);
  ate::TextRange r = s.range(0, 1);
  r.setLocalParaFeatures(p);
  EXPECT_EQ(s.range(0, 1).paraFeatures().getKinsoku(), hard);
  p.setKinsoku(nullptr);  // the empty set
  r.setLocalParaFeatures(p);
  EXPECT_EQ(s.range(0, 1).paraFeatures().getKinsoku(), nullptr);
  EXPECT_EQ(ate.paraFeatures->SetKinsoku(p.ref(), reinterpret_cast<KinsokuRef>(&n)), kBadParameterErr);
}

TEST_F(StoryTest, KerningIsKeptPerPositionAndManualValuesOnlyWithManualType) {
  ArtHandle f = PointText({0, 0}, u"AVA");
  ate::Story s = StoryOf(f);
  EXPECT_EQ(s.kerning(1), std::make_pair(int32_t{kMetricKern}, int32_t{0}));
  s.setKern(1, -120);
  EXPECT_EQ(s.kerning(1), std::make_pair(int32_t{kManualKern}, int32_t{-120}));
  s.setKerningType(s.range(0, 3), kOpticalKern);
  EXPECT_EQ(s.kerning(1), std::make_pair(int32_t{kOpticalKern}, int32_t{0}));
  EXPECT_EQ(s.kerning(3).first, kMetricKern);  // the end of the story
  int32_t type = 0, value = 0;
  EXPECT_EQ(ate.story->GetKerning(s.ref(), 4, &type, &value), kBadParameterErr);
}

TEST_F(StoryTest, RangesAreValuesAndStaleOnesAreRefused) {
  ArtHandle f = PointText({0, 0}, u"abcdef");
  ate::Story s = StoryOf(f);
  ate::TextRange tail = s.range(4, 6);
  s.range(0, 3).remove();
  // The range did not follow the edit; it now lies outside the story.
  EXPECT_EQ(tail.start(), 4);
  int32_t n = 0;
  EXPECT_EQ(ate.range->GetContents(tail.ref(), nullptr, 0, &n), kBadParameterErr);
  EXPECT_THROW(tail.contents(), ate::HostError);
  ate::TextRange r = s.range(1, 2);
  r.collapse(kCollapseEnd);
  EXPECT_EQ(r.start(), 2);
  EXPECT_EQ(r.end(), 2);
  // Platform bytes: unmappable characters become "?".
  s.range(0, 0).insertAfter(u"\u00e9\u3042");
  char bytes[16];
  int32_t len = 0;
  ASSERT_EQ(ate.range->GetContentsPlatform(s.range(0, 2).ref(), bytes, sizeof bytes, &len), kNoErr);
  EXPECT_STREQ(bytes, "?\x82\xa0");
}

const host::doc::Story& ModelStory(ArtHandle frame) { return *host::doc::findArt(frame)->text->thread->story; }

TEST_F(StoryTest, EqualLocalSetsAreSharedAndAnEditReachesOnlyItsOwnCharacters) {
  ArtHandle one = PointText({0, 0}, u"ab");
  ArtHandle two = PointText({0, 50}, u"cd");
  ate::TextRange a = StoryOf(one).range(0, 1);
  ate::TextRange c = StoryOf(two).range(0, 1);
  SetSize(a, 20);
  SetSize(c, 20);  // a features object of its own, equal to a's
  const auto& shared = ModelStory(one).chars()[0].local.values;
  EXPECT_TRUE(shared.shares(ModelStory(two).chars()[0].local.values));
  // A later edit of one story copies before it writes.
  ate::CharFeatures bold(ate);
  bold.setReal(kCharSize, 30);
  a.replaceOrAddLocalCharFeatures(bold);
  EXPECT_EQ(Size(one, 0), 30);
  EXPECT_EQ(Size(two, 0), 20);
  EXPECT_EQ(Size(one, 1), 12);
  EXPECT_EQ(Size(two, 1), 12);
  // Colours are values: an equal colour set apart compares equal and is shared too.
  FxColor red{};
  red.kind = kThreeColor;
  red.red = 1;
  for (ate::TextRange* r : {&a, &c}) {
    ate::CharFeatures f(ate);
    f.setReal(kCharSize, 20);
    f.setColor(kCharFillColor, red);
    r->setLocalCharFeatures(f);
  }
  EXPECT_TRUE(ModelStory(one).chars()[0].local.values.shares(ModelStory(two).chars()[0].local.values));
  EXPECT_EQ(StoryOf(two).range(0, 1).charFeatures().getColor(kCharFillColor).red, 1);
}

TEST_F(StoryTest, AFeaturesObjectReadsWhatWasWrittenOverWhatItWasReadAs) {
  ArtHandle f = PointText({0, 0}, u"abc");
  ate::TextRange b = StoryOf(f).range(1, 2);
  SetSize(b, 20);
  ate::CharFeatures read = StoryOf(f).range(0, 3).charFeatures();
  bool assigned = true;
  EXPECT_EQ(read.getReal(kCharSize, &assigned), 12);  // the first character's, not uniform
  EXPECT_FALSE(assigned);
  read.setReal(kCharSize, 40);
  EXPECT_EQ(read.getReal(kCharSize, &assigned), 40);
  EXPECT_TRUE(assigned);
  read.clear(kCharSize);
  EXPECT_EQ(read.getReal(kCharSize, &assigned), 12);  // back to the default
  EXPECT_FALSE(assigned);
  // A new object reads as the defaults, assigned nowhere until written.
  ate::CharFeatures fresh(ate);
  EXPECT_EQ(fresh.getReal(kCharHorizontalScale, &assigned), 1);
  EXPECT_FALSE(assigned);
}

}  // namespace
