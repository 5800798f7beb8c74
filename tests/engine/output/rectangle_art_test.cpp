// The rectangle operations: colours from four bytes, the frame styles, and where each new path
// goes in the parent of the art it is given.
#include <cmath>

#include "OutputFixture.h"
#include "host/core/Failures.h"
#include "engine/output/OutputPaths.h"
#include "engine/output/RectangleArt.h"

namespace {

// Builds the expected points from (h, v) pairs.
std::vector<RealPoint> Points(std::vector<std::pair<double, double>> p) {
  std::vector<RealPoint> out;
  for (auto [h, v] : p) out.push_back({h, v});
  return out;
}

// The count is checked first, so the loop never indexes past got.
void ExpectRectangleCorners(ArtHandle path, const std::vector<RealPoint>& want) {
  auto got = OutputTest::Corners(path);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_DOUBLE_EQ(got[i].h, want[i].h) << "corner " << i;
    EXPECT_DOUBLE_EQ(got[i].v, want[i].v) << "corner " << i;
  }
}

}  // namespace

class RectangleArtTest : public OutputTest {
 protected:
  // Children are made inside group, each on top in turn: back, then given, then front. The given
  // art therefore has one art above it and one below, and each draw is handed this middle art.
  void SetUp() override {
    OutputTest::SetUp();
    if (HasFatalFailure()) return;
    // The given art stands between two others in the group.
    for (ArtHandle* a : {&back, &given, &front})
      ASSERT_EQ(sAIArt->NewArt(kGroupArt, kPlaceInsideOnTop, group, a), kNoErr);
  }
  bool Closed(ArtHandle path) {
    uint8_t closed = 0;
    sAIPath->GetPathClosed(path, &closed);
    return closed != 0;
  }
  ArtHandle back = nullptr, given = nullptr, front = nullptr;
  const RealRect box{10, 80, 110, 20};
};

// Each byte is divided by 255, so 255, 0, 51, 102 give (1, 0, 0.2, 0.4). Black alone at 204 gives
// gray 0.8, and no bytes give gray 1.
TEST_F(RectangleArtTest, FourColourBytes) {
  const uint8_t cmyk[4] = {255, 0, 51, 102}, onlyBlack[4] = {0, 0, 0, 204};
  ExpectCmyk(ColourOfBytes(cmyk), 1, 0, 0.2, 0.4);
  ExpectGray(ColourOfBytes(onlyBlack), 0.8);  // no CMY: the fourth byte is a gray
  ExpectGray(ColourOfBytes(nullptr), 1.0);
}

// Every style strokes in gray 1, and style 0 strokes nothing. Styles 2 and 3 are dashed with round
// caps and bevel joins, and style 7 is 5/3 wide. Styles 9 and -1 still stroke, but with width 0.
TEST_F(RectangleArtTest, FrameStyles) {
  struct Row {
    int32_t style;
    bool stroked;
    double width;
    int16_t dashes;
    float dash0, dash1;
    int32_t cap, join;
  };
  const Row rows[] = {
      {0, false, 0, 0, 0, 0, kButtCap, kMiterJoin},
      {1, true, 0.5, 0, 0, 0, kButtCap, kMiterJoin},
      {2, true, 1.1, 2, 0.03f, 2.38f, kRoundCap, kBevelJoin},
      {3, true, 1.1, 2, 0.03f, 2.38f, kRoundCap, kBevelJoin},
      {4, true, 1, 0, 0, 0, kButtCap, kMiterJoin},
      {5, true, 2.5, 0, 0, 0, kButtCap, kMiterJoin},
      {6, true, 5, 0, 0, 0, kButtCap, kMiterJoin},
      {7, true, 1.6666666666666667, 0, 0, 0, kButtCap, kMiterJoin},
      {8, true, 5, 2, 0.7f, 1, kButtCap, kMiterJoin},
      {9, true, 0, 0, 0, 0, kButtCap, kMiterJoin},
      {-1, true, 0, 0, 0, 0, kButtCap, kMiterJoin},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.style);
    const PathStyle s = FrameStyleOf(r.style);
    EXPECT_EQ(s.strokePaint != 0, r.stroked);
    ExpectGray(s.stroke.color, 1.0);
    EXPECT_DOUBLE_EQ(s.stroke.width, r.width);
    ASSERT_EQ(s.stroke.dash.length, r.dashes);
    if (r.dashes) {
      EXPECT_FLOAT_EQ(static_cast<float>(s.stroke.dash.array[0]), r.dash0);
      EXPECT_FLOAT_EQ(static_cast<float>(s.stroke.dash.array[1]), r.dash1);
    }
    EXPECT_EQ(s.stroke.cap, r.cap);
    EXPECT_EQ(s.stroke.join, r.join);
  }
}

