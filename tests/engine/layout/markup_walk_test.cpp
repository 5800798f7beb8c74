// The walk of a frame's characters into the element tree, and whole frames laid out by the
// driver's passes compared with golden dumps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayoutFixture.h"
#include "engine/layout/ComposeFrame.h"
#include "engine/layout/MarkupWalk.h"
#include "engine/layout/TableLayout.h"

namespace layout_test {
namespace {

// The character the walk puts into a KUMIMOJI group's base element, as the first combined-group
// case checks.
constexpr char kIdeographicSpace[] = "\xE3\x80\x80";
// The character a WROUND group's base element gets, as checked after walking one.
constexpr char kWhiteCircle[] = "\xE2\x97\x8B";

// Each test walks text afresh and then reads the global LayoutElements list through the static
// helpers; chars_ stays a member so a test can compare walk results with the list's size
// afterwards, as the html_end check does.
class MarkupWalkTest : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    // Each set is cut to an empty C string by zeroing its first byte, as the table fixture does
    // and for its reason.
    for (char* set : {g().burasagari, g().oikomi, g().tume_left, g().tume_right, g().tume_center}) set[0] = '\0';
    // One zeroed paragraph style is interned; para_ is the index every character entry from Chars
    // carries.
    ParaStyleRecord p;
    std::memset(&p, 0, sizeof p);
    para_ = InternParaStyle(p);
  }

  // The character list of text, every character in the fixture's style.
  std::vector<LayoutCharEntry> Chars(const std::string& text) {
    std::vector<LayoutCharEntry> out;
    for (const char* p = text.c_str(); *p;) {
      // CharBytes gives the byte length of the character at p in the fixture's charset, and the
      // loop advances by it, so a multibyte character stays one entry.
      const size_t n = CharBytes(p, g().charset);
      LayoutCharEntry e{};
      e.char_style = style_;
      e.para_style = para_;
      // Only n bytes are copied into the zero-initialised entry, so the rest of the character
      // field stays zero.
      std::memcpy(e.character, p, n);
      out.push_back(e);
      p += n;
    }
    return out;
  }

  MarkupWalkResult Walk(const std::string& text, int16_t rotation = 0, double width = 300, double height = 200) {
    // The lists are freed before the style is made again, since the style table goes with them;
    // Chars then tags each entry with the new style_.
    FreeLayoutLists();
    style_ = Style(12);
    chars_ = Chars(text);
    return WalkMarkup(chars_.data(), static_cast<int32_t>(chars_.size()), rotation, width, height);
  }
  // Wrapping the body in HTML and BODY puts all of it inside the range the walk turns into
  // elements.
  MarkupWalkResult WalkBody(const std::string& body) { return Walk("<HTML><BODY>" + body + "</BODY></HTML>"); }

  // The characters of the text elements in list order, control characters left out.
  static std::string Shown() {
    std::string out;
    for (int32_t i = 0; i < LayoutElements.count; ++i) {
      const LayoutElement& e = Element(i);
      // Only the first byte is tested, so a text element whose first byte is below 32, such as the
      // end-of-body marker, is left out whole.
      if (e.kind == kElementText && static_cast<unsigned char>(e.text.character[0]) >= 32) out += e.text.character;
    }
    return out;
  }
  // Every text element, the control characters as they are.
  static std::string AllText() {
    std::string out;
    for (int32_t i = 0; i < LayoutElements.count; ++i) {
      if (Element(i).kind == kElementText) out += Element(i).text.character;
    }
    return out;
  }
  static std::vector<int32_t> OfKind(int16_t kind) {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < LayoutElements.count; ++i) {
      if (Element(i).kind == kind) out.push_back(i);
    }
    return out;
  }
  // The whole character string must match; -1 when no text element holds it.
  static int32_t FirstText(const std::string& ch) {
    for (int32_t i = 0; i < LayoutElements.count; ++i) {
      if (Element(i).kind == kElementText && ch == Element(i).text.character) return i;
    }
    return -1;
  }

  int16_t para_ = 0;
  std::vector<LayoutCharEntry> chars_;
};

