// Line breaking over element trees built through the constructors, compared as golden dumps
// (expected/<name>.txt; FOLIX_REBASELINE=1 rewrites them): blanks and breaks, kinsoku, words,
// alignment, inline objects, floating lists and cell content.
#include <gtest/gtest.h>

#include "LayoutFixture.h"

namespace layout_test {
namespace {

// Kana and kanji are one em (12 points), ASCII half an em.
constexpr const char kKanji[] = "\xE6\xBC\xA2";         // 漢
constexpr const char kMaru[] = "\xE3\x80\x82";          // 。 (burasagari, tume_right)
constexpr const char kKagi[] = "\xE3\x80\x8C";          // 「 (oikomi)
constexpr const char kKana[] = "\xE3\x81\x82";          // あ

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

class BreakLinesTest : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    // The engine text of these tests is UTF-8; the start-up sets are Shift-JIS.
    std::snprintf(g().burasagari, sizeof g().burasagari, "%s", kMaru);
    std::snprintf(g().oikomi, sizeof g().oikomi, "%s", kKagi);
    std::snprintf(g().tume_right, sizeof g().tume_right, "%s", kMaru);
    std::snprintf(g().tume_left, sizeof g().tume_left, "%s", kKagi);
    g().tume_center[0] = '\0';
    g().mojitsume = 0;
  }
};

TEST_F(BreakLinesTest, BlanksCollapseAtLineEndsAndAfterBlocks) {
  Body(300);
  Text(0, "a ");
  Cr(0);
  Text(0, " b");  // after a CR: no blank
  Object(0, "IMG WIDTH=10 HEIGHT=10");
  Text(0, " c");  // after an object: no blank
  Table(0, "TABLE WIDTH=20");
  Text(0, " d");  // after a table
  AppendHorizontalRuleElement(0, Tag("HR").rule, 0, -1);
  Text(0, " e  ");
  Eob(0);  // the blanks before it go
  Text(0, " f");  // after the end-of-block marker
  LayOut(300);
  ExpectGolden("blanks");
}

TEST_F(BreakLinesTest, BreaksMakeOneEmptyLine) {
  Body(300);
  PushStyleContext();
  Text(0, "a");
  LayoutCharEntry entry{style_, 0, ""};
  InsertParagraphBreak(0, entry, -1, 0);  // BR
  InsertParagraphBreak(0, entry, -1, 0);  // BR: one empty line
  InsertParagraphBreak(0, entry, -1, 1);  // P after two CRs adds nothing
  Text(0, "b");
  Eob(0);
  LayOut(300);
  ExpectGolden("breaks");
}

TEST_F(BreakLinesTest, BurasagariCharacterHangsPastTheEdge) {
  Body(37.2f);
  Text(0, Repeat(kKanji, 3) + kMaru + kKanji);
  Eob(0);
  LayOut(37.2);
  ExpectGolden("kinsoku-hang");
}

TEST_F(BreakLinesTest, KanjiOneTooManyBreaks) {
  Body(37.2f);
  Text(0, Repeat(kKanji, 5));
  Eob(0);
  LayOut(37.2);
  ExpectGolden("kinsoku-no-hang");
}

TEST_F(BreakLinesTest, OikomiCharacterGoesDownWithTheNext) {
  Body(48);
  Text(0, Repeat(kKana, 3) + kKagi + kKana);
  Eob(0);
  LayOut(48);
  ExpectGolden("kinsoku-oikomi");
}

TEST_F(BreakLinesTest, WordThatDoesNotFitMovesWhole) {
  Body(40);
  Text(0, "ab cdefgh abcdefghijkl");
  Eob(0);
  LayOut(40);
  ExpectGolden("wordbreak");
}

TEST_F(BreakLinesTest, WithoutWordbreakWordsBreakAnywhere) {
  g().wordbreak = 0;
  Body(40);
  Text(0, "ab cdefgh");
  Eob(0);
  LayOut(40);
  ExpectGolden("wordbreak-off");
}

TEST_F(BreakLinesTest, CentredLineStartsAtHalfTheRoomLeft) {
  Body(300);
  // 20 characters of 5 points: a line 100 wide.
  Text(0, std::string(20, 'x'), 1, 0, 0, Style(10));
  Cr(0, 1);
  Eob(0, 1);
  LayOut(300);
  ExpectGolden("align-center");
  EXPECT_FLOAT_EQ(Element(1).x, 100);
}

TEST_F(BreakLinesTest, ImageWithoutAlignStartsALine) {
  Body(300);
  Text(0, "ab");
  Object(0, "IMG WIDTH=40 HEIGHT=30");
  Text(0, "cd");
  Eob(0);
  LayOut(300);
  ExpectGolden("img-inline");
}

