/*
 * Checks how the vector output draws boxes: horizontal rules, table borders and cells with their
 * bevel bands and colour fallbacks, body backgrounds, circles and path bounds. BoxesTest sets the
 * frame so that layout (x, y) lands on page (x + 100, y + 500), and most checks read the paths
 * back from the result group, backmost first, through Drawn, Corners and Style. ExpectCorners
 * compares each anchor within 1e-4. BackgroundTest adds area text frames on a triangle to check
 * where a body background goes when a frame is given, and whether that frame stays.
 */
#include <cmath>

#include "OutputFixture.h"
#include "engine/output/Boxes.h"
#include "engine/output/OutputPaths.h"
#include "engine/output/PathBounds.h"

namespace {

void ExpectCorners(ArtHandle path, std::vector<RealPoint> want) {
  auto got = OutputTest::Corners(path);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].h, want[i].h, 1e-4) << "corner " << i;
    EXPECT_NEAR(got[i].v, want[i].v, 1e-4) << "corner " << i;
  }
}

}  // namespace

class BoxesTest : public OutputTest {
 protected:
  void SetUp() override {
    OutputTest::SetUp();
    g().frame_bounds = {100, 500, 400, 100};  // layout (x, y) lands on (x + 100, y + 500)
  }
  LayoutElement Table(float border, ColourSpec colour) {
    // The table spans page (110, 480) to (310, 380). Light and dark bevel colours and a cell
    // spacing of 2 are set for every test that uses it.
    LayoutElement t = Box(kElementTable, 10, -20, 200, 100);
    t.table.border = border;
    t.table.border_color = colour;
    t.table.border_color_light = Rgb(0xAAAA, 0xAAAA, 0xAAAA);
    t.table.border_color_dark = Rgb(0x5555, 0x5555, 0x5555);
    t.table.cell_spacing = 2;
    return t;
  }
};

TEST_F(BoxesTest, ShadedRuleIsTwoBevelPathsWithoutFill) {
  // Height 6 leaves a 2-pt band from 498 down to 496. When shaded, the rule colour is not used:
  // the left and top bevel takes gray 0.6667 and the right and bottom bevel takes 0.3333.
  LayoutElement rule = Box(kElementRule, 0, 0, 50, 6);  // SIZE=2
  rule.rule.colour = Rgb(65535, 0, 0);
  DrawHorizontalRule(group, rule);
  auto paths = Drawn(group);
  ASSERT_EQ(paths.size(), 2u);
  ExpectGray(Style(paths[0]).fill.color, 0.6667);
  ExpectGray(Style(paths[1]).fill.color, 0.3333);
  EXPECT_FALSE(Style(paths[0]).strokePaint);
  ExpectCorners(paths[0], {{100, 496}, {100, 498}, {150, 498}, {149, 497}, {101, 497}, {101, 497}});
  ExpectCorners(paths[1], {{150, 498}, {150, 496}, {100, 496}, {101, 497}, {149, 497}, {149, 497}});
}

TEST_F(BoxesTest, UnshadedRuleIsOneRectangleOnlyWhenTallerThanItsMargins) {
  LayoutElement rule = Box(kElementRule, 0, 0, 50, 14);  // SIZE=10 NOSHADE COLOR=#FF0000
  // With no shading, the rule is one rectangle in the rule colour: at 14 pt tall it spans 498 to
  // 488, which is 10 pt.
  rule.rule.colour = Rgb(65535, 0, 0);
  rule.rule.noshade = 1;
  DrawHorizontalRule(group, rule);
  auto paths = Drawn(group);
  ASSERT_EQ(paths.size(), 1u);
  ExpectRgb(Style(paths[0]).fill.color, 1, 0, 0);
  ExpectCorners(paths[0], {{100, 498}, {150, 498}, {150, 488}, {100, 488}});
  ArtHandle other = nullptr;
  ASSERT_EQ(sAIArt->NewArt(kGroupArt, kPlaceAboveAll, nullptr, &other), kNoErr);
  // At 6 pt, the unshaded rule draws nothing into a fresh group, whereas the shaded rule of the
  // same height drew two bevels.
  rule.h = 6;  // SIZE=2
  DrawHorizontalRule(other, rule);
  EXPECT_TRUE(Children(other).empty());
}

