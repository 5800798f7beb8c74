// The layout tag parser: every start and end tag with its record and its effect on the five
// stacks of the style context, in upper and lower case; the tag word and attribute text readers.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "LayoutTagFixture.h"
#include "engine/markup/ColorValue.h"
#include "engine/markup/InlineFonts.h"

namespace layout_tag_test {
namespace {

// The stacks of a fresh context, and of one whose every stack holds one entry.
constexpr const char* kEmpty = "align[] color[] flags[] face[] size[]";
// Fill() pushes one entry on each stack to produce this text. StacksText lists each stack from
// bottom to top, so a pushed entry appears last, as in "align[1,1]".
constexpr const char* kFilled = "align[1] color[rgb(FF0000)] flags[8] face[2] size[3]";

// A row starts from kEmpty or kFilled. The record text names the code and only the non-zero body
// fields, in the parser's field order.
struct TagCase {
  const char* tag;
  bool filled;         // the stacks before: kFilled, else kEmpty
  const char* record;  // the code and the body fields that are not zero
  const char* after;   // the stacks after
};

// Percentages are stored negated: TOPMARGIN=50% becomes -50, and HR's default width is -100.
// Heading flags are 2048 + level - 1 and do not combine with the entry below, so H6 on a filled
// context pushes 2053, while SUP pushes 512 | 8 = 520. TABLE ALIGN=LEFT drops the default
// centre=1. A FONT without COLOR or FACE still pushes "none" and 0 on those stacks. On a filled
// context it pushes flags 8, copying the entry below. TABLEX and unknown words give code 0 and
// leave every stack as it was.
const TagCase kStartTags[] = {
    {"HTML", false, "code=1", kEmpty},
    {"HEAD", false, "code=2", kEmpty},
    {"BODY", false, "code=3", kEmpty},
    {"BODY TEXT=red BGCOLOR=#00FF00 LEFTMARGIN=10 TOPMARGIN=50% ROTATE=90", false,
     "code=3 text=rgb(FF0000) bgcolor=rgb(00FF00) leftmargin=10 topmargin=-50 rotate=90", kEmpty},
    {"H1", false, "code=4 level=1 align=-1", "align[-1] color[] flags[2048] face[] size[6]"},
    {"H3 ALIGN=RIGHT", false, "code=6 level=3 align=2", "align[2] color[] flags[2050] face[] size[4]"},
    {"H6 ALIGN=center", true, "code=9 level=6 align=1",
     "align[1,1] color[rgb(FF0000)] flags[8,2053] face[2] size[3,1]"},
    {"P", false, "code=10 align=-1", "align[-1] color[] flags[] face[] size[]"},
    {"P ALIGN=center", false, "code=10 align=1", "align[1] color[] flags[] face[] size[]"},
    {"CENTER", false, "code=11", "align[1] color[] flags[] face[] size[]"},
    {"DIV ALIGN=RIGHT", false, "code=12 align=2", "align[2] color[] flags[] face[] size[]"},
    {"PRE", false, "code=13", kEmpty},
    {"BLOCKQUOTE", false, "code=14", kEmpty},
    {"HR", false, "code=15 align=-1 size=2 width=-100", kEmpty},
    {"HR noshade COLOR=blue SIZE=4 WIDTH=50% ALIGN=LEFT", false,
     "code=15 color=rgb(0000FF) noshade=1 size=4 width=-50", kEmpty},
    {"HR SIZE=1MM", false, "code=15 align=-1 size=2.83465 width=-100", kEmpty},
    {"BR", false, "code=16", kEmpty},
    {"BR CLEAR=RIGHT", false, "code=16 clear=2", kEmpty},
    {"IMG SRC=a.png WIDTH=20 ALIGN=LEFT", false, "code=17 width=20 scale=1 source=\"a.png\"", kEmpty},
    {"TABLE", false, "code=18 light=rgb(AAAAAA) dark=rgb(555555) spacing=2 padding=1 centre=1", kEmpty},
    {"TABLE BORDER=1", false,
     "code=18 border=1 light=rgb(AAAAAA) dark=rgb(555555) spacing=2 padding=1 centre=1", kEmpty},
    {"TABLE ALIGN=LEFT", false, "code=18 light=rgb(AAAAAA) dark=rgb(555555) spacing=2 padding=1", kEmpty},
    {"TABLE ALIGN=CENTER", false,
     "code=18 align=1 light=rgb(AAAAAA) dark=rgb(555555) spacing=2 padding=1 centre=1", kEmpty},
    {"TABLE ALIGN=RIGHT BORDERCOLOR=#112233 BORDERCOLORLIGHT=white BORDERCOLORDARK=nothing CELLSPACING=0 "
     "CELLPADDING=3 WIDTH=50% HEIGHT=100",
     false,
     "code=18 align=2 bordercolor=rgb(112233) light=rgb(FFFFFF) dark=rgb(555555) padding=3 width=-50 height=100",
     kEmpty},
    {"TR", false, "code=19", kEmpty},
    {"TR ALIGN=RIGHT VALIGN=BOTTOM", false, "code=19 align=2 valign=5", kEmpty},
    {"TD", false, "code=20 align=-1 valign=-1", kEmpty},
    {"TD NOWRAP ROWSPAN=2 COLSPAN=3 ALIGN=CENTER VALIGN=MIDDLE WIDTH=40 HEIGHT=20 BGCOLOR=silver", false,
     "code=20 nowrap=1 rowspan=2 colspan=3 align=1 valign=4 width=40 height=20 bgcolor=rgb(C0C0C0)", kEmpty},
    {"TH nowrap", false, "code=21 nowrap=1 align=-1 valign=-1", kEmpty},
    {"UL", false, "code=22 start=1", kEmpty},
    {"UL TYPE=CIRCLE", false, "code=22 type=2 start=1", kEmpty},
    {"OL TYPE=a START=3", false, "code=23 type=2 start=3", kEmpty},
    {"OL TYPE=A", false, "code=23 type=3 start=1", kEmpty},
    {"LI", false, "code=24 start=2147483647", kEmpty},
    {"LI TYPE=i VALUE=5", false, "code=24 type=4 start=5", kEmpty},
    {"DL", false, "code=25", kEmpty},
    {"DT", false, "code=26", kEmpty},
    {"DD", false, "code=27", kEmpty},
    {"ADDRESS", false, "code=28", "align[] color[] flags[32] face[] size[]"},
    {"KUMIMOJI", false, "code=29", kEmpty},
    {"WROUND", false, "code=29 kind=1", kEmpty},
    {"BROUND", false, "code=29 kind=2", kEmpty},
    {"WSQUARE", false, "code=29 kind=3", kEmpty},
    {"BSQUARE", false, "code=29 kind=4", kEmpty},
    {"SOUND VAL=\"\xE3\x81\x8B\xE3\x81\xAA\" VALUE=x", false, "code=30 reading=\"\xE3\x81\x8B\xE3\x81\xAA\"", kEmpty},
    {"SOUND VALUE=Abc", false, "code=30 reading=\"Abc\"", kEmpty},
    {"SUP", false, "code=0", "align[] color[] flags[512] face[] size[]"},
    {"SUP", true, "code=0", "align[1] color[rgb(FF0000)] flags[8,520] face[2] size[3]"},
    {"SUB", true, "code=0", "align[1] color[rgb(FF0000)] flags[8,1032] face[2] size[3]"},
    {"B", false, "code=0", "align[] color[] flags[8] face[] size[]"},
    {"STRONG", false, "code=0", "align[] color[] flags[16] face[] size[]"},
    {"I", true, "code=0", "align[1] color[rgb(FF0000)] flags[8,32] face[2] size[3]"},
    {"EM", false, "code=0", "align[] color[] flags[32] face[] size[]"},
    {"CITE", false, "code=0", "align[] color[] flags[32] face[] size[]"},
    {"U", false, "code=0", "align[] color[] flags[64] face[] size[]"},
    {"S", false, "code=0", "align[] color[] flags[128] face[] size[]"},
    {"STRIKE", false, "code=0", "align[] color[] flags[128] face[] size[]"},
    {"TT", false, "code=0", "align[] color[] flags[256] face[] size[]"},
    {"CODE", false, "code=0", "align[] color[] flags[256] face[] size[]"},
    {"SAMP", false, "code=0", "align[] color[] flags[256] face[] size[]"},
    {"KBD", false, "code=0", "align[] color[] flags[256] face[] size[]"},
    {"VAR", false, "code=0", "align[] color[] flags[256] face[] size[]"},
    {"FONT SIZE=+9", false, "code=0", "align[] color[none] flags[0] face[0] size[6]"},
    {"FONT SIZE=-2", false, "code=0", "align[] color[none] flags[0] face[0] size[-2]"},
    {"FONT SIZE=0", false, "code=0", "align[] color[none] flags[0] face[0] size[101]"},
    {"FONT", true, "code=0", "align[1] color[rgb(FF0000),none] flags[8,8] face[2,0] size[3,0]"},
    {"FONT FACE=mincho COLOR=#(0,100,0) SIZE=7", true, "code=0",
     "align[1] color[rgb(FF0000),rgb(00FF00)] flags[8,4096] face[2,2] size[3,107]"},
    {"FONT FACE=Nope", false, "code=0", "align[] color[none] flags[0] face[0] size[0]"},
    {"ASCIIFONT FACE=TYPEwriter", false, "code=0", "align[] color[none] flags[8192] face[3] size[0]"},
    {"TABLEX", true, "code=0", kFilled},
    {"NOSUCHTAG ALIGN=LEFT", false, "code=0", kEmpty},
};

// End codes form their own sequence: /TABLE is 1016 while TABLE is 18, so they are not the start
// code plus 1000 throughout. Heading end tags pop the align, flags and size stacks. /P, /CENTER
// and /DIV pop only align, /ADDRESS pops only flags, and style end tags pop flags. /FONT and
// /ASCIIFONT pop all stacks except align. /BR and /IMG give code 0.
const TagCase kEndTags[] = {
    {"/HTML", true, "code=1001", kFilled},
    {"/HEAD", true, "code=1002", kFilled},
    {"/BODY", true, "code=1003", kFilled},
    {"/H1", true, "code=1004", "align[] color[rgb(FF0000)] flags[] face[2] size[]"},
    {"/H3", true, "code=1006", "align[] color[rgb(FF0000)] flags[] face[2] size[]"},
    {"/H6", true, "code=1009", "align[] color[rgb(FF0000)] flags[] face[2] size[]"},
    {"/H2", false, "code=1005", kEmpty},
    {"/P", true, "code=1010", "align[] color[rgb(FF0000)] flags[8] face[2] size[3]"},
    {"/CENTER", true, "code=1011", "align[] color[rgb(FF0000)] flags[8] face[2] size[3]"},
    {"/DIV", true, "code=1012", "align[] color[rgb(FF0000)] flags[8] face[2] size[3]"},
    {"/PRE", true, "code=1013", kFilled},
    {"/BLOCKQUOTE", true, "code=1014", kFilled},
    {"/HR", true, "code=1015", kFilled},
    {"/BR", true, "code=0", kFilled},
    {"/IMG", true, "code=0", kFilled},
    {"/TABLE", true, "code=1016", kFilled},
    {"/TR", true, "code=1017", kFilled},
    {"/TD", true, "code=1018", kFilled},
    {"/TH", true, "code=1019", kFilled},
    {"/UL", true, "code=1020", kFilled},
    {"/OL", true, "code=1021", kFilled},
    {"/LI", true, "code=1022", kFilled},
    {"/DL", true, "code=1023", kFilled},
    {"/DT", true, "code=1024", kFilled},
    {"/DD", true, "code=1025", kFilled},
    {"/ADDRESS", true, "code=1026", "align[1] color[rgb(FF0000)] flags[] face[2] size[3]"},
    {"/KUMIMOJI", true, "code=1027", kFilled},
    {"/WROUND", true, "code=1027 kind=1", kFilled},
    {"/BROUND", true, "code=1027 kind=2", kFilled},
    {"/WSQUARE", true, "code=1027 kind=3", kFilled},
    {"/BSQUARE", true, "code=1027 kind=4", kFilled},
    {"/SOUND", true, "code=1028", kFilled},
    {"/SUP", true, "code=0", "align[1] color[rgb(FF0000)] flags[] face[2] size[3]"},
    {"/SUB", true, "code=0", "align[1] color[rgb(FF0000)] flags[] face[2] size[3]"},
    {"/B", true, "code=0", "align[1] color[rgb(FF0000)] flags[] face[2] size[3]"},
    {"/STRONG", true, "code=0", "align[1] color[rgb(FF0000)] flags[] face[2] size[3]"},
    {"/I", true, "code=0", "align[1] color[rgb(FF0000)] flags[] face[2] size[3]"},
    {"/EM", true, "code=0", "align[1] color[rgb(FF0000)] flags[] face[2] size[3]"},
    {"/CITE", true, "code=0", "align[1] color[rgb(FF0000)] flags[] face[2] size[3]"},
    {"/U", true, "code=0", "align[1] color[rgb(FF0000)] flags[] face[2] size[3]"},
    {"/S", true, "code=0", "align[1] color[rgb(FF0000)] flags[] face[2] size[3]"},
    {"/STRIKE", true, "code=0", "align[1] color[rgb(FF0000)] flags[] face[2] size[3]"},
    {"/TT", true, "code=0", "align[1] color[rgb(FF0000)] flags[] face[2] size[3]"},
    {"/CODE", true, "code=0", "align[1] color[rgb(FF0000)] flags[] face[2] size[3]"},
    {"/SAMP", true, "code=0", "align[1] color[rgb(FF0000)] flags[] face[2] size[3]"},
    {"/KBD", true, "code=0", "align[1] color[rgb(FF0000)] flags[] face[2] size[3]"},
    {"/VAR", true, "code=0", "align[1] color[rgb(FF0000)] flags[] face[2] size[3]"},
    {"/FONT", true, "code=0", "align[1] color[] flags[] face[] size[]"},
    {"/ASCIIFONT", true, "code=0", "align[1] color[] flags[] face[] size[]"},
    // An end tag on empty stacks changes nothing.
    {"/B", false, "code=0", kEmpty},
    {"/FONT", false, "code=0", kEmpty},
};

// The tag with its word (not its attributes) in lower case.
std::string LowerWord(const std::string& tag) {
  std::string out = tag;
  // Only the characters up to the first blank are lowered, so attribute names and values such as
  // "ALIGN=RIGHT" keep their case in the lower-case pass.
  for (size_t i = 0; i < out.size() && out[i] != ' '; ++i) {
    out[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[i])));
  }
  return out;
}

