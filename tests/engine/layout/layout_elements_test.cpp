// The element constructors, style contexts and list markers: sizes from size codes, tume, TT
// widths, cell columns under row spans, list numbering and bullets, the list limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayoutFixture.h"

namespace layout_test {
namespace {

class LayoutElementsTest : public LayoutTest {};

TEST_F(LayoutElementsTest, SizeCodesStepFromTheStyleSize) {
  const struct {
    float size;
    int16_t code;
    int16_t flags;
    float want;
  } cases[] = {
      {12, 1, 0, 15},     // FONT SIZE=+1
      {9, -6, 0, 6},      // SIZE=-6, kept at the smallest size
      {12, 107, 0, 48},   // SIZE=7
      {12, 0, kStyleSup, 6},
      {12, 0, kStyleSub, 6},
      {12, 9, 0, 48},     // a step beyond 6 takes step 6
      {12, -9, 0, 6},
      {12, 120, 0, 48},   // an absolute code beyond 107 takes the last size
  };
  for (const auto& c : cases) {
    FreeLayoutLists();
    // Each case starts from freed lists and a new body, so the text element is always element 1.
    Body(300);
    Text(0, "a", -1, c.code, c.flags, Style(c.size));
    EXPECT_FLOAT_EQ(Element(1).text.glyph_height, c.want) << c.size << " " << c.code;
    EXPECT_FLOAT_EQ(Element(1).asked_height, c.want + 2) << "line spacing added";
  }
}

TEST_F(LayoutElementsTest, TumeCharacterHasHalfItsAdvance) {
  // With charset 1 the tume character is given in UTF-8. It takes half of a 12-point advance, 6,
  // with tume 2, and the following character keeps 12.
  g().charset = 1;
  std::snprintf(g().tume_left, sizeof g().tume_left, "%s", "\xE3\x80\x8C");
  g().tume_right[0] = '\0';
  Body(300);
  Text(0, "\xE3\x80\x8C\xE3\x81\x82");
  EXPECT_FLOAT_EQ(Element(1).asked_width, 6);
  EXPECT_EQ(Element(1).text.tume, 2);
  EXPECT_FLOAT_EQ(Element(2).asked_width, 12);
  EXPECT_EQ(Element(2).text.tume, 0);
  // With mojitsume off, the same character gets its full advance of 12.
  g().mojitsume = 0;
  Text(0, "\xE3\x80\x8C");
  EXPECT_FLOAT_EQ(Element(3).asked_width, 12);
}

TEST_F(LayoutElementsTest, TeletypeLetterIsHalfAnEmAndKanjiOneEm) {
  CharStyleRecord mono;
  // memset zeroes every field first, so the interned style differs from zero only in its font,
  // size and the two scales.
  std::memset(&mono, 0, sizeof mono);
  mono.font_key = inline_test::KeyOf(2);  // measures kanji at zero width
  mono.size = 12;
  mono.horizontal_scale = 1;
  mono.vertical_scale = 1;
  const int16_t style = InternCharStyle(mono);
  Body(300);
  // kStyleTeletype gives the letter half of 12 and the kanji a full 12, even though this font
  // measures the kanji at zero.
  Text(0, "a\xE6\xBC\xA2", -1, 0, kStyleTeletype, style);
  EXPECT_FLOAT_EQ(Element(1).asked_width, 6);
  EXPECT_FLOAT_EQ(Element(2).asked_width, 12);
  EXPECT_FLOAT_EQ(Element(2).text.h_factor, 1) << "a zero-width glyph keeps a factor of 1";
}

TEST_F(LayoutElementsTest, CellTakesTheFirstColumnFreeUnderRowSpans) {
  Body(300);
  const int16_t t = Table(0, "TABLE");
  // Cell a spans rows 1 and 2 in column 1. Row 2's first cell is pushed to column 2 and the next
  // to 3, giving 3 columns over 2 rows.
  const int16_t a = Cell(t, "TD ROWSPAN=2", 1);
  const int16_t b = Cell(t, "TD", 1);
  const int16_t c = Cell(t, "TD", 2);
  const int16_t d = Cell(t, "TD", 2);
  EXPECT_EQ(Element(a).cell.column, 1);
  EXPECT_EQ(Element(b).cell.column, 2);
  EXPECT_EQ(Element(c).cell.column, 2);
  EXPECT_EQ(Element(d).cell.column, 3);
  EXPECT_EQ(Element(t).table.columns, 3);
  EXPECT_EQ(Element(t).table.rows, 2);
}

TEST_F(LayoutElementsTest, ColumnSpansNeverMarkPastTheColumnMap) {
  Body(300);
  const int16_t t = Table(0, "TABLE");
  // A COLSPAN far beyond the map must not write outside it, and the cell that follows is still
  // placed.
  Cell(t, "TD COLSPAN=30000", 1);
  const int16_t next = Cell(t, "TD", 1);
  EXPECT_EQ(Element(next).cell.column, 2) << "past the map: one more than the table's columns";
}

TEST_F(LayoutElementsTest, CellGoesOnlyUnderATable) {
  Body(300);
  const int16_t t = Table(0, "TABLE");
  const int16_t c = Cell(t, "TD", 1);
  const int32_t count = LayoutElements.count;
  // A cell asked for under another cell is refused with -1 and adds no element.
  EXPECT_EQ(Cell(c, "TD", 1), -1);
  EXPECT_EQ(LayoutElements.count, count);
}

TEST_F(LayoutElementsTest, AppendingStopsAtTheLimitOfIndexes) {
  Body(300);
  // kLayoutListMax + 10 text elements are appended. The count stops at kLayoutListMax, and a box
  // append after that also returns -1.
  for (int i = 0; i < kLayoutListMax + 10; ++i) AppendTextElement(-1, style_, 0, "x", 0, -1, 0, 0, 0, ColourSpec{}, 0);
  EXPECT_EQ(LayoutElements.count, kLayoutListMax);
  EXPECT_EQ(AppendBoxElement(0, 1, 1, ColourSpec{}, 0, 0), -1);
}

TEST_F(LayoutElementsTest, SubRunGroupReplacesTheBaseCharacter) {
  Body(300);
  Text(0, "\xE3\x81\x82");
  // The two calls return 1 and then 2. The group starts at sub-run entry 0, and the second entry's
  // alignment is 2.
  EXPECT_EQ(AppendSubRunElement(1, 1, style_, 0, "1", 0, 0, 0, ColourSpec{}, 0), 1);
  EXPECT_EQ(AppendSubRunElement(1, 1, style_, 0, "2", 0, 0, 0, ColourSpec{}, 0), 2);
  EXPECT_STREQ(Element(1).text.character, "\xE2\x97\x8B");  // ○
  EXPECT_EQ(Element(1).text.group_start, 0);
  EXPECT_EQ(Element(1).text.group_kind, 1);
  EXPECT_EQ(LayoutSubRuns.count, 2);
  EXPECT_EQ(LayoutSubRuns.entries[1].alignment, 2);
}

TEST_F(LayoutElementsTest, StyleContextsPushPopAndFree) {
  // Push returns the index of the new top, and pop returns the index below it, or -1 once the
  // stack is empty, even on an extra pop.
  EXPECT_EQ(PushStyleContext(), 0);
  EXPECT_EQ(PushStyleContext(), 1);
  StyleContexts.entries[1].align_stack = PushInt(StyleContexts.entries[1].align_stack, 2);
  EXPECT_EQ(PopStyleContext(), 0);
  EXPECT_EQ(PopStyleContext(), -1);
  EXPECT_EQ(PopStyleContext(), -1);
  PushStyleContext();
  // Freeing empties the stack even with an entry still pushed and after an align stack was pushed
  // onto entry 1.
  FreeStyleContexts();
  EXPECT_EQ(StyleContexts.count, 0);
}

// The markers of successive items, each as the element characters of its marker cell.
class ListMarkerTest : public LayoutElementsTest {
 protected:
  std::vector<std::string> Markers(int16_t code, const ListTagBody& list, int items, int depth = 1,
                                   ListTagBody li = ListTagBody{0, kNoListValue}) {
    // One list level is built, and a marker is asked for on each of `items` turns at the given
    // depth. li carries an item's own TYPE and VALUE, with kNoListValue meaning none.
    ListLevel level = MakeListLevel(code, list, style_, 0);
    std::vector<std::string> out;
    for (int i = 0; i < items; ++i) out.push_back(NextListMarker(level, depth, li.type, li.start));
    return out;
  }
};

TEST_F(ListMarkerTest, OrderedListsNumberByTheirType) {
  using V = std::vector<std::string>;
  // The first field is TYPE and the second START. Type 3 from 27 gives AA then AB, type 2 from 26
  // rolls z over to aa, type 4 is lower roman and type 5 upper roman.
  EXPECT_EQ(Markers(kTagOl, {3, 27}, 2), (V{"AA. ", "AB. "}));
  EXPECT_EQ(Markers(kTagOl, {4, 4}, 1), (V{"iv. "}));
  EXPECT_EQ(Markers(kTagOl, {5, 1999}, 1), (V{"MCMXCIX. "}));
  EXPECT_EQ(Markers(kTagOl, {0, 1}, 2), (V{"1. ", "2. "}));
  EXPECT_EQ(Markers(kTagOl, {2, 26}, 2), (V{"z. ", "aa. "}));
  EXPECT_EQ(Markers(kTagOl, {11, 12}, 1), (V{"\xE4\xB8\x80\xE4\xBA\x8C. "}));          // 一二
  EXPECT_EQ(Markers(kTagOl, {12, 12}, 1), (V{"\xE5\x8D\x81\xE4\xBA\x8C. "}));          // 十二
  EXPECT_EQ(Markers(kTagOl, {6, 3}, 1), (V{"\xEF\xBC\x93. "}));                        // ３
  // The item's VALUE of 9 overrides the list's START of 5.
  EXPECT_EQ(Markers(kTagOl, {1, 5}, 1, 1, ListTagBody{0, 9}), (V{"9. "}));            // LI VALUE
}

TEST_F(ListMarkerTest, BulletsFollowTypeAndDepth) {
  using V = std::vector<std::string>;
  const std::string disc = "\xE2\x97\x8F ", circle = "\xE2\x97\x8B ", square = "\xE2\x96\xA1 ";
  EXPECT_EQ(Markers(kTagUl, {0, 1}, 1, 1), (V{disc}));
  EXPECT_EQ(Markers(kTagUl, {0, 1}, 1, 3), (V{disc})) << "a UL shows its own type at any depth";
  EXPECT_EQ(Markers(kTagUl, {2, 1}, 1), (V{circle}));  // TYPE=CIRCLE
  EXPECT_EQ(Markers(kTagDl, {0, 1}, 1, 2), (V{circle})) << "an LI in a DL shows the bullet of its depth";
  EXPECT_EQ(Markers(kTagDl, {0, 1}, 1, 5), (V{square}));
  EXPECT_EQ(Markers(kTagUl, {40, 1}, 1, 2), (V{circle})) << "a type without a bullet takes its depth's";
  // An item TYPE of 3 overrides the list's type 0 and gives a square.
  EXPECT_EQ(Markers(kTagUl, {0, 1}, 1, 1, ListTagBody{3, kNoListValue}), (V{square}));
}

TEST_F(ListMarkerTest, VerticalNumberStandsUprightInOneGroup) {
  g().writing_direction = 1;
  Body(300);
  // StartListItem adds its row to the table held by the top context. That table must sit under the
  // body, which is held by the context below.
  const int16_t root = PushStyleContext();
  StyleContexts.entries[root].container = 0;
  TableTagBody body{};
  const int16_t table = AppendTableElement(0, body, 0, -1);
  const int16_t tableContext = PushStyleContext();
  StyleContexts.entries[tableContext].container = table;
  ListLevel level = MakeListLevel(kTagOl, ListTagBody{1, 12}, style_, 0);
  int16_t open = kNoItem;
  StartListItem(tableContext, level, 1, &open, ListTagBody{0, kNoListValue}, ColourSpec{}, -1);
  // Marker cell: "　" carrying "1" and "2", then "、" and the end-of-block marker.
  std::vector<std::string> chars;
  const int16_t markerCell = Element(table).first_child;
  // Children are chained by next_sibling, and 0 ends the chain because element 0 is the body.
  for (int16_t e = Element(markerCell).first_child; e != 0; e = Element(e).next_sibling) {
    chars.push_back(Element(e).text.character);
  }
  ASSERT_EQ(chars, (std::vector<std::string>{"\xE3\x80\x80", "\xE3\x80\x81", "\x03"}));
  const LayoutElement& base = Element(Element(markerCell).first_child);
  ASSERT_EQ(base.text.group_count, 2);
  EXPECT_STREQ(LayoutSubRuns.entries[base.text.group_start].text.character, "1");
  EXPECT_STREQ(LayoutSubRuns.entries[base.text.group_start + 1].text.character, "2");
  EXPECT_EQ(open, kOpenItem);
}

TEST_F(ListMarkerTest, LongNumberIsNarrowedToOneEm) {
  Body(300);
  const int16_t root = PushStyleContext();
  StyleContexts.entries[root].container = 0;
  const int16_t table = AppendTableElement(0, TableTagBody{}, 0, -1);
  const int16_t tableContext = PushStyleContext();
  StyleContexts.entries[tableContext].container = table;
  // The marker for 123 is three digits of 6 points each, 18 in all, narrowed to one 12-point em.
  // Each digit gets the factor 12/18, and their widths sum to 12.
  ListLevel level = MakeListLevel(kTagOl, ListTagBody{1, 123}, style_, 0);
  int16_t open = kNoItem;
  StartListItem(tableContext, level, 1, &open, ListTagBody{0, kNoListValue}, ColourSpec{}, -1);
  const int16_t first = Element(Element(table).first_child).first_child;
  float sum = 0;
  for (int i = 0; i < 3; ++i) sum += Element(first + i).asked_width;
  EXPECT_FLOAT_EQ(sum, 12);
  EXPECT_FLOAT_EQ(Element(first).text.h_factor, 12.0f / 18.0f);
  EXPECT_FLOAT_EQ(Element(first + 3).asked_width, 6) << "the separator keeps its width";
}

// A list table under the body with its context on top of the body's.
class ListRowTest : public ListMarkerTest {
 protected:
  // Each test starts with a body, a root context on it, the list table under the body, and the
  // table's own context on top.
  void SetUp() override {
    ListMarkerTest::SetUp();
    Body(300);
    const int16_t root = PushStyleContext();
    StyleContexts.entries[root].container = 0;
    table_ = AppendTableElement(0, TableTagBody{}, 0, -1);
    tableContext_ = PushStyleContext();
    StyleContexts.entries[tableContext_].container = table_;
  }
  std::vector<int16_t> Cells(int16_t table) {
    std::vector<int16_t> out;
    for (int16_t c = Element(table).first_child; c != 0; c = Element(c).next_sibling) out.push_back(c);
    return out;
  }
  int16_t table_ = 0;
  int16_t tableContext_ = 0;
};

TEST_F(ListRowTest, DefinitionItemsHaveNoMarkerAndDdIsIndented) {
  ListLevel level = MakeListLevel(kTagDl, ListTagBody{0, 1}, style_, 0);
  int16_t open = kNoItem;
  // A DT opens the item at indent 0. A DD opens a definition at indent 1, in the next row and
  // column 1.
  const int16_t dt = StartDefinitionItem(tableContext_, level, &open, false, -1);
  EXPECT_EQ(open, kOpenItem);
  EXPECT_EQ(StyleContexts.entries[dt].indent_level, 0);
  const int16_t dd = StartDefinitionItem(dt, level, &open, true, -1);
  EXPECT_EQ(open, kOpenDefinition);
  EXPECT_EQ(StyleContexts.entries[dd].indent_level, 1);
  // Closing the level returns the table's context.
  EXPECT_EQ(CloseListLevel(dd, level, open, -1), tableContext_);
  const std::vector<int16_t> cells = Cells(table_);
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(Element(cells[0]).cell.row, 1);
  EXPECT_EQ(Element(cells[1]).cell.row, 2);
  EXPECT_EQ(Element(cells[1]).cell.column, 1);
}

TEST_F(ListRowTest, NestedListTakesARowWithAnEmptyMarkerCell) {
  ListLevel level = MakeListLevel(kTagUl, ListTagBody{0, 1}, style_, 0);
  int16_t open = kNoItem;
  const int16_t item = StartListItem(tableContext_, level, 1, &open, ListTagBody{0, kNoListValue}, ColourSpec{}, -1);
  // Opening a nested list inside an item adds a second row. Its marker cell is as wide as the
  // level's marker and holds only an end-of-block character, and cells[3] becomes the nested
  // context's container.
  const int16_t nested = OpenListContext(item, level, open, -1);
  ASSERT_GE(nested, 0);
  EXPECT_EQ(StyleContexts.count, 3) << "body, list table, the nested row's content cell";
  const std::vector<int16_t> cells = Cells(table_);
  ASSERT_EQ(cells.size(), 4u);
  EXPECT_EQ(Element(cells[2]).cell.row, 2);
  EXPECT_FLOAT_EQ(Element(cells[2]).asked_width, level.marker_width);
  ASSERT_NE(Element(cells[2]).first_child, 0);
  EXPECT_EQ(Element(Element(cells[2]).first_child).text.character[0], kEndOfBlock);
  EXPECT_EQ(StyleContexts.entries[nested].container, cells[3]);
}

}  // namespace
}  // namespace layout_test
