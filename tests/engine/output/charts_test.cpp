#include <cmath>
#include <cstring>
#include <limits>

#include "OutputFixture.h"
#include "engine/output/Charts.h"

class ChartsTest : public OutputTest {
 protected:
  // Places the box at (20, -30) with the given size. Kind 3 is tagged as a checklist block and
  // every other kind as a chart block, matching the Draw function each test calls.
  LayoutElement Chart(int16_t kind, float w, float h) {
    LayoutElement e = Box(kElementObject, 20, -30, w, h);
    e.object.chart_kind = kind;
    e.object.block = kind == 3 ? ObjectBlock::kChecklist : ObjectBlock::kChart;
    return e;
  }
  // Corner 0 is the top-left and corner 1 the top-right of a bar; further down, corner 2 is read
  // as a bottom corner.
  static double Left(ArtHandle p) { return Corners(p)[0].h; }
  static double Right(ArtHandle p) { return Corners(p)[1].h; }
};

TEST_F(ChartsTest, HistogramDrawsBackgroundThenSeriesInGroupsOfFive) {
  LayoutElement e = Chart(2, 100, 10);
  e.object.chart_items[0] = 7.9;
  e.object.chart_items[2] = 20;
  DrawHistogram(group, e);
  // Every bar goes into one chart group, which is also stored in e.art.
  ASSERT_EQ(Children(group).size(), 1u);
  auto bars = Drawn(static_cast<ArtHandle>(e.art));
  // There are 20 background bars, 7 bars for item 0 (the 7.9 loses its fraction) and 20 bars for
  // item 2, which makes 47.
  ASSERT_EQ(bars.size(), 47u);
  // The 100-pt box less three 0.277 gaps between four groups of five is shared by 20 bars: 99.169
  // / 20 = 4.95845.
  const double b = (100 - 3 * 0.277) / 20;
  EXPECT_NEAR(b, 4.95845, 1e-9);
  // Bar 19, the last background bar, ends exactly on the box's right edge at 20 + 100.
  EXPECT_NEAR(Right(bars[19]), 20 + 100, 1e-9);
  // Bar 5 opens the second group, so it starts five widths plus one gap past the left edge at 20.
  EXPECT_NEAR(Left(bars[5]), 20 + 5 * b + 0.277, 1e-9);
  EXPECT_NEAR(Style(bars[0]).fill.color.black, 0.85, 1e-9);
  // Bar 20 is the first series bar and bar 46 the last, from item 2, so the two series are told
  // apart by fill.
  EXPECT_NEAR(Style(bars[20]).fill.color.yellow, 0.15, 1e-9);
  EXPECT_NEAR(Style(bars[46]).fill.color.cyan, 0.5, 1e-9);
  EXPECT_TRUE(Style(bars[46]).strokePaint);
  EXPECT_NEAR(Style(bars[46]).stroke.width, 0.4, 1e-9);
  // Bars fill the box height: the top is at -30 and the bottom 10 lower, at -40.
  auto c = Corners(bars[0]);
  EXPECT_NEAR(c[0].v, -30, 1e-9);
  EXPECT_NEAR(c[2].v, -40, 1e-9);
}

TEST_F(ChartsTest, HistogramCounts) {
  const struct {
    double item;
    size_t first;
  } cases[] = {
      {25, 25},  // five bars right of the box
      {-3, 0},
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {1e10, kHistogramBarLimit},
  };
  // Each case draws into its own new group. The count is 20 background bars plus the item
  // truncated to a whole number; a negative item or NaN adds none, and a huge item is capped at
  // kHistogramBarLimit.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    ArtHandle into = nullptr;
    ASSERT_EQ(sAIArt->NewArt(kGroupArt, kPlaceAboveAll, nullptr, &into), kNoErr);
    LayoutElement e = Chart(2, 100, 10);
    e.object.chart_items[0] = c.item;
    DrawHistogram(into, e);
    auto bars = Drawn(static_cast<ArtHandle>(e.art));
    ASSERT_EQ(bars.size(), 20 + c.first);
    if (c.first == 25) {
      // With 25 series bars in 20 slots, the last bar lies past the right edge at 120.
      EXPECT_GT(Left(bars.back()), 120);
    }
  }
}

