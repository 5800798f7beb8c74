// Glyph positions read back from stand-in point text: the origin of a character's glyph, of the
// last printable glyph, and the index past it.
#include <gtest/gtest.h>

#include <cfloat>

#include "MergeFixture.h"
#include "engine/layout/GlyphOrigins.h"

namespace {

class GlyphOriginsTest : public MergeTest {};

// 12-point text at (10, 100): ASCII is 6 points wide, a line 14.4 points below the one before.
TEST_F(GlyphOriginsTest, ReadsOriginsOfPrintableRunsInLineOrder) {
  ArtHandle f = PointText({10, 100}, u"ab\rc");
  RealPoint p{};
  GetGlyphOriginAt(f, 1, &p);
  EXPECT_DOUBLE_EQ(p.h, 16);
  EXPECT_DOUBLE_EQ(p.v, 100);
  GetGlyphOriginAt(f, 2, &p);  // the CR's run
  EXPECT_EQ(p.h, DBL_MAX);
  EXPECT_EQ(p.v, DBL_MAX);
  GetGlyphOriginAt(f, 3, &p);
  EXPECT_DOUBLE_EQ(p.h, 10);
  EXPECT_NEAR(p.v, 85.6, 1e-9);
  GetGlyphOriginAt(f, 9, &p);  // past the text
  EXPECT_EQ(p.h, DBL_MAX);
  GetLastGlyphOrigin(f, &p);
  EXPECT_DOUBLE_EQ(p.h, 10);
  EXPECT_NEAR(p.v, 85.6, 1e-9);
  EXPECT_EQ(GetPrintableCharCount(f), 4);
}

TEST_F(GlyphOriginsTest, SurrogatePairIsOneGlyph) {
  ArtHandle f = PointText({10, 100}, u"a\U0001F600b");
  RealPoint p{};
  GetGlyphOriginAt(f, 3, &p);
  EXPECT_DOUBLE_EQ(p.h, 28);
  GetGlyphOriginAt(f, 2, &p);  // the pair's second unit: its glyph
  EXPECT_DOUBLE_EQ(p.h, 16);
  EXPECT_EQ(GetPrintableCharCount(f), 4);
  GetGlyphOriginAt(f, GetPrintableCharCount(f) - 1, &p);
  EXPECT_DOUBLE_EQ(p.h, 28);
}

TEST_F(GlyphOriginsTest, NothingPrintableGivesTheLargestDouble) {
  ArtHandle f = PointText({10, 100}, u"\r\r");
  RealPoint p{};
  GetLastGlyphOrigin(f, &p);
  EXPECT_EQ(p.h, DBL_MAX);
  EXPECT_EQ(p.v, DBL_MAX);
  EXPECT_EQ(GetPrintableCharCount(f), -1);
}

}  // namespace