TEST_F(BoxesTest, BorderedTableAndCell) {
  LayoutElement t = Table(3, Rgb(0x8080, 0x8080, 0x8080));
  // A 3-pt border draws three paths: the outer rectangle in the border colour, then the light band
  // on the left and top, then the dark band on the right and bottom, each band's inner corners 3
  // pt inside.
  DrawTableBorder(group, t);
  // The cell spans page (112, 478) to (162, 458). Half of the spacing of 2 moves each side in by
  // 1, to (113, 477) and (161, 459).
  LayoutElement cell = Box(kElementCell, 12, -22, 50, 20);
  DrawTableCell(group, t, cell);
  auto paths = Drawn(group);
  ASSERT_EQ(paths.size(), 6u);
  ExpectCorners(paths[0], {{110, 380}, {110, 480}, {310, 480}, {310, 380}});
  ExpectRgb(Style(paths[0]).fill.color, 0x8080 / 65535.0, 0x8080 / 65535.0, 0x8080 / 65535.0);
  ExpectCorners(paths[1], {{110, 380}, {110, 480}, {310, 480}, {307, 477}, {113, 477}, {113, 383}});
  ExpectRgb(Style(paths[1]).fill.color, 0xAAAA / 65535.0, 0xAAAA / 65535.0, 0xAAAA / 65535.0);
  ExpectRgb(Style(paths[2]).fill.color, 0x5555 / 65535.0, 0x5555 / 65535.0, 0x5555 / 65535.0);
  // The cell: white (covering the border colour) inset by half the spacing, then a 1-point
  // sunken bevel, dark on top and left.
  ExpectCorners(paths[3], {{113, 477}, {161, 477}, {161, 459}, {113, 459}});
  ExpectGray(Style(paths[3]).fill.color, 0);
  ExpectCorners(paths[4], {{113, 459}, {113, 477}, {161, 477}, {160, 476}, {114, 476}, {114, 460}});
  ExpectRgb(Style(paths[4]).fill.color, 0x5555 / 65535.0, 0x5555 / 65535.0, 0x5555 / 65535.0);
  ExpectRgb(Style(paths[5]).fill.color, 0xAAAA / 65535.0, 0xAAAA / 65535.0, 0xAAAA / 65535.0);
}

TEST_F(BoxesTest, ThinBorderGivesThinCellBands) {
  LayoutElement t = Table(0.5f, {});
  LayoutElement cell = Box(kElementCell, 12, -22, 50, 20);
  DrawTableCell(group, t, cell);
  auto paths = Drawn(group);
  ASSERT_EQ(paths.size(), 2u);  // no BORDERCOLOR, no BGCOLOR: no cell rectangle
  // The cell bevel follows the border width: with a border of 0.5, the inner corners sit 0.5 pt
  // inside.
  ExpectCorners(paths[0], {{113, 459}, {113, 477}, {161, 477}, {160.5, 476.5}, {113.5, 476.5}, {113.5, 459.5}});
}