TEST_F(ChartsTest, ChecklistDrawsOneDotPerOneInRowOrder) {
  LayoutElement e = Chart(3, 100, 40);
  e.object.checklist.columns = 5;
  e.object.checklist.rows = 2;
  e.object.checklist.size = 10;
  // Cells are read row by row, left to right. Row 0 is "10101" and row 1 is "10101", so dots fall
  // in columns 0, 2 and 4 of both rows.
  std::strcpy(e.object.checklist.data, "1010110101");
  DrawChecklist(group, e);
  auto chart = Children(group);
  ASSERT_EQ(chart.size(), 1u);
  auto dots = Drawn(chart[0]);
  ASSERT_EQ(dots.size(), 6u);
  std::vector<RealPoint> want;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 5; c += 2) want.push_back({20 + 5 + 20.0 * c, -30 - 5 - 20.0 * r});
  for (size_t i = 0; i < 6; ++i) {
    auto s = Segments(dots[i]);
    EXPECT_NEAR(s[1].p.h, want[i].h, 1e-9) << i;  // top anchor: centre x
    EXPECT_NEAR(s[0].p.v, want[i].v, 1e-9) << i;  // right anchor: centre y
  }
}

TEST_F(ChartsTest, ChecklistWithoutCellsOrDataDrawsAnEmptyGroup) {
  LayoutElement e = Chart(3, 100, 40);
  e.object.checklist.size = 10;
  std::strcpy(e.object.checklist.data, "11");
  DrawChecklist(group, e);  // COL = ROW = 0
  e.object.checklist.columns = 4;
  e.object.checklist.rows = 4;
  DrawChecklist(group, e);  // characters past the end count as "0"
  // Each DrawChecklist call adds its own chart group to group, in call order.
  auto charts = Children(group);
  ASSERT_EQ(charts.size(), 2u);
  EXPECT_EQ(Children(charts[0]).size(), 2u);
  EXPECT_TRUE(Children(charts[1]).empty());
}

TEST_F(ChartsTest, RadarWithoutTemplateShadesTriangles) {
  LayoutElement e = Chart(1, 32, 32);
  e.object.chart_items[0] = 3;
  DrawRadarChart(group, e);
  auto paths = Drawn(static_cast<ArtHandle>(e.art));
  ASSERT_EQ(paths.size(), 257u);
  // The front path is the outermost triangle and the back path the innermost. The shade runs from
  // cyan 0.5 with no black out to cyan 0.8 with black 0.8 in the middle.
  const FxColor first = Style(paths.front()).fill.color, last = Style(paths.back()).fill.color;
  EXPECT_EQ(first.kind, kFourColor);
  EXPECT_NEAR(first.cyan, 0.5, 1e-9);
  EXPECT_NEAR(first.black, 0, 1e-9);
  EXPECT_NEAR(last.cyan, 0.8, 1e-9);
  EXPECT_NEAR(last.black, 0.8, 1e-9);
  EXPECT_FALSE(Style(paths.front()).strokePaint);
  uint8_t closed = 0;
  sAIPath->GetPathClosed(paths.front(), &closed);
  EXPECT_EQ(closed, 1);
  // The outermost triangle's top corner: the centre raised by 1.565 + 3 x 2.245.
  EXPECT_NEAR(Corners(paths.front())[0].v, -30 - 16 + 1.565 + 3 * 2.245, 1e-9);
  // The triangles are centred 16 below the top at -30, which is half the 32-pt box.
  EXPECT_NEAR(Corners(paths.back())[0].v, -30 - 16 + 1.565, 1e-9);
}