TEST_F(MarkupWalkTest, CharactersEntitiesAndReferences) {
  // Option string 0 is what "^$1()" expands to in the cases below.
  std::snprintf(g().opt_string[0], 1024, "%s", "opt");
  struct Case {
    const char* body;
    const char* shown;
  };
  // Worked cases: an unknown entity is dropped, a '&' not closed by ';' within seven characters is
  // dropped alone, a run of blanks becomes one, CR, LF and tab vanish outside PRE, and a bare '^'
  // gives nothing.
  const Case cases[] = {
      {"&lt;B&gt;", "<B>"},
      {"x&foo;y", "xy"},
      {"a& b", "a b"},
      {"&amp;&quot;&hat;", "&\"^"},
      {"&#65;&#12354;", "A\xE3\x81\x82"},  // a character, never a lone byte
      {"&toolongname;", "toolongname;"},  // no ';' within seven: the '&' alone is dropped
      {"^$1()", "opt"},
      {"x^$1()y", "xopty"},
      {"^name", "name"},
      {"^", ""},
      {"a  b", "a b"},
      {"a\r\n\tb", "ab"},
      {"<B>bold</B> text", "bold text"},
      {"\xF0\xA0\x80\x8B!", "\xF0\xA0\x80\x8B!"},  // four bytes stay one character
  };
  for (const Case& c : cases) {
    // Walk frees the lists first, so each case starts from an empty element list.
    WalkBody(c.body);
    EXPECT_EQ(Shown(), c.shown) << c.body;
  }
}

TEST_F(MarkupWalkTest, PreKeepsBlanksTabsAndLineEnds) {
  // Inside PRE the two blanks, the tab and the CR all stay; after </PRE> the blanks of "c  d"
  // collapse again, and \x03 ends the body.
  WalkBody("<PRE>a  \tb\r</PRE>c  d");
  EXPECT_EQ(AllText(), "a  \tb\rc d\x03");
  // The first blank found is the one inside PRE, and it is marked not collapsible.
  EXPECT_EQ(Element(FirstText(" ")).text.collapsible, 0);
}

TEST_F(MarkupWalkTest, TextOutsideTheBodyGivesNothing) {
  struct Case {
    const char* text;
    int32_t elements;
    int32_t html_start;
    bool markup_only;
  };
  // html_start is the character index of the '<' of <HTML>; markup_only stays true when only
  // blanks and CR lie outside the range, as in the third-from-last case, and an unclosed BODY
  // still yields the body and x but no end marker.
  const Case cases[] = {
      {"plain words", 0, -1, false},
      {"<HTML>no body</HTML>", 0, 0, true},
      {"<BODY>outside html</BODY>", 0, -1, false},
      {"  <HTML><BODY>x</BODY></HTML>\r", 3, 2, true},
      {"before <HTML><BODY>x</BODY></HTML> after", 3, 7, false},
      {"<HTML><BODY>x", 2, 0, true},  // an open range runs to the end
  };
  for (const Case& c : cases) {
    const MarkupWalkResult r = Walk(c.text);
    EXPECT_EQ(LayoutElements.count, c.elements) << c.text;
    EXPECT_EQ(r.html_start, c.html_start) << c.text;
    EXPECT_EQ(r.markup_only, c.markup_only) << c.text;
    // html_end is checked only when an HTML range was found.
    if (r.html_start >= 0) {
      EXPECT_GT(r.html_end, r.html_start) << c.text;
    }
  }
  const MarkupWalkResult r = Walk("ab<HTML><BODY>x</BODY></HTML>cd");
  EXPECT_EQ(r.html_start, 2);
  // The characters are ab (0-1), <HTML> (2-7), <BODY> (8-13), x (14), </BODY> (15-21), </HTML>
  // (22-28) and cd (29-30); 31 less 3 is 28, the closing '>' of </HTML>, so html_end is inclusive.
  EXPECT_EQ(r.html_end, static_cast<int32_t>(chars_.size()) - 3);
}