TEST_F(BreakLinesTest, CentredImageStandsAlone) {
  Body(300);
  Text(0, "ab");
  Object(0, "IMG WIDTH=40 HEIGHT=30 ALIGN=CENTER");
  Text(0, "cd");
  Eob(0);
  LayOut(300);
  ExpectGolden("img-center");
}

TEST_F(BreakLinesTest, LeftImageFloatsUntilTheLinesPassBelowIt) {
  Body(100);
  Object(0, "IMG WIDTH=40 HEIGHT=30 ALIGN=LEFT");
  Text(0, Repeat(kKana, 20));
  Eob(0);
  LayOut(100);
  ExpectGolden("img-float-left");
}

TEST_F(BreakLinesTest, BottomImageSetsTheTextAtItsBottom) {
  Body(300);
  Text(0, "ab");
  Object(0, "IMG WIDTH=40 HEIGHT=40 ALIGN=BOTTOM");
  Text(0, "cd");
  Cr(0);
  Text(0, "ef");
  Eob(0);
  LayOut(300);
  ExpectGolden("img-bottom");
}

TEST_F(BreakLinesTest, ListTableFloatsAndTheNextParagraphStartsBelowIt) {
  Body(300);
  PushStyleContext();
  StyleContexts.entries[0].container = 0;
  ListTagBody ul{0, 1};
  ListLevel level = MakeListLevel(kTagUl, ul, style_, 0);
  TableTagBody body{};
  body.width = -100;
  const int16_t table = AppendTableElement(0, body, 0, -1);
  const int16_t tableContext = PushStyleContext();
  StyleContexts.entries[tableContext].container = table;
  int16_t open = kNoItem;
  int16_t content = StartListItem(tableContext, level, 1, &open, ListTagBody{0, kNoListValue}, ColourSpec{}, -1);
  Text(StyleContexts.entries[content].container, "item");
  CloseListLevel(content, level, open, -1);
  PopStyleContext();
  Text(0, "next");
  Eob(0);
  SizeFromAsked();
  // What the table passes would give: the list as wide as the frame, as high as its row.
  Element(table).w = 300;
  Element(table).h = 20;
  BreakLines(0, 0, 0, 300);
  ExpectGolden("list-float");
}

TEST_F(BreakLinesTest, CellContentStartsInsideBorderPaddingAndSpacing) {
  Body(300);
  const int16_t t3 = Table(0, "TABLE BORDER=3 CELLPADDING=4 CELLSPACING=2");
  const int16_t c3 = Cell(t3, "TD WIDTH=100", 1);
  Text(c3, "a");
  Eob(c3);
  Eob(0);
  const int16_t t05 = Table(0, "TABLE BORDER=0.5 CELLPADDING=4 CELLSPACING=2");
  const int16_t c05 = Cell(t05, "TD WIDTH=100", 1);
  Text(c05, "a");
  Eob(c05);
  Eob(0);
  LayOut(300);
  ExpectGolden("cell-content");
  EXPECT_FLOAT_EQ(Element(c3 + 1).x, Element(c3).x + 1 + 4 + 1);
  EXPECT_FLOAT_EQ(Element(c05 + 1).x, Element(c05).x + 0.5f + 4 + 1);
}

TEST_F(BreakLinesTest, FloatBeyondTheListIsLaidOutInTheFlow) {
  Body(1000);
  for (int i = 0; i < kMaxFloats + 1; ++i) Object(0, "IMG WIDTH=10 HEIGHT=10 ALIGN=LEFT");
  Text(0, "a");
  Eob(0);
  LayOut(1000);
  // Twenty floats narrow the line by 200; the last one takes room on the line like text.
  EXPECT_FLOAT_EQ(Element(kMaxFloats).x, 190);
  EXPECT_FLOAT_EQ(Element(kMaxFloats + 1).x, 200);
  EXPECT_FLOAT_EQ(Element(kMaxFloats + 2).x, 210);
}

TEST_F(BreakLinesTest, FindParentElementFollowsSiblingsBack) {
  Body(300);
  Text(0, "ab");
  const int16_t t = Table(0, "TABLE");
  const int16_t c = Cell(t, "TD", 1);
  Text(c, "x");
  EXPECT_EQ(FindParentElement(1), 0);
  EXPECT_EQ(FindParentElement(2), 0);
  EXPECT_EQ(FindParentElement(c), t);
  EXPECT_EQ(FindParentElement(c + 1), c);
  EXPECT_EQ(FindParentElement(0), -1);
  EXPECT_EQ(FindParentElement(999), -1);
}

}  // namespace
}  // namespace layout_test