// Check runs each table row twice, once with the upper-case tag word and once with the lower-case
// one. Each pass starts from a cleared context, filled when the row asks for it.
class LayoutTagTableTest : public LayoutTagTest {
 protected:
  void Fill() {
    context_.align_stack = PushInt(context_.align_stack, 1);
    ColourSpec red{};
    // Parsing "red" gives the colour that StacksText prints as rgb(FF0000), matching kFilled.
    ParseColorValue("red", &red, 0, 0);
    context_.color_stack = PushColor(context_.color_stack, red);
    context_.flags_stack = PushInt(context_.flags_stack, 8);
    context_.face_stack = PushInt(context_.face_stack, 2);
    context_.size_stack = PushInt(context_.size_stack, 3);
  }
  void Check(const TagCase& c) {
    for (const std::string& tag : {std::string(c.tag), LowerWord(c.tag)}) {
      // Clearing before each pass keeps the lower-case pass from seeing stacks that the upper-case
      // pass left behind.
      ClearContext();
      if (c.filled) Fill();
      const std::string before = StacksText(context_);
      // If Fill no longer yields kFilled, the row stops here, so a wrong starting state is not
      // blamed on the tag.
      ASSERT_EQ(before, c.filled ? kFilled : kEmpty);
      const std::string record = Parse(tag);
      const std::string got = record + " | " + StacksText(context_);
      // The record and the stacks are joined into one string, so a single failure message shows
      // both.
      EXPECT_EQ(got, std::string(c.record) + " | " + c.after) << "<" << tag << "> on " << before;
    }
  }
};

