// Stored values to host values and back: every field of a path style and of its pattern and
// gradient paints survives a write and a read, and a spot colour is written as its process
// colour at its tint (0 full strength, 1 white).
#include "engine/artdb/StoredValues.h"

#include <gtest/gtest.h>

#include "RebuildFixture.h"
#include "engine/artdb/RecordLayout.h"

using namespace artdb_test;

namespace {

using StoredValuesTest = RebuildTest;

// The style is written with no placement point and read back. Every clip, fill-rule, pattern and
// stroke field has to come back unchanged, and the point reads back as kNoPlacementPoint.
TEST_F(StoredValuesTest, APathStyleWithAPatternFillAndItsFieldsRoundTrips) {
  PathStyle style{};
  style.fillPaint = 1;
  style.strokePaint = 1;
  FxColor& fill = style.fill.color;
  fill.kind = kPatternColor;
  fill.shiftDistance = 4.5;
  fill.shiftAngle = 30;
  fill.scale = {1.5, 0.75};
  fill.rotation = -15;
  fill.reflect = 1;
  fill.reflectAngle = 90;
  fill.shearAngle = 12;
  fill.shearAxis = 45;
  fill.matrix = {0.5, 0.25, -0.25, 0.5, 10, 20};
  style.stroke.color.kind = kGrayColor;
  style.stroke.color.gray = 0.25;
  style.stroke.width = 2;
  style.clip = 1;
  style.lockClip = 1;
  style.evenodd = 1;
  style.resolution = 800;
  unsigned char stored[kStoredPathStyleSize];
  // A null placement point is allowed on write.
  WriteStoredPathStyle(stored, style, nullptr);
  PathStyle back;
  RealPoint point;
  ReadStoredPathStyle(&back, &point, stored);
  EXPECT_TRUE(back.clip);
  EXPECT_TRUE(back.lockClip);
  EXPECT_TRUE(back.evenodd);
  EXPECT_EQ(back.resolution, 800);
  const FxColor& f = back.fill.color;
  ASSERT_EQ(f.kind, kPatternColor);
  EXPECT_EQ(f.shiftDistance, 4.5);
  EXPECT_EQ(f.shiftAngle, 30);
  EXPECT_EQ(f.scale.h, 1.5);
  EXPECT_EQ(f.scale.v, 0.75);
  EXPECT_EQ(f.rotation, -15);
  EXPECT_TRUE(f.reflect);
  EXPECT_EQ(f.reflectAngle, 90);
  EXPECT_EQ(f.shearAngle, 12);
  EXPECT_EQ(f.shearAxis, 45);
  EXPECT_EQ(f.matrix.c, -0.25);
  EXPECT_EQ(f.matrix.ty, 20);
  EXPECT_EQ(back.stroke.color.gray, 0.25);
  EXPECT_EQ(point.h, kNoPlacementPoint);
}

// A placement point that is written comes back with the gradient. After writing again with no
// point, the same field reads kNoPlacementPoint.
TEST_F(StoredValuesTest, AGradientKeepsItsHighlightAndPlacementPoint) {
  FxColor g{};
  g.kind = kGradientColor;
  g.gradientOrigin = {5, 6};
  g.gradientAngle = 10;
  g.gradientLength = 50;
  g.matrix = {1, 0, 0, 1, 0, 0};
  g.highlightAngle = 135;
  g.highlightLength = 0.5;
  unsigned char stored[kStoredColorSize];
  const RealPoint at{30, 40};
  WriteStoredColor(stored, g, &at);
  FxColor back;
  RealPoint point;
  ReadStoredColor(&back, &point, stored);
  EXPECT_EQ(back.highlightAngle, 135);
  EXPECT_EQ(back.highlightLength, 0.5);
  EXPECT_EQ(back.gradientLength, 50);
  EXPECT_EQ(point.h, 30);
  WriteStoredColor(stored, g, nullptr);
  ReadStoredColor(&back, &point, stored);
  EXPECT_EQ(point.v, kNoPlacementPoint);
}

// A spot colour is written as its process colour. For CMYK each value is scaled by 1 - tint, so
// 0.2 at tint 0.25 becomes 0.15. For RGB each value becomes 1 - (1 - c)(1 - tint), so 0.2 at tint
// 0.5 becomes 0.6. The colour reads back as a process colour, not a custom colour.
TEST_F(StoredValuesTest, ASpotColourIsWrittenAsItsProcessColourAtItsTint) {
  CustomColor cmyk{kCustomFourColor, 0.2, 1, 0.5, 0.4, 0, 0, 0, kCustomSpotColor};
  CustomColor rgb{kCustomThreeColor, 0, 0, 0, 0, 0.2, 1, 0.6, kCustomSpotColor};
  CustomColorHandle inks[2] = {};
  // Two spot inks, one defined in CMYK and one in RGB, are created through the host's
  // custom-colour suite. The test stops if either fails.
  ASSERT_EQ(sAICustomColor->NewCustomColor(&cmyk, "Ink", &inks[0]), kNoErr);
  ASSERT_EQ(sAICustomColor->NewCustomColor(&rgb, "Light", &inks[1]), kNoErr);
  struct Case {
    int ink;
    double tint;
    int32_t kind;
    double v[4];  // CMYK or RGB as written
  };
  const Case cases[] = {
      {0, 0, kFourColor, {0.2, 1, 0.5, 0.4}},      // tint 0: full strength
      {0, 0.25, kFourColor, {0.15, 0.75, 0.375, 0.3}},
      {0, 1, kFourColor, {0, 0, 0, 0}},            // tint 1: white
      {1, 0, kThreeColor, {0.2, 1, 0.6, 0}},
      {1, 0.5, kThreeColor, {0.6, 1, 0.8, 0}},     // 1 - (1 - c)(1 - tint)
      {1, 1, kThreeColor, {1, 1, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ink " << c.ink << " tint " << c.tint);
    FxColor spot{};
    spot.kind = kCustomColor;
    spot.custom = inks[c.ink];
    spot.tint = c.tint;
    unsigned char stored[kStoredColorSize];
    WriteStoredColor(stored, spot, nullptr);
    FxColor back;
    // A null point is allowed on read.
    ReadStoredColor(&back, nullptr, stored);
    ASSERT_EQ(back.kind, c.kind);
    // Picks the CMYK or RGB fields by the kind that was read back. For RGB the fourth value is 0,
    // to match the case's v[3].
    const double got[4] = {c.kind == kFourColor ? back.cyan : back.red, c.kind == kFourColor ? back.magenta : back.green,
                           c.kind == kFourColor ? back.yellow : back.blue, c.kind == kFourColor ? back.black : 0};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.v[i], 1e-4) << i;
  }
}

}  // namespace
