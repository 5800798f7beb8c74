// Box and table sizing over element trees built through the constructors: percentage columns,
// cell minimums, row heights, vertical alignment, spans, ruby spreading and the small size
// routines shared with the output.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "LayoutFixture.h"
#include "engine/layout/BoxSizes.h"
#include "engine/layout/LayoutOutput.h"
#include "engine/layout/RubySpread.h"
#include "engine/layout/TableLayout.h"
#include "engine/layout/TextRunFinish.h"

namespace layout_test {
namespace {

constexpr const char kTableKanji[] = "\xE6\xBC\xA2";  // 漢
constexpr const char kTableKana[] = "\xE3\x81\x82";   // あ

// Fresh starts a case, MeasuredCell skips content measuring by setting the widths by hand, and
// Passes runs the passes before line breaking in the driver's order.
class TableLayoutTest : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    // The start-up sets are Shift-JIS, whose bytes would match ASCII letters of this UTF-8 text.
    for (char* set : {g().burasagari, g().oikomi, g().tume_left, g().tume_right, g().tume_center}) set[0] = '\0';
  }
  // Empties the lists between cases; the style table goes with them.
  void Fresh() {
    FreeLayoutLists();
    // The style is made again because FreeLayoutLists drops the style table.
    style_ = Style(12);
  }
  void TearDown() override {
    // ResetLayoutOutput runs before the base teardown, after tests that replace LayoutOutputCalls
    // hooks.
    ResetLayoutOutput();
    LayoutTest::TearDown();
  }
  // A cell whose measured content widths are given directly.
  int16_t MeasuredCell(int16_t table, const std::string& tag, int16_t row, float maxWidth, float minWidth = 0) {
    int16_t c = Cell(table, tag, row);
    // Setting max_width and min_width directly stands in for what TableMeasurePass would measure
    // from text.
    Element(c).cell.max_width = maxWidth;
    Element(c).cell.min_width = minWidth;
    return c;
  }
  // The passes the driver runs before the body's lines.
  void Passes(double width, double height) {
    // Sizes from the asked values come first, then inline placement in the body box, then
    // measuring, the root table width and the rows.
    SizeFromAsked();
    PlaceInlineElements(0, width, height);
    TableMeasurePass();
    RootTableWidthPass(width);
    TableRowPass();
  }
};

TEST_F(TableLayoutTest, ColumnWidths) {
  struct Case {
    const char* name;
    const char* table;
    std::vector<std::pair<const char*, float>> cells;  // tag and content maximum, one row
    double width;                                      // for SizeTable, 0: the measuring pass
    std::vector<float> want;
  };
  // Worked cases: 30:90 over 298 of the 300 gives 74.5 and 223.5; a fixed 100 leaves 200 to the
  // auto column; 25% of 200 is 50; empty columns split 100 equally; 80% and 40% already take 120,
  // so the third gets 0.
  const Case cases[] = {
      {"full width keeps the ratio", "TABLE WIDTH=100% BORDER=0 CELLSPACING=2", {{"TD", 30}, {"TD", 90}}, 300,
       {74.5f, 223.5f}},
      {"fixed and auto share", "TABLE BORDER=0 CELLSPACING=0", {{"TD WIDTH=100", 10}, {"TD", 50}}, 300, {100, 200}},
      {"percentage column", "TABLE BORDER=0 CELLSPACING=0", {{"TD WIDTH=25%", 10}, {"TD", 50}}, 200, {50, 150}},
      {"columns without content share equally", "TABLE BORDER=0 CELLSPACING=0", {{"TD", 0}, {"TD", 0}}, 100,
       {50, 50}},
      {"percentages past 100 leave the rest nothing", "TABLE BORDER=0 CELLSPACING=0",
       {{"TD WIDTH=80%", 0}, {"TD WIDTH=40%", 0}, {"TD", 20}}, 100, {80, 40, 0}},
  };
  for (const Case& c : cases) {
    Fresh();
    Body(c.width);
    int16_t t = Table(0, c.table);
    std::vector<int16_t> cells;
    for (const auto& [tag, max] : c.cells) cells.push_back(MeasuredCell(t, tag, 1, max));
    SizeFromAsked();
    // Tables with a WIDTH go through the root pass with the width SizeFromAsked set cleared, so
    // the value checked is the pass's own; the others are sized directly.
    if (std::string(c.table).find("WIDTH=") != std::string::npos) {
      Element(t).w = 0;
      RootTableWidthPass(c.width);
    } else {
      SizeTable(t, c.width);
    }
    for (size_t i = 0; i < cells.size(); ++i) {
      EXPECT_NEAR(Element(cells[i]).w, c.want[i], 0.01) << c.name << " column " << i;
      EXPECT_TRUE(std::isfinite(Element(cells[i]).w)) << c.name;
    }
    // The table keeps the given width even in the last case, where its columns add up to 120.
    EXPECT_FLOAT_EQ(Element(t).w, c.width) << c.name;
  }
}