TEST_F(RectangleArtTest, FramedRectangleGoesOnTopFilledByPatternOrColour) {
  const uint8_t red[4] = {0, 255, 255, 0};
  // Red as four bytes, a pattern name that no pattern has, and frame style 4.
  ArtHandle plain = DrawFramedRectangle(given, box, "Nowhere", red, 4);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(Children(group).front(), plain);
  ExpectRectangleCorners(plain, Points({{10, 80}, {110, 80}, {110, 20}, {10, 20}}));
  EXPECT_TRUE(Closed(plain));
  ExpectCmyk(Style(plain).fill.color, 0, 1, 1, 0);  // no pattern of that name: the colour
  EXPECT_DOUBLE_EQ(Style(plain).stroke.width, 1);

  PatternHandle dots = nullptr;
  ASSERT_EQ(sAIPattern->NewPattern(&dots), kNoErr);
  ASSERT_EQ(sAIPattern->SetPatternName(dots, "Dots"), kNoErr);
  // Once a pattern named Dots exists, the name wins over the colour bytes. Style 0 strokes
  // nothing.
  ArtHandle patterned = DrawFramedRectangle(given, box, "Dots", red, 0);
  ASSERT_NE(patterned, nullptr);
  EXPECT_EQ(Style(patterned).fill.color.kind, kPatternColor);
  EXPECT_EQ(Style(patterned).fill.color.pattern, dots);
  EXPECT_FALSE(Style(patterned).strokePaint);
}

// Style 7 adds an inner rectangle set in by twice its 5/3 stroke, 10/3 on each side, on top of the
// outer one. The group then holds back, given, front and the two new paths.
TEST_F(RectangleArtTest, FrameStyleSevenSetsASecondRectangleInByTwiceItsWidth) {
  ArtHandle inner = DrawFramedRectangle(given, box, nullptr, nullptr, 7);
  ASSERT_NE(inner, nullptr);
  auto kids = Children(group);
  ASSERT_EQ(kids.size(), 5u);
  EXPECT_EQ(kids[0], inner);
  const double in = 2 * 1.6666666666666667;
  ExpectRectangleCorners(inner, Points({{10 + in, 80 - in}, {110 - in, 80 - in}, {110 - in, 20 + in}, {10 + in, 20 + in}}));
  EXPECT_FALSE(Style(inner).fillPaint);
  EXPECT_TRUE(Style(inner).strokePaint);
  ExpectRectangleCorners(kids[1], Points({{10, 80}, {110, 80}, {110, 20}, {10, 20}}));
  // No colour bytes were given, so the outer fill is gray 1.
  ExpectGray(Style(kids[1]).fill.color, 1.0);
}