TEST_F(MarkupWalkTest, CombinedGroupsAndRuby) {
  WalkBody("<KUMIMOJI>12</KUMIMOJI>");
  // Element 0 is the body, element 1 the group's base; the group's characters go to LayoutSubRuns
  // from group_start on.
  ASSERT_EQ(OfKind(kElementText).size(), 2u);  // the base and the end of the body
  const LayoutElement& base = Element(1);
  EXPECT_STREQ(base.text.character, kIdeographicSpace);
  EXPECT_EQ(base.text.group_count, 2);
  EXPECT_EQ(base.text.group_kind, 0);
  EXPECT_STREQ(LayoutSubRuns.entries[base.text.group_start].text.character, "1");
  EXPECT_STREQ(LayoutSubRuns.entries[base.text.group_start + 1].text.character, "2");

  WalkBody("<WROUND>\xE3\x81\x82</WROUND>");
  EXPECT_STREQ(Element(1).text.character, kWhiteCircle);
  EXPECT_EQ(Element(1).text.group_count, 1);
  // group_kind is 0 for KUMIMOJI and 1 for WROUND.
  EXPECT_EQ(Element(1).text.group_kind, 1);

  // A tag that makes an element starts a new base; a style tag does not.
  WalkBody("<KUMIMOJI>1<B>2</B><SOUND>3</SOUND>4</KUMIMOJI>");
  // 1 and 2 share the first base across the B tag; after SOUND, 3 and 4 each get a base with one
  // character.
  EXPECT_EQ(Element(1).text.group_count, 2);
  EXPECT_EQ(Element(2).text.group_count, 1);
  EXPECT_EQ(Element(3).text.group_count, 1);

  WalkBody("<SOUND VAL=\"\xE3\x81\x8B\xE3\x82\x93\xE3\x81\x98\">\xE6\xBC\xA2\xE5\xAD\x97</SOUND>");
  // The three-character reading is split over the two base elements, and the first base gets at
  // least one of them.
  EXPECT_EQ(Element(1).text.ruby_count + Element(2).text.ruby_count, 3);
  EXPECT_GT(Element(1).text.ruby_count, 0);

  // One base character gets its reading too.
  WalkBody("<SOUND VAL=\"\xE3\x81\x8B\">\xE6\xBC\xA2</SOUND>");
  EXPECT_EQ(Element(1).text.ruby_count, 1);

  // An end tag without its start changes nothing.
  WalkBody("</KUMIMOJI></SOUND>a");
  EXPECT_EQ(Shown(), "a");
}

TEST_F(MarkupWalkTest, ElevenNestedTablesKeepTen) {
  std::string text;
  // Eleven tables open, one closes, then ten more end tags follow.
  for (int i = 0; i < 11; ++i) text += "<TABLE>";
  text += "</TABLE>z";
  for (int i = 0; i < 10; ++i) text += "</TABLE>";
  WalkBody(text);
  const std::vector<int32_t> tables = OfKind(kElementTable);
  // Only ten tables are made, so the eleventh start tag makes nothing.
  ASSERT_EQ(tables.size(), 10u);
  // The eleventh's end tag closed the tenth: z is in the ninth.
  EXPECT_EQ(FindParentElement(static_cast<int16_t>(FirstText("z"))), tables[8]);
}

TEST_F(MarkupWalkTest, AMissingCellEndClosesTheOpenCell) {
  // No TD is ever closed: the next TD or TR closes the open cell, and TH counts as a cell too.
  WalkBody("<TABLE><TR><TD>a<TD>b<TR><TH>c</TABLE>after");
  const std::vector<int32_t> cells = OfKind(kElementCell);
  ASSERT_EQ(cells.size(), 3u);
  const int32_t table = OfKind(kElementTable)[0];
  for (int32_t c : cells) EXPECT_EQ(FindParentElement(static_cast<int16_t>(c)), table);
  EXPECT_EQ(FindParentElement(static_cast<int16_t>(FirstText("a"))), cells[0]);
  EXPECT_EQ(FindParentElement(static_cast<int16_t>(FirstText("b"))), cells[1]);
  // Columns and rows count from 1: b is column 2 of row 1, c column 1 of row 2.
  EXPECT_EQ(Element(cells[1]).cell.column, 2);
  EXPECT_EQ(Element(cells[2]).cell.row, 2);
  EXPECT_EQ(Element(cells[2]).cell.column, 1);
  // "f" comes from "after", past </TABLE>, so its parent is the body, element 0.
  EXPECT_EQ(FindParentElement(static_cast<int16_t>(FirstText("f"))), 0);
  // Table tags outside a table make nothing.
  WalkBody("<TR><TD>x</TD>y");
  EXPECT_TRUE(OfKind(kElementCell).empty());
  EXPECT_EQ(Shown(), "xy");
}