TEST_F(TableLayoutTest, PercentageColumnWidensTheRoomInTheMeasuringPass) {
  Body(100);
  int16_t t = Table(0, "TABLE BORDER=0 CELLSPACING=0");
  int16_t a = MeasuredCell(t, "TD WIDTH=50%", 1, 200, 200);
  SizeFromAsked();
  TableMeasurePass();
  // The 50% column needs 200, so the measuring pass widens the room to 400, of which 50% is 200.
  EXPECT_FLOAT_EQ(Element(a).w, 200);  // room 400
  EXPECT_FLOAT_EQ(Element(t).table.max_width, 200);
}

TEST_F(TableLayoutTest, CellMinimums) {
  struct Case {
    const char* name;
    const char* cell;
    const char* text;
    int16_t wordbreak;
    float want;
  };
  // ASCII is 6 points at 12 points.
  const Case cases[] = {
      {"nowrap: the line", "TD NOWRAP", "ab cd ef", 0, 48},
      {"wrapping: the widest element", "TD", "abcdef", 0, 6},
      {"wordbreak: the word", "TD", "abcdef gh", 1, 36},
      {"wordbreak: kanji still break", "TD", "\xE6\xBC\xA2\xE6\xBC\xA2", 1, 12},
  };
  for (const Case& c : cases) {
    Fresh();
    // wordbreak is set before the body is built for each case.
    g().wordbreak = c.wordbreak;
    Body(300);
    int16_t t = Table(0, "TABLE BORDER=0 CELLSPACING=0 CELLPADDING=0");
    int16_t cell = Cell(t, c.cell, 1);
    Text(cell, c.text);
    SizeFromAsked();
    TableMeasurePass();
    EXPECT_FLOAT_EQ(Element(cell).cell.min_width, c.want) << c.name;
  }
}

TEST_F(TableLayoutTest, RowHeights) {
  // HEIGHT=200, rows of 20 and 20 and one without a height: the last takes what is left.
  Body(300, 400);
  int16_t t = Table(0, "TABLE HEIGHT=200 BORDER=2 CELLSPACING=2 CELLPADDING=0");
  int16_t r1 = Cell(t, "TD HEIGHT=20", 1);
  int16_t r2 = Cell(t, "TD HEIGHT=20", 2);
  int16_t r3 = Cell(t, "TD", 3);
  Passes(300, 400);
  const double inner = 200 - 2 * 2 - 2;
  EXPECT_FLOAT_EQ(Element(r1).h, 20);
  EXPECT_FLOAT_EQ(Element(r2).h, 20);
  // 200 less 4 and 2 leaves 194, so the third row gets 194 - 40 = 154.
  EXPECT_NEAR(Element(r3).h, inner - 40, 0.001);
  EXPECT_NEAR(Element(t).h, 200, 0.001);
}

