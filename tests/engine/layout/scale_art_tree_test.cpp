// Scaling art trees through the in-process host: every leaf of groups and compound paths is
// transformed once.
#include <gtest/gtest.h>

#include "MergeFixture.h"
#include "engine/layout/BoxSizes.h"

namespace {

using ScaleArtTreeTest = MergeTest;

RealRect Bounds(ArtHandle art) {
  RealRect r{};
  EXPECT_EQ(sAIArt->GetArtBounds(art, &r), kNoErr);
  return r;
}

// The compound path sits inside the group and holds its own rectangle, so inner is two levels
// down.
TEST_F(ScaleArtTreeTest, EachLeafOnce) {
  ArtHandle group = nullptr, compound = nullptr;
  ASSERT_EQ(sAIArt->NewArt(kGroupArt, kPlaceAboveAll, nullptr, &group), kNoErr);
  ArtHandle path = Rectangle({10, 60, 110, 10}, kPlaceInsideOnTop, group);
  ASSERT_EQ(sAIArt->NewArt(kCompoundPathArt, kPlaceInsideOnBottom, group, &compound), kNoErr);
  ArtHandle inner = Rectangle({0, 20, 20, 0}, kPlaceInsideOnTop, compound);
  ASSERT_EQ(ScaleArtTree(group, 2, 3), kNoErr);
  const RealRect a = Bounds(path);
  // The rectangle {10, 60, 110, 10} scaled by 2 across and 3 up gives left 20, top 180, right 220,
  // bottom 30.
  EXPECT_DOUBLE_EQ(a.left, 20);
  EXPECT_DOUBLE_EQ(a.right, 220);
  EXPECT_DOUBLE_EQ(a.top, 180);
  EXPECT_DOUBLE_EQ(a.bottom, 30);
  const RealRect b = Bounds(inner);
  // 20 times 2 is 40 and 20 times 3 is 60: the nested leaf was scaled once, not once per level.
  EXPECT_DOUBLE_EQ(b.right, 40);
  EXPECT_DOUBLE_EQ(b.top, 60);
}

}  // namespace