TEST_F(LayoutTagTableTest, StartTagsGiveTheirRecordAndStackEffects) {
  for (const TagCase& c : kStartTags) Check(c);
}

TEST_F(LayoutTagTableTest, EndTagsGiveTheirCodeAndPopTheirStacks) {
  for (const TagCase& c : kEndTags) Check(c);
}

// A lower-case word with lower-case attribute names gives the same record. TABLEX is not read as
// TABLE followed by extra text.
TEST_F(LayoutTagTest, LowerCaseTagGivesTheSameRecord) {
  const std::string upper = Parse("TABLE BORDER=1");
  EXPECT_EQ(Parse("table border=1"), upper);
  EXPECT_EQ(Parse("TABLEX"), "code=0");
}

TEST_F(LayoutTagTest, WithoutContextOnlyHtmlHeadAndBodyAreRead) {
  const struct {
    const char* tag;
    const char* record;
  } cases[] = {
      {"HTML", "code=1"},   {"HEAD", "code=2"},   {"BODY BGCOLOR=red", "code=3 bgcolor=rgb(FF0000)"},
      {"/HTML", "code=1001"}, {"/HEAD", "code=1002"}, {"/BODY", "code=1003"},
      {"B", "code=0"},      {"P", "code=0"},      {"/P", "code=0"},
      {"IMG SRC=a.png", "code=0"}, {"FONT SIZE=3", "code=0"}, {"KUMIMOJI", "code=0"},
  };
  // The second argument false parses without a style context. Only HTML, HEAD and BODY and their
  // end tags produce records, with BODY's attributes still read. Every other tag gives code 0.
  for (const auto& c : cases) EXPECT_EQ(Parse(c.tag, false), c.record) << c.tag;
}