TEST_F(TableLayoutTest, RowSpanOverRowsWithoutHeightSharesIt) {
  Body(300);
  int16_t t = Table(0, "TABLE BORDER=0 CELLSPACING=0");
  int16_t tall = Cell(t, "TD ROWSPAN=2 HEIGHT=60", 1);
  int16_t b = Cell(t, "TD", 1);
  int16_t c = Cell(t, "TD", 2);
  Passes(300, 0);
  EXPECT_FLOAT_EQ(Element(tall).h, 60);
  // The spanning cell's 60 is split evenly over the two rows without a height, 30 each.
  EXPECT_FLOAT_EQ(Element(b).h, 30);
  EXPECT_FLOAT_EQ(Element(c).h, 30);
}

TEST_F(TableLayoutTest, WidthCellTakesItsContentHeightAndNarrowedCellsWrap) {
  Body(60);
  int16_t t = Table(0, "TABLE WIDTH=60 BORDER=0 CELLSPACING=0 CELLPADDING=0");
  int16_t fixed = Cell(t, "TD WIDTH=30", 1);
  Text(fixed, "a");
  Cr(fixed);
  Text(fixed, "b");
  int16_t wide = Cell(t, "TD", 1);
  // The wide cell is left 60 - 30 = 30 points; 19 letters at 6 points need 114, so the text breaks
  // into four lines of 12.
  Text(wide, "abcd abcd abcd abcd");  // 114 points on one line, wraps in 30
  Passes(60, 0);
  EXPECT_GE(Element(fixed).h, 24);
  EXPECT_FLOAT_EQ(Element(wide).w, 30);
  EXPECT_GE(Element(wide).h, 48);  // four lines
  // Both cells of the row end with the same height.
  EXPECT_FLOAT_EQ(Element(fixed).h, Element(wide).h);
}

TEST_F(TableLayoutTest, ColSpanAfterSizeTableCoversItsColumns) {
  Body(300);
  int16_t t = Table(0, "TABLE BORDER=0 CELLSPACING=0");
  int16_t a = MeasuredCell(t, "TD", 1, 30);
  int16_t b = MeasuredCell(t, "TD", 1, 90);
  int16_t total = MeasuredCell(t, "TD COLSPAN=2", 2, 10);
  SizeFromAsked();
  SizeTable(t, 240);
  // The spanning total cell's width equals its two columns' sum, which fills the 240 given.
  EXPECT_FLOAT_EQ(Element(total).w, Element(a).w + Element(b).w);
  EXPECT_FLOAT_EQ(Element(a).w + Element(b).w, 240);
}

// Columns that only a spanning cell covers have no minimum; in a table narrower than its cells
// the share left for them is negative. They get no width, and every other column its minimum.
TEST_F(TableLayoutTest, ColumnsOnlyASpanningCellCoversGetNothingFromAShortRoom) {
  // Inside this test, Cell names this struct and hides the fixture's Cell method.
  struct Cell {
    const char* tag;
    int16_t row;
    float max, min;
  };
  struct Case {
    const char* name;
    std::vector<Cell> cells;
    double width;
    std::vector<float> want;  // each cell's width
  };
  const Case cases[] = {
      {"spanned columns after the minimums",
       {{"TD", 1, 30, 20}, {"TD", 1, 22, 16}, {"TD COLSPAN=3", 2, 0, 0}, {"TD", 2, 0.001f, 0}},
       10,
       {20, 16, 36, 0}},
      {"no column left with a maximum", {{"TD WIDTH=50", 1, 0, 0}, {"TD COLSPAN=3", 2, 0, 0}}, 10, {50, 50}},
  };
  for (const Case& c : cases) {
    Fresh();
    Body(c.width);
    int16_t t = Table(0, "TABLE BORDER=0 CELLSPACING=0");
    std::vector<int16_t> cells;
    for (const Cell& cell : c.cells) cells.push_back(MeasuredCell(t, cell.tag, cell.row, cell.max, cell.min));
    SizeFromAsked();
    SizeTable(t, c.width);
    for (size_t i = 0; i < cells.size(); ++i) EXPECT_FLOAT_EQ(Element(cells[i]).w, c.want[i]) << c.name << " cell " << i;
  }
}

