#include <gtest/gtest.h>

#include <cmath>

#include "DocSuites.h"

namespace {

class BoundsTest : public DocFixture {
 protected:
  RealRect Bounds(ArtHandle a) {
    RealRect r{};
    EXPECT_EQ(art->GetArtBounds(a, &r), kNoErr);
    return r;
  }
};

void ExpectRect(const RealRect& r, Real l, Real t, Real rt, Real b, Real eps = 1e-9) {
  EXPECT_NEAR(r.left, l, eps);
  EXPECT_NEAR(r.top, t, eps);
  EXPECT_NEAR(r.right, rt, eps);
  EXPECT_NEAR(r.bottom, b, eps);
}

TEST_F(BoundsTest, GroupCoversHiddenChildrenAndGuidesAndEmptyGroupIsZero) {
  ArtHandle g = NewArt(kGroupArt);
  ExpectRect(Bounds(g), 0, 0, 0, 0);
  ArtHandle a = Rectangle({10, 50, 30, 20}, kPlaceInsideOnTop, g);
  ArtHandle b = Rectangle({-5, 100, 0, 90}, kPlaceInsideOnTop, g);
  ArtHandle c = Rectangle({200, 10, 210, -40}, kPlaceInsideOnTop, g);
  ASSERT_EQ(art->SetArtUserAttr(b, kArtHidden, kArtHidden), kNoErr);
  ASSERT_EQ(path->SetPathGuide(c, 1), kNoErr);
  ExpectRect(Bounds(a), 10, 50, 30, 20);
  ExpectRect(Bounds(g), -5, 100, 210, -40);
}

TEST_F(BoundsTest, RotatedCurvedPathUsesExactExtrema) {
  // A circle of radius 10 about (0, 0) from four Bézier arcs: its bounds stay the
  // same square under any rotation, while its control points reach further out.
  const Real k = 10 * 0.5522847498307936;
  PathSegment s[4] = {
      {{10, 0}, {10, -k}, {10, k}, 0},
      {{0, 10}, {k, 10}, {-k, 10}, 0},
      {{-10, 0}, {-10, k}, {-10, -k}, 0},
      {{0, -10}, {-k, -10}, {k, -10}, 0},
  };
  ArtHandle p = NewArt(kPathArt);
  ASSERT_EQ(path->SetPathSegments(p, 0, 4, s), kNoErr);
  ASSERT_EQ(path->SetPathClosed(p, 1), kNoErr);
  RealMatrix m;
  ASSERT_EQ(math->RealMatrixSetRotate(&m, 0.5), kNoErr);
  ASSERT_EQ(math->RealMatrixConcatTranslate(&m, 100, 50), kNoErr);
  ASSERT_EQ(transform->TransformArt(p, &m, 1, 0x7F), kNoErr);
  // The circle's extrema lie within 0.03 of the true circle (the arc approximation).
  ExpectRect(Bounds(p), 90, 60, 110, 40, 0.03);

  // A rectangle rotated by 90 degrees about the origin swaps its extents.
  ArtHandle r = Rectangle({0, 10, 40, 0});
  ASSERT_EQ(math->RealMatrixSetRotate(&m, M_PI / 2), kNoErr);
  ASSERT_EQ(transform->TransformArt(r, &m, 1, 0x7F), kNoErr);
  ExpectRect(Bounds(r), -10, 40, 0, 0, 1e-9);
}

TEST_F(BoundsTest, PointTextUsesGlyphBoxesOrItsAnchor) {
  // 12 pt: "AB" is 2 x 6 pt wide, "あ" 12 pt; boxes run from baseline - 2.4 to + 9.6.
  ArtHandle empty = PointText({100, 200}, u"");
  ExpectRect(Bounds(empty), 100, 200, 100, 200);
  ArtHandle latin = PointText({100, 200}, u"AB");
  ExpectRect(Bounds(latin), 100, 209.6, 112, 197.6);
  ArtHandle mixed = PointText({0, 0}, u"Aあ\rB");
  // Second line 14.4 pt lower (auto leading 1.2 x 12).
  ExpectRect(Bounds(mixed), 0, 9.6, 18, -14.4 - 2.4);
  // A centred line starts half its width left of the anchor.
  ate::ParaFeatures centre(ate);
  centre.setInt(kParaJustification, kCenterJustify);
  Range(latin).setLocalParaFeatures(centre);
  ExpectRect(Bounds(latin), 94, 209.6, 106, 197.6);
}

TEST_F(BoundsTest, AreaTextUsesItsPathAndTransformsMoveIt) {
  host::doc::documents().logTransforms = true;
  ArtHandle p = Rectangle({0, 100, 50, 0});
  ArtHandle f = nullptr;
  ASSERT_EQ(frames->NewInPathText(kPlaceAboveAll, nullptr, kHorizontalText, p, &f), kNoErr);
  Range(f).insertAfter(u"text that overflows the frame by far, far, far");
  ExpectRect(Bounds(f), 0, 100, 50, 0);
  RealMatrix m;
  ASSERT_EQ(math->RealMatrixSetTranslate(&m, 10, -20), kNoErr);
  ASSERT_EQ(transform->TransformArt(f, &m, 1, 0x7F), kNoErr);
  ExpectRect(Bounds(f), 10, 80, 60, -20);
  RealMatrix fm;
  ASSERT_EQ(frames->GetTextFrameMatrix(f, &fm), kNoErr);
  EXPECT_EQ(fm.tx, 10);
  EXPECT_EQ(fm.ty, -20);
  ASSERT_EQ(host::doc::documents().transformLog.size(), 1u);
  EXPECT_EQ(host::doc::documents().transformLog[0].flags, 0x7F);
}

}  // namespace