TEST_F(LayoutTagTest, FontFacePicksTheSameFontAsTheInlineSide) {
  // For each of these spellings, the face stack gets the same value that FindFontFace returns for
  // the raw face text, and that value is non-zero.
  for (const char* face : {"Gothic", "goth second", "Min", "Serif", "Typewriter", "mono"}) {
    Parse(std::string("FONT FACE=\"") + face + "\"");
    EXPECT_EQ(TopInt(context_.face_stack, 0), FindFontFace(face)) << face;
    EXPECT_NE(TopInt(context_.face_stack, 0), 0) << face;
    ClearContext();
  }
}

TEST_F(LayoutTagTest, AttributeValuesResolveReferences) {
  SetOption(1, "right");
  // The reference is resolved before the value is matched, so "^$1" becomes "right" and gives
  // align=2.
  EXPECT_EQ(Parse("P ALIGN=^$1"), "code=10 align=2");
  SetOption(2, "\xE3\x81\x8B");
  EXPECT_EQ(Parse("SOUND VAL=^$2"), "code=30 reading=\"\xE3\x81\x8B\"");
}

// Thirty three-byte characters make 90 bytes, and the reading keeps 63 of them, which is 21 whole
// characters. With a leading 'a', 1 + 63 would split a character, so it keeps 1 + 60 = 61 bytes.
TEST_F(LayoutTagTest, SoundReadingIsCutOnACharacterBoundary) {
  std::string kana;
  for (int i = 0; i < 30; ++i) kana += "\xE3\x81\x8B";  // 90 bytes
  Parse("SOUND VAL=" + kana);
  EXPECT_EQ(std::string(record_.sound.reading), kana.substr(0, 63));
  Parse("SOUND VAL=a" + kana);
  EXPECT_EQ(std::string(record_.sound.reading), "a" + kana.substr(0, 60));
}