TEST_F(TableLayoutTest, VerticalAlignMovesTheContent) {
  struct Case {
    int16_t valign;
    double want;
  };
  // 100 points of row, 14 of content (a 12-point line and the line spacing), border 1, padding 3,
  // spacing 2: free = 100 - 2 - 8 - 14.
  const Case cases[] = {{kVAlignBottom, 76}, {kVAlignMiddle, 38}, {0, 0}};
  for (const Case& c : cases) {
    Fresh();
    Body(300);
    int16_t t = Table(0, "TABLE BORDER=1 CELLSPACING=2 CELLPADDING=3");
    int16_t cell = Cell(t, "TD HEIGHT=100", 1);
    Element(cell).cell.valign = c.valign;
    Text(cell, "ab");
    Passes(300, 0);
    // Lines are broken first so the cell's content has a position that ApplyCellVAlign can move.
    BreakLines(0, 0, 0, 300);
    const double before = Element(cell + 1).y;
    ApplyCellVAlign(0);
    // cell + 1 is the cell's first text element; the move shows as a drop in y.
    EXPECT_NEAR(before - Element(cell + 1).y, c.want, 0.001) << c.valign;
  }
}

TEST_F(TableLayoutTest, PercentSizesAndScaledSizes) {
  EXPECT_DOUBLE_EQ(ResolvePercentSize(12, 300), 12);
  // A negative size is a percentage of the base's magnitude: -50 of 300 or of -300 is 150.
  EXPECT_DOUBLE_EQ(ResolvePercentSize(-50, 300), 150);
  EXPECT_DOUBLE_EQ(ResolvePercentSize(-50, -300), 150);
  struct Case {
    double rotation, scale, w, h;
  };
  // The rect is 100 by 50; 90 or -270 swaps the sides, 45 does not; scale -50 halves the sides, 0
  // leaves them, 2 doubles them: 25 by 50, 100 by 50, 100 by 200, 100 by 50.
  const Case cases[] = {{90, -50, 25, 50}, {0, 0, 100, 50}, {-270, 2, 100, 200}, {45, 1, 100, 50}};
  for (const Case& c : cases) {
    double w = 0, h = 0;
    ScaledSize(RealRect{10, 60, 110, 10}, c.rotation, c.scale, &w, &h);
    EXPECT_DOUBLE_EQ(w, c.w) << c.rotation;
    EXPECT_DOUBLE_EQ(h, c.h) << c.rotation;
  }
}

TEST_F(TableLayoutTest, ObjectsAreMeasuredThroughTheOutputWithTheirRoom) {
  // The vector is static so the captureless hook can reach it.
  static std::vector<std::tuple<int16_t, double, double>> calls;
  calls.clear();
  LayoutOutputCalls().MeasureInlineGraphic = [](int16_t e, double w, double h) {
    calls.emplace_back(e, w, h);
    Element(e).w = 10;
  };
  g().indentwidth = 20;
  Body(300, 100);
  int16_t t = Table(0, "TABLE WIDTH=50% BORDER=0 CELLSPACING=0 CELLPADDING=0");
  int16_t cell = Cell(t, "TD", 1);
  Element(cell).asked_width = 100;
  int16_t img = Object(cell, "IMG WIDTH=10 HEIGHT=10");
  Element(img).indent_level = 1;
  SizeFromAsked();
  PlaceInlineElements(0, 300, 100);
  // WIDTH=50% of the 300-point body gives the table 150.
  EXPECT_FLOAT_EQ(Element(t).w, 150);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(std::get<0>(calls[0]), img);
  EXPECT_DOUBLE_EQ(std::get<1>(calls[0]), 80);  // the cell's 100 less one indent step
}