// The fallbacks differ by side. A border's dark band borrows the light colour, and a cell's light
// band borrows the dark colour. A cell's dark band borrows neither the light colour nor the border
// colour.
TEST_F(BoxesTest, BandColourFallbacks) {
  struct Case {
    const char* name;
    bool border;  // border (else cell)
    ColourSpec colour, light, dark;
    FxColor wantLight, wantDark;
  };
  const ColourSpec red = Rgb(65535, 0, 0), blue = Rgb(0, 0, 65535);
  const FxColor gray0 = GrayColour(0);
  auto rgb = RgbColour;
  const Case cases[] = {
      {"border without colours: gray 0", true, {}, {}, {}, gray0, gray0},
      {"border bands take the border colour", true, red, {}, {}, rgb(1, 0, 0), rgb(1, 0, 0)},
      {"border dark band takes the light one's", true, {}, blue, {}, rgb(0, 0, 1), rgb(0, 0, 1)},
      {"cell dark band without colour is gray 0", false, red, blue, {}, rgb(0, 0, 1), gray0},
      {"cell light band takes the dark one's", false, {}, {}, blue, rgb(0, 0, 1), rgb(0, 0, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ArtHandle into = nullptr;
    ASSERT_EQ(sAIArt->NewArt(kGroupArt, kPlaceAboveAll, nullptr, &into), kNoErr);
    LayoutElement t = Table(3, c.colour);
    t.table.border_color_light = c.light;
    t.table.border_color_dark = c.dark;
    if (c.border) {
      DrawTableBorder(into, t);
    } else {
      LayoutElement cell = Box(kElementCell, 12, -22, 50, 20);
      // The red background makes the cell draw its rectangle too, so the two bevels are the last
      // two paths.
      cell.cell.background = red;
      DrawTableCell(into, t, cell);
    }
    auto paths = Drawn(into);
    ASSERT_GE(paths.size(), 2u);
    // A border draws its light band before its dark band and a cell draws them the other way
    // round, so the position counted from the end depends on which one was drawn.
    const FxColor light = Style(paths[paths.size() - (c.border ? 2 : 1)]).fill.color;
    const FxColor dark = Style(paths[paths.size() - (c.border ? 1 : 2)]).fill.color;
    for (auto [got, want] : {std::pair{light, c.wantLight}, std::pair{dark, c.wantDark}}) {
      EXPECT_EQ(got.kind, want.kind);
      EXPECT_NEAR(got.gray, want.gray, 1e-9);
      EXPECT_NEAR(got.red, want.red, 1e-9);
      EXPECT_NEAR(got.blue, want.blue, 1e-9);
    }
  }
}

TEST_F(BoxesTest, TableWithoutBorderDrawsOnlyColouredCells) {
  // A border of 0 draws neither the border nor any cell bands, even with a border colour set. This
  // cell has no background, so nothing is drawn at all.
  LayoutElement t = Table(0, Rgb(0x8080, 0x8080, 0x8080));
  DrawTableBorder(group, t);
  LayoutElement cell = Box(kElementCell, 12, -22, 50, 20);
  DrawTableCell(group, t, cell);
  EXPECT_TRUE(Children(group).empty());
}

TEST_F(BoxesTest, BodyBackgroundWithoutFrameIsARectangle) {
  LayoutElement body = Box(kElementBody, 0, 0, 300, 400);
  DrawBackgroundBox(group, body, nullptr, true);
  EXPECT_TRUE(Children(group).empty());
  body.body.background = Rgb(0, 65535, 0);
  DrawBackgroundBox(group, body, nullptr, true);
  auto paths = Drawn(group);
  ASSERT_EQ(paths.size(), 1u);
  // The rectangle covers the whole 300-by-400 body, starting at page (100, 500).
  ExpectCorners(paths[0], {{100, 500}, {400, 500}, {400, 100}, {100, 100}});
}

TEST_F(BoxesTest, CircleHandlesAndBounds) {
  // The third argument acts as a diameter: around (50, 60) the bounds run from 45 to 55 and from
  // 55 to 65, a radius of 5. The first anchor is the rightmost point, and its handles reach
  // 2.761385, about 0.5523 of the radius.
  ArtHandle c = DrawCirclePath(group, {50, 60}, 10);
  ASSERT_NE(c, nullptr);
  auto s = Segments(c);
  ASSERT_EQ(s.size(), 4u);
  EXPECT_NEAR(s[0].p.h, 55, 1e-9);
  EXPECT_NEAR(s[0].out.v - s[0].p.v, 2.761385, 1e-6);
  EXPECT_NEAR(s[1].in.h - s[1].p.h, 2.761385, 1e-6);
  ExpectGray(Style(c).fill.color, 1);
  RealRect b{};
  ASSERT_EQ(GetPathSegmentBounds(c, b), kNoErr);
  EXPECT_NEAR(b.left, 45, 1e-3);
  EXPECT_NEAR(b.right, 55, 1e-3);
  EXPECT_NEAR(b.top, 65, 1e-3);
  EXPECT_NEAR(b.bottom, 55, 1e-3);
}

TEST_F(BoxesTest, OpenCurveBoundsReachItsEndAnchor) {
  ArtHandle p = nullptr;
  ASSERT_EQ(sAIArt->NewArt(kPathArt, kPlaceInsideOnTop, group, &p), kNoErr);
  const PathSegment s[2] = {{{0, 0}, {0, 0}, {0, 10}, 0}, {{100, 0}, {100, 10}, {100, 0}, 0}};
  ASSERT_EQ(sAIPath->SetPathSegments(p, 0, 2, s), kNoErr);
  RealRect b{};
  // The bounds come from the curve itself, not just its anchors. With control points (0, 10) and
  // (100, 10), the curve peaks at its midpoint at 0.375 × 10 + 0.375 × 10 = 7.5, and its right
  // edge is the end anchor at 100.
  ASSERT_EQ(GetPathSegmentBounds(p, b), kNoErr);
  EXPECT_EQ(b.right, 100);
  EXPECT_NEAR(b.top, 7.5, 1e-9);
}

class BackgroundTest : public BoxesTest {
 protected:
  static int16_t TypeOf(ArtHandle art) {
    int16_t type = -1;
    sAIArt->GetArtType(art, &type);
    return type;
  }
  // Three corner anchors, each with its handles on its point, carry an area text frame. The frame
  // is returned, not the path.
  ArtHandle Triangle() {
    ArtHandle p = nullptr;
    EXPECT_EQ(sAIArt->NewArt(kPathArt, kPlaceAboveAll, nullptr, &p), kNoErr);
    const RealPoint pts[3] = {{0, 100}, {100, 0}, {0, 0}};
    PathSegment s[3];
    for (int i = 0; i < 3; ++i) s[i] = {pts[i], pts[i], pts[i], 1};
    EXPECT_EQ(sAIPath->SetPathSegments(p, 0, 3, s), kNoErr);
    ArtHandle f = nullptr;
    EXPECT_EQ(sAITextFrame->NewInPathText(kPlaceAboveAll, nullptr, kHorizontalText, p, &f), kNoErr);
    return f;
  }
  // A 300-by-400 body with a green background.
  LayoutElement Coloured() {
    LayoutElement body = Box(kElementBody, 0, 0, 300, 400);
    body.body.background = Rgb(0, 65535, 0);
    return body;
  }
};

TEST_F(BackgroundTest, AreaFrameGetsAClosedCopyOfItsShapeUnderTheComposedText) {
  ArtHandle frame = Triangle();
  LayoutElement text = Box(kElementRule, 0, 0, 50, 14);
  text.rule.colour = Rgb(65535, 0, 0);
  text.rule.noshade = 1;
  DrawHorizontalRule(group, text);
  // A frame that goes leaves its background at the bottom of the group.
  DrawBackgroundBox(group, Coloured(), frame, false);
  auto paths = Drawn(group);
  ASSERT_EQ(paths.size(), 2u);
  // The background repeats the triangle's three anchors as a closed path filled with the body
  // colour, drawn beneath the rule already in the group.
  ExpectCorners(paths[0], {{0, 100}, {100, 0}, {0, 0}});
  uint8_t closed = 0;
  sAIPath->GetPathClosed(paths[0], &closed);
  EXPECT_EQ(closed, 1);
  ExpectRgb(Style(paths[0]).fill.color, 0, 1, 0);
}

// The group lies above the frame: a background in it would cover the text the frame keeps.
TEST_F(BackgroundTest, AFrameThatStaysGetsItsBackgroundJustBelowIt) {
  ArtHandle frame = Triangle();
  // The background does not go into the group. Instead, the art directly below the frame becomes a
  // path with the triangle's anchors and the body colour.
  ASSERT_EQ(sAIArt->ReorderArt(group, kPlaceAbove, frame), kNoErr);
  DrawBackgroundBox(group, Coloured(), frame, true);
  EXPECT_TRUE(Children(group).empty());
  ArtHandle below = nullptr;
  ASSERT_EQ(sAIArt->GetArtSibling(frame, &below), kNoErr);
  ASSERT_NE(below, nullptr);
  ASSERT_EQ(TypeOf(below), kPathArt);
  ExpectCorners(below, {{0, 100}, {100, 0}, {0, 0}});
  ExpectRgb(Style(below).fill.color, 0, 1, 0);
}

TEST_F(BackgroundTest, ThreadedFramesEachGetACopy) {
  ArtHandle a = Triangle(), b = Triangle(), c = Triangle();
  ASSERT_EQ(sAITextFrame->Link(a, b), kNoErr);
  ASSERT_EQ(sAITextFrame->Link(b, c), kNoErr);
  // With the three linked frames listed from 1 in link order, a background drawn for the first
  // frame gives three copies in the group when the frames go.
  g().ThreadFrameTable[1] = a;
  g().ThreadFrameTable[2] = b;
  g().ThreadFrameTable[3] = c;
  DrawBackgroundBox(group, Coloured(), a, false);
  EXPECT_EQ(Children(group).size(), 3u);
  // When the frames stay, no further path goes into the group; each frame gets its own copy
  // directly below it instead.
  DrawBackgroundBox(group, Coloured(), a, true);
  EXPECT_EQ(Children(group).size(), 3u);
  for (ArtHandle f : {a, b, c}) {
    ArtHandle below = nullptr;
    ASSERT_EQ(sAIArt->GetArtSibling(f, &below), kNoErr);
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(TypeOf(below), kPathArt);
  }
}