TEST_F(MarkupWalkTest, BodyRotationAndBox) {
  Walk("<HTML><BODY ROTATE=90 BGCOLOR=\"#FF0000\">x</BODY></HTML>", 30, 250, 120);
  // The body's ROTATE of 90 is added to the walk's rotation of 30.
  EXPECT_EQ(g().compose_rotation, 120);
  EXPECT_EQ(Element(0).kind, kElementBody);
  EXPECT_FLOAT_EQ(Element(0).asked_width, 250);
  EXPECT_FLOAT_EQ(Element(0).asked_height, 120);
  EXPECT_EQ(Element(0).body.background.kind, 1);
  Walk("no body", 45);
  // Without a body the walk's own rotation is kept.
  EXPECT_EQ(g().compose_rotation, 45);
}

TEST_F(MarkupWalkTest, ListsNestAndClose) {
  WalkBody("<UL><LI>a<UL><LI>b</UL><LI>c</UL>d");
  // Each UL makes a table element, so the nested list gives two.
  EXPECT_EQ(OfKind(kElementTable).size(), 2u);
  // Each item starts with the bullet character and a blank.
  EXPECT_EQ(Shown(), "\xE2\x97\x8F a\xE2\x97\x8F b\xE2\x97\x8F cd");
  EXPECT_EQ(FindParentElement(static_cast<int16_t>(FirstText("d"))), 0);
  // List tags outside a list make nothing.
  WalkBody("<LI>x</LI></UL>y");
  EXPECT_TRUE(OfKind(kElementTable).empty());
}

// Whole frames: the walk and every pass, as the driver runs them.
class ComposedLayoutTest : public MarkupWalkTest {
 protected:
  void Compose(const std::string& text, double width, double height) {
    // The walk and the layout get the same frame box.
    Walk(text, 0, width, height);
    LayOutComposedElements(width, height);
  }
};

TEST_F(ComposedLayoutTest, Paragraphs) {
  Compose("<HTML><BODY><H1>Title</H1><P>First paragraph that wraps in the frame.<BR>Next line."
          "<CENTER>centred</CENTER><DIV ALIGN=RIGHT>right</DIV><HR WIDTH=50%>end</BODY></HTML>",
          120, 300);
  // The laid-out element list is compared with the named golden dump.
  ExpectGolden("compose-paragraphs");
}

TEST_F(ComposedLayoutTest, NestedList) {
  Compose("<HTML><BODY><OL><LI>one<LI>two<UL><LI>inner</UL><LI>three</OL>after</BODY></HTML>", 200, 300);
  ExpectGolden("compose-list");
}

TEST_F(ComposedLayoutTest, OrderTable) {
  // Option strings 0 and 1 fill the cells holding "^$1()" and "^$2()".
  std::snprintf(g().opt_string[0], 1024, "%s", "Apples");
  std::snprintf(g().opt_string[1], 1024, "%s", "12");
  Compose("<HTML><BODY><TABLE WIDTH=100% BORDER=1 CELLPADDING=3>"
          "<TR><TH>Item</TH><TH>Qty</TH><TH>Price</TH></TR>"
          "<TR><TD>^$1()</TD><TD ALIGN=RIGHT>^$2()</TD><TD VALIGN=MIDDLE ALIGN=RIGHT>3.00</TD></TR>"
          "<TR><TD COLSPAN=2>Total</TD><TD ALIGN=RIGHT>36.00</TD></TR>"
          "</TABLE></BODY></HTML>",
          240, 200);
  ExpectGolden("compose-order-table");
  // The spanning cell covers its two columns.
  const std::vector<int32_t> cells = OfKind(kElementCell);
  // Three header cells, three item cells and two total cells; cells[6] is Total, spanning the
  // columns of cells[3] and cells[4].
  ASSERT_EQ(cells.size(), 8u);
  EXPECT_NEAR(Element(cells[6]).w, Element(cells[3]).w + Element(cells[4]).w, 0.01);
}

TEST_F(ComposedLayoutTest, SpansPastTheTableAreCut) {
  // The one-row table has two columns, so only one column and one row remain for the spanning
  // cell.
  Compose("<HTML><BODY><TABLE><TR><TD>b</TD><TD COLSPAN=5 ROWSPAN=4>a</TD></TR></TABLE></BODY></HTML>", 200, 100);
  const int32_t a = OfKind(kElementCell)[1];
  EXPECT_EQ(Element(a).cell.colspan, 1);
  EXPECT_EQ(Element(a).cell.rowspan, 1);
}

}  // namespace
}  // namespace layout_test