// Children lists the group from top to bottom. Filled shapes are expected last, at the bottom;
// lines and brackets first, on top.
TEST_F(RectangleArtTest, FilledShapesGoToTheBottomStrokedOnesOnTop) {
  const uint8_t gray[4] = {0, 0, 0, 128};
  ArtHandle rect = DrawColourRectangle(given, box, gray);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(Children(group).back(), rect);
  ExpectRectangleCorners(rect, Points({{10, 80}, {110, 80}, {110, 20}, {10, 20}}));
  EXPECT_TRUE(Closed(rect));
  EXPECT_TRUE(Style(rect).fillPaint);
  EXPECT_FALSE(Style(rect).strokePaint);
  ExpectGray(Style(rect).fill.color, 128 / 255.0);

  ArtHandle triangle = DrawTriangle(given, box, nullptr);
  ASSERT_NE(triangle, nullptr);
  EXPECT_EQ(Children(group).back(), triangle);
  // The apex sits at the middle of the bottom edge, (10 + 110) / 2 = 60.
  ExpectRectangleCorners(triangle, Points({{10, 80}, {110, 80}, {60, 20}}));
  EXPECT_TRUE(Closed(triangle));
  ExpectGray(Style(triangle).fill.color, 1.0);

  const RealPoint three[3] = {{0, 0}, {50, 10}, {100, 0}};
  ArtHandle line = DrawOpenLine(given, three, 3);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(Children(group).back(), line);
  ExpectRectangleCorners(line, Points({{0, 0}, {50, 10}, {100, 0}}));
  EXPECT_FALSE(Closed(line));
  EXPECT_FALSE(Style(line).fillPaint);
  EXPECT_TRUE(Style(line).strokePaint);
  EXPECT_DOUBLE_EQ(Style(line).stroke.width, 0.5);
  // Two points still make a line; one or four give null.
  EXPECT_NE(DrawOpenLine(given, three, 2), nullptr);
  EXPECT_EQ(DrawOpenLine(given, three, 1), nullptr);
  EXPECT_EQ(DrawOpenLine(given, three, 4), nullptr);

  // The bracket runs from the top-right corner leftward, down, and back to the right, an open
  // three-sided path placed on top.
  ArtHandle bracket = DrawBracket(given, box);
  ASSERT_NE(bracket, nullptr);
  EXPECT_EQ(Children(group).front(), bracket);
  ExpectRectangleCorners(bracket, Points({{110, 80}, {10, 80}, {10, 20}, {110, 20}}));
  EXPECT_FALSE(Closed(bracket));
  EXPECT_FALSE(Style(bracket).fillPaint);
  EXPECT_DOUBLE_EQ(Style(bracket).stroke.width, 1.5);
  // The three starting arts plus the rectangle, the triangle, the two lines and the bracket.
  EXPECT_EQ(Children(group).size(), 3u + 5u);
}

TEST_F(RectangleArtTest, CornersSetOnAnExistingPathReplaceItsSegments) {
  const RealPoint five[3] = {{0, 0}, {1, 1}, {2, 0}};
  ArtHandle path = DrawOpenLine(given, five, 3);
  ASSERT_NE(path, nullptr);
  // Two more segments after the first three make five, so SetRectangleCorners must drop the extra
  // segments, not only move the first four.
  const PathSegment extra[2] = {{{3, 3}, {3, 3}, {3, 3}, 1}, {{4, 4}, {4, 4}, {4, 4}, 1}};
  ASSERT_EQ(sAIPath->SetPathSegments(path, 3, 2, extra), kNoErr);  // five segments now
  ASSERT_EQ(SetRectangleCorners(path, box), kNoErr);
  ExpectRectangleCorners(path, Points({{10, 80}, {110, 80}, {110, 20}, {10, 20}}));
  EXPECT_TRUE(Closed(path));
  EXPECT_EQ(Style(path).stroke.width, 0.5);  // the style stays
}

// A null art has no parent to draw into. With SetPathStyle made to fail, the bracket comes back
// null and its half-made path is removed.
TEST_F(RectangleArtTest, NothingIsDrawnForArtWithoutParentOrWhenTheHostRefuses) {
  EXPECT_EQ(DrawColourRectangle(nullptr, box, nullptr), nullptr);
  host::InjectFailure({kAIPathStyleSuite, "SetPathStyle"});
  EXPECT_EQ(DrawBracket(given, box), nullptr);
  EXPECT_EQ(Children(group).size(), 3u);  // the refused path is not left behind
}