// The word ends at a blank, tab, '=' or '<' and comes back upper-cased. rest points at the
// terminating character, or at the end for "/h3" and "". A null rest pointer is accepted. A
// 100-character word is cut to 63 characters.
TEST(LayoutTagTextTest, WordEndsAtBlankBracketOrEqualsAndIsUpperCased) {
  const struct {
    const char* tag;
    const char* word;
    const char* rest;
  } cases[] = {
      {"table border=1", "TABLE", " border=1"},
      {"/h3", "/H3", ""},
      {"td\tNOWRAP", "TD", "\tNOWRAP"},
      {"BR=1", "BR", "=1"},
      {"B<I>", "B", "<I>"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    const char* rest = nullptr;
    EXPECT_EQ(ReadLayoutTagWord(c.tag, &rest), c.word) << c.tag;
    EXPECT_STREQ(rest, c.rest) << c.tag;
  }
  const std::string longWord(100, 'x');
  EXPECT_EQ(ReadLayoutTagWord(longWord.c_str(), nullptr), std::string(63, 'X'));
}

// Reading stops at '>' or '<' outside quotes. A '>' inside quotes is kept. Tab, CR and LF each
// become a space, so "\tB=2\r\n" gives " B=2  ". An unclosed quote keeps the '>' and runs to the
// end.
TEST(LayoutTagTextTest, AttributeTextStopsAtABracketOutsideQuotes) {
  const struct {
    const char* rest;
    const char* attributes;
  } cases[] = {
      {" SRC=\"a>b\" ALT=x>tail", " SRC=\"a>b\" ALT=x"},
      {" A=1\tB=2\r\n", " A=1 B=2  "},
      {" A=1<B", " A=1"},
      {" DATA=\"unclosed>", " DATA=\"unclosed>"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadLayoutTagAttributes(c.rest), c.attributes) << c.rest;
}

TEST(LayoutTagTextTest, AttributeTextIsCutOnACharacterBoundary) {
  std::string rest = " A=";
  for (int i = 0; i < 1000; ++i) rest += "\xE3\x81\x8B";
  // With no engine block the charset is Shift-JIS, where E3 81 is one character.
  const std::string text = ReadLayoutTagAttributes(rest.c_str());
  // The text never exceeds kLayoutTagAttributesMax and loses at most one byte. That byte is
  // dropped when a two-byte character would straddle the limit.
  EXPECT_LE(text.size(), kLayoutTagAttributesMax);
  EXPECT_GE(text.size(), kLayoutTagAttributesMax - 1);
}

// The words that the layout side reads; every other tag inside the HTML part is dropped.
TEST(LayoutTagTextTest, KnownWordsAreThoseThatMakeElementsGroupsObjectsOrStyles) {
  // Matching is on the whole word: "/IMG", "H7", "B1" and "TABLEX" are rejected even though IMG,
  // H3, B and TABLE are accepted. A lone "/" and the empty word are rejected too.
  for (const char* word : {"HTML", "/BODY", "H3", "/H6", "TABLE", "/TD", "BR", "LI", "KUMIMOJI", "/BSQUARE", "SOUND",
                           "IMG", "BARCODE", "CHECKLIST", "B", "/STRONG", "SUP", "FONT", "/ASCIIFONT"})
    EXPECT_TRUE(IsLayoutTagWord(word)) << word;
  for (const char* word : {"", "/", "TABLEX", "SPAN", "IMAGE", "/IMG", "FIXW", "IF", "H7", "B1"})
    EXPECT_FALSE(IsLayoutTagWord(word)) << word;
}

}  // namespace
}  // namespace layout_tag_test
