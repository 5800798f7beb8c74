// Composed frames drawn by the output itself: markup through ComposeFrame into point texts,
// lines, combined characters and ruby in the result group, in both writing directions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../layout/MergeFixture.h"
#include "engine/layout/ComposeFrame.h"
#include "engine/layout/LayoutElements.h"
#include "engine/layout/LayoutOutput.h"
#include "engine/requests/LineBreakSets.h"

namespace {

class ComposeOutputTest : public MergeTest {
 protected:
  void SetUp() override {
    MergeTest::SetUp();
    // The block's line-break sets follow its UTF-8 charset as a compose request makes them.
    ConvertLineBreakSets(g(), 0, 1);
    // Starts each test from an empty layout output, so only this test's art is counted.
    ResetLayoutOutput();
  }

  // Composes a markup-only frame; the art of its result group, backmost first.
  std::vector<ArtHandle> Compose(const std::u16string& markup, int16_t orientation = kHorizontalText) {
    ArtHandle f = AreaText({0, 200, 300, 0}, markup, orientation);
    ComposeFrame(f, 0, 0);
    const std::vector<ArtHandle> art = LayerArt();
    // ComposeFrame is expected to put everything it draws into a single result group on the layer.
    EXPECT_EQ(art.size(), 1u);
    std::vector<ArtHandle> out;
    if (art.empty()) return out;
    ArtHandle a = nullptr;
    // Children are walked front to back and each one is inserted at the front, so index 0 ends up
    // as the backmost art.
    for (sAIArt->GetArtFirstChild(art[0], &a); a != nullptr; sAIArt->GetArtSibling(a, &a)) out.insert(out.begin(), a);
    return out;
  }
  static int16_t TypeOf(ArtHandle art) {
    int16_t type = -1;
    sAIArt->GetArtType(art, &type);
    return type;
  }
  std::vector<ArtHandle> Texts(const std::vector<ArtHandle>& art) {
    std::vector<ArtHandle> out;
    // Only text frames are kept; lines and other paths are dropped.
    for (ArtHandle a : art)
      if (TypeOf(a) == kTextFrameArt) out.push_back(a);
    return out;
  }
  // Returns the first text frame whose whole text equals text, or null.
  ArtHandle TextHolding(const std::vector<ArtHandle>& art, const std::u16string& text) {
    for (ArtHandle a : Texts(art))
      if (Text(a) == text) return a;
    return nullptr;
  }
  int16_t Orientation(ArtHandle text) {
    int16_t o = -1;
    sAITextFrame->GetOrientation(text, &o);
    return o;
  }
};

TEST_F(ComposeOutputTest, CentredLinesAreRebuiltAtTheBreakAndAtTheEnd) {
  // The line breaking gives every character of a line the line's height: one run per line.
  const auto art = Compose(u"<HTML><BODY><CENTER>ab<FONT SIZE=+6>cd</FONT><BR>ef</CENTER></BODY></HTML>");
  // The break ends the first line, so "abcd" and "ef" become separate point texts, each centred on
  // its own.
  const ArtHandle line = TextHolding(art, u"abcd");
  const ArtHandle next = TextHolding(art, u"ef");
  ASSERT_NE(line, nullptr);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(Texts(art).size(), 2u);
  EXPECT_EQ(ParaAt(line, 0).getInt(kParaJustification), kCenterJustify);
  EXPECT_EQ(CharAt(line, 0).getReal(kCharSize), 12);
  EXPECT_EQ(CharAt(line, 2).getReal(kCharSize), 48);  // 12 + the step of 6, clamped
  RealPoint a{}, b{};
  sAITextFrame->GetPointTextAnchor(line, &a);
  sAITextFrame->GetPointTextAnchor(next, &b);
  EXPECT_NEAR(a.h, 150, 1e-6);  // the middle of the 300-pt frame
  EXPECT_NEAR(b.h, 150, 1e-6);
  // The last run is rebuilt when the output ends.
  EXPECT_EQ(ParaAt(next, 0).getInt(kParaJustification), kCenterJustify);
}

TEST_F(ComposeOutputTest, FontSizeAndLines) {
  const auto art = Compose(u"<HTML><BODY><FONT SIZE=4>a</FONT><U><S>x</S></U></BODY></HTML>");
  // "a" and "x" share one point text. SIZE=4 gives 18 pt, and underline plus strike over "x" give
  // a single path.
  const ArtHandle text = TextHolding(art, u"ax");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(CharAt(text, 0).getReal(kCharSize), 18);
  int paths = 0;
  for (ArtHandle a : art) paths += TypeOf(a) == kPathArt;
  EXPECT_EQ(paths, 1);
}

TEST_F(ComposeOutputTest, CombinedCharactersAndRubyOverTheirBases) {
  const auto art = Compose(
      u"<HTML><BODY>a<KUMIMOJI>ABCD</KUMIMOJI><BROUND>1</BROUND>"
      u"<SOUND VAL=\"しんぶん\">新聞</SOUND></BODY></HTML>");
  // KUMIMOJI squeezes its four letters to half width, BROUND draws its digit white (gray 0), and
  // SOUND puts half-size kana over each kanji.
  const ArtHandle kumimoji = TextHolding(art, u"ABCD");
  ASSERT_NE(kumimoji, nullptr);
  EXPECT_NEAR(CharAt(kumimoji, 0).getReal(kCharHorizontalScale), 0.5, 1e-6);
  const ArtHandle enclosed = TextHolding(art, u"1");
  ASSERT_NE(enclosed, nullptr);
  const FxColor white = CharAt(enclosed, 0).getColor(kCharFillColor);
  EXPECT_EQ(white.kind, kGrayColor);
  EXPECT_EQ(white.gray, 0);
  // Two half-size kana over each kanji.
  int readings = 0;
  for (ArtHandle t : Texts(art)) {
    const std::u16string s = Text(t);
    if (s == u"しん" || s == u"ぶん") {
      ++readings;
      // The streamed length tells which of the two readings failed.
      EXPECT_NEAR(CharAt(t, 0).getReal(kCharHorizontalScale), 0.5, 1e-6) << Text(t).size();
      EXPECT_NEAR(CharAt(t, 0).getReal(kCharVerticalScale), 0.5, 1e-6);
    }
  }
  EXPECT_EQ(readings, 2);
}

TEST_F(ComposeOutputTest, VerticalFrameKeepsCombinedCharactersHorizontalAndRubyVertical) {
  g().writing_direction = 1;
  // In a vertical frame the combined digits stay horizontal while the reading follows the frame's
  // vertical orientation.
  const auto art = Compose(u"<HTML><BODY>a<KUMIMOJI>12</KUMIMOJI><SOUND VAL=\"かん\">漢</SOUND></BODY></HTML>",
                           kVerticalText);
  const ArtHandle combined = TextHolding(art, u"12");
  ASSERT_NE(combined, nullptr);
  EXPECT_EQ(Orientation(combined), kHorizontalText);
  const ArtHandle reading = TextHolding(art, u"かん");
  ASSERT_NE(reading, nullptr);
  EXPECT_EQ(Orientation(reading), kVerticalText);
}

TEST_F(ComposeOutputTest, RotatedFrameTurnsItsDrawnText) {
  ArtHandle f = AreaText({0, 50, 100, 0}, u"<HTML><BODY>y<U>z</U></BODY></HTML>");
  const double r = 30 * M_PI / 180.0;
  // This is a 30-degree rotation matrix; each drawn text frame must carry the same a and b terms.
  RealMatrix turn{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
  ASSERT_EQ(sAITransformArt->TransformArt(f, &turn, 1.0, 0x7F), kNoErr);
  ComposeFrame(f, 0, 0);
  const std::vector<ArtHandle> art = LayerArt();
  ASSERT_EQ(art.size(), 1u);
  ArtHandle a = nullptr;
  int texts = 0;
  for (sAIArt->GetArtFirstChild(art[0], &a); a != nullptr; sAIArt->GetArtSibling(a, &a)) {
    if (TypeOf(a) != kTextFrameArt) continue;
    ++texts;
    const RealMatrix m = Matrix(a);
    EXPECT_NEAR(m.a, std::cos(r), 1e-6);
    EXPECT_NEAR(m.b, std::sin(r), 1e-6);
  }
  // "y" and "z" form one text frame, since the underline is drawn as a path rather than a text
  // frame.
  EXPECT_EQ(texts, 1);
}

}  // namespace