TEST_F(TableLayoutTest, RubyPitch) {
  struct Case {
    const char* name;
    int readings;
    float pitch;
    int16_t first_count, second_count;
    float second_offset;
  };
  // Two base kanji follow "a": four kana give two each at pitch 1; two kana give one each at pitch
  // 3, the second offset 1; one kana goes to the first base alone, centred at offset 1.5.
  const Case cases[] = {
      {"four kana", 4, 1, 2, 2, 0},
      {"two kana", 2, 3, 1, 1, 1},
      {"one kana is centred", 1, 4, 1, 0, 0},
  };
  for (const Case& c : cases) {
    Fresh();
    Body(300);
    Text(0, "a");
    Text(0, std::string(kTableKanji) + kTableKanji);
    std::string reading;
    for (int i = 0; i < c.readings; ++i) reading += kTableKana;
    SpreadRubyElements(1, 3, reading.c_str());
    const TextElementData& one = Element(2).text;
    const TextElementData& two = Element(3).text;
    EXPECT_EQ(LayoutSubRuns.count, c.readings) << c.name;
    EXPECT_TRUE(std::isfinite(one.ruby_spacing)) << c.name;
    EXPECT_FLOAT_EQ(one.ruby_spacing, c.pitch) << c.name;
    EXPECT_EQ(one.ruby_count, c.first_count) << c.name;
    EXPECT_EQ(two.ruby_count, c.second_count) << c.name;
    if (c.second_count > 0) {
      EXPECT_FLOAT_EQ(two.ruby_offset, c.second_offset) << c.name;
    }
    if (c.readings == 1) {
      EXPECT_FLOAT_EQ(one.ruby_offset, 1.5f) << c.name;
    }
    EXPECT_STREQ(LayoutSubRuns.entries[0].text.character, kTableKana) << c.name;
    // Element 1, the "a", is in the spread range but gets no reading.
    EXPECT_EQ(Element(1).text.ruby_count, 0) << c.name;
  }
}

TEST_F(TableLayoutTest, FinishTextRunAnchorsCentredAndRightRuns) {
  struct Case {
    int16_t align;
    int32_t vertical;
    double x, y;
  };
  // First at (10, -5), last at (50, -5), W 12, H 14, line spacing 2.
  const Case cases[] = {{1, 0, 36, -5 - (12 * 0.85 + 1)}, {2, 0, 62, -5 - (12 * 0.85 + 1)},
                        {1, 1, 36, -5 - (12 * 0.5 + 1)}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    Fresh();
    static std::vector<std::pair<int16_t, RealPoint>> rebuilt;
    rebuilt.clear();
    // The conversion hook is a no-op, so the recorded anchors stay in layout points.
    LayoutOutputCalls().ToDocumentPoint = [](RealPoint*) {};  // layout points as they are
    // The rebuild hook records the alignment and anchor and hands back the same art.
    LayoutOutputCalls().RebuildPointTextAligned = [](ArtHandle t, int16_t a, RealPoint p) {
      rebuilt.emplace_back(a, p);
      return t;
    };
    g().linespacing = 2;
    g().writing_direction = c.vertical;
    Body(300);
    Text(0, "ab", c.align);
    for (int i : {1, 2}) {
      Element(i).y = -5;
      Element(i).w = 12;
      Element(i).h = 14;
    }
    Element(1).x = 10;
    Element(2).x = 50;
    g().TextRunState = {2, nullptr, 1, -3};
    FinishTextRun();
    // The run state is reset in every case, including the left-aligned one that rebuilds nothing.
    EXPECT_EQ(g().TextRunState.first_element, -1);
    EXPECT_EQ(g().TextRunState.last_text_element, -1);
    EXPECT_EQ(g().TextRunState.pending_shift, 0);
    if (c.align == 0) {
      EXPECT_TRUE(rebuilt.empty());
      continue;
    }
    ASSERT_EQ(rebuilt.size(), 1u);
    EXPECT_EQ(rebuilt[0].first, c.align);
    EXPECT_NEAR(rebuilt[0].second.h, c.x, 1e-6);
    EXPECT_NEAR(rebuilt[0].second.v, c.y, 1e-6);
  }
}

}  // namespace
}  // namespace layout_test