class RadarTemplateTest : public ChartsTest {
 protected:
  // Adds a layer titled RADARCHART and returns its first art, which is used as the parent for
  // template paths.
  ArtHandle TemplateLayerGroup() {
    LayerHandle layer = nullptr;
    EXPECT_EQ(sAILayer->InsertLayer(nullptr, kPlaceAboveAll, &layer), kNoErr);
    EXPECT_EQ(sAILayer->SetLayerTitle(layer, "RADARCHART"), kNoErr);
    ArtHandle top = nullptr;
    EXPECT_EQ(sAILayer->GetFirstArtOfLayer(layer, &top), kNoErr);
    return top;
  }
  // Builds a path inside parent from the first count corners of a 60 by 90 rectangle; a count of 2
  // gives a template too short to be used.
  ArtHandle Square(ArtHandle parent, int16_t count) {
    ArtHandle p = nullptr;
    EXPECT_EQ(sAIArt->NewArt(kPathArt, kPlaceInsideOnTop, parent, &p), kNoErr);
    const RealPoint pts[4] = {{0, 90}, {0, 0}, {60, 0}, {60, 90}};
    PathSegment s[4];
    for (int i = 0; i < 4; ++i) s[i] = {pts[i], pts[i], pts[i], 1};
    EXPECT_EQ(sAIPath->SetPathSegments(p, 0, count, s), kNoErr);
    return p;
  }
  void ExpectMoved(ArtHandle path) {
    // These are the expected corners after drawing with item 2. Corner 0 is raised 1.565 + 2 ×
    // 2.245 above (30, 30), corner 1 is set 1.565 from that point along the direction given by s
    // and c, and corner 3 keeps its place.
    const double r1 = 1.565 + 2 * 2.245, r2 = 1.565, s = std::sin(1.0471973333333333), c = std::cos(1.0471973333333333);
    auto pts = Corners(path);
    ASSERT_EQ(pts.size(), 4u);
    EXPECT_NEAR(pts[0].h, 30, 1e-9);
    EXPECT_NEAR(pts[0].v, 30 + r1, 1e-9);
    EXPECT_NEAR(pts[1].h, 30 - r2 * s, 1e-9);
    EXPECT_NEAR(pts[1].v, 30 - r2 * c, 1e-9);
    EXPECT_NEAR(pts[3].v, 90, 1e-9);  // the rest stays
  }
};

// When a template exists, the chart edits that path in place and draws nothing, so group gets no
// child and e.art stays null.
TEST_F(RadarTemplateTest, LayerPathIsMovedAndNothingIsDrawn) {
  ArtHandle path = Square(TemplateLayerGroup(), 4);
  LayoutElement e = Chart(1, 32, 32);
  e.object.chart_items[0] = 2;
  DrawRadarChart(group, e);
  EXPECT_TRUE(Children(group).empty());
  EXPECT_EQ(e.art, nullptr);
  ExpectMoved(path);
}

// The template path can also sit inside the edit art of a plug-in art on that layer.
TEST_F(RadarTemplateTest, PluginArtEditPathIsMoved) {
  PluginGroupHandle kind = nullptr;
  ASSERT_EQ(sAIPluginGroup->AddPluginGroup(nullptr, "radar", &kind), kNoErr);
  ArtHandle plugin = nullptr, edit = nullptr;
  ASSERT_EQ(sAIPluginGroup->NewPluginArt(kind, kPlaceInsideOnTop, TemplateLayerGroup(), &plugin), kNoErr);
  ASSERT_EQ(sAIPluginGroup->GetPluginArtEditArt(plugin, &edit), kNoErr);
  ArtHandle path = Square(edit, 4);
  LayoutElement e = Chart(1, 32, 32);
  e.object.chart_items[0] = 2;
  DrawRadarChart(group, e);
  EXPECT_TRUE(Children(group).empty());
  ExpectMoved(path);
}

// A two-point template is neither reshaped nor replaced by drawn triangles.
TEST_F(RadarTemplateTest, ShortTemplatePathIsLeftAlone) {
  ArtHandle path = Square(TemplateLayerGroup(), 2);
  LayoutElement e = Chart(1, 32, 32);
  DrawRadarChart(group, e);
  auto pts = Corners(path);
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_EQ(pts[0].v, 90);
  EXPECT_TRUE(Children(group).empty());
}
