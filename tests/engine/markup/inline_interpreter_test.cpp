/*
 * Runs whole scripts through InterpretInlineMarkup with the fixture's Run and checks the text and
 * styles that come out. The scripts cover entities, caret escapes, ^$n option references, IF, ELIF
 * and ELSE conditions, and font, size and colour tags. They also cover raw HTML sections with
 * their recorded inline objects, and the limits on nesting depth, value expansion and tag length.
 * Run appends to the shared output list but reads back only the entries added by that run, so
 * several runs in one test are compared separately. Options are set with SetOption before the run
 * that reads them.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/markup/InlineInterpreter.h"
#include "inline_fixture.h"

namespace inline_test {
namespace {

class InterpreterTest : public InlineTest {};

// One script, the text of option 1 for ^$1, and the expected output text.
struct TextCase {
  const char* script;
  const char* option1;
  const char* expected;
};

// Scripts whose output text is the whole point; every character keeps the source style.
TEST_F(InterpreterTest, PlainTextEntitiesReferencesAndTags) {
  // Entity names match in any case, and unknown or unfinished entities stay as text. An unknown
  // tag stays as text, while an unfinished one is dropped. ^\T gives a tab and drops the rest. In
  // IF, = against a comma list hits when an item matches, and a trailing L counts lines split by
  // \r. A bare number compares length, with a multi-byte character counting two, and # compares
  // numbers. An unknown operator, or a reference without its caret, is false.
  const TextCase cases[] = {
      {"&lt;B&gt;", "", "<B>"},
      {"a^ b&hat;c", "", "a b^c"},
      {"&quot;&AMP;&nbsp;&#65;&QUOT;", "", "\"& A\""},
      {"&bogus; &; &#0; &amp", "", "&bogus; &; &#0; &amp"},
      {"abc<B", "", "abc"},
      {"x<UNKNOWN a=1>y", "", "x<UNKNOWN a=1>y"},
      {"[^$1]", "v\\tw", "[v\tw]"},
      {"^$1<B></B>!", "東京", "東京!"},
      {"a^\\Tb", "", "a\t"},
      {"a^$7(0,0,2,3)<B></B>", "", "a"},
      {"^$1", "x&amp;y", "x&y"},
      {"<IF ^$1 = \"A\">x</IF><ELIF ^$1 = \"B\">y</IF><ELSE>z</IF>", "A", "x"},
      {"<IF ^$1 = \"A\">x</IF><ELIF ^$1 = \"B\">y</IF><ELSE>z</IF>", "B", "y"},
      {"<IF ^$1 = \"A\">x</IF><ELIF ^$1 = \"B\">y</IF><ELSE>z</IF>", "C", "z"},
      {"<IF ^$1 = \"A\">x</IF><ELIF ^$1 = \"B\">y</IF><ELSE>z</IF>", "", "z"},
      {"<IF ^$1 = \"B\">hit</IF>", "A,B,C", "hit"},
      {"<IF ^$1 != \"B\">hit</IF>", "A,B,C", "hit"},
      {"<IF ^$1 \\> 3L>many</IF>", "a\rb\rc\rd", "many"},
      {"<IF ^$1 \\> 3L>many</IF>", "a\rb\rc", ""},
      {"<IF ^$1 = 10>ten</IF>", "abcdefghij", "ten"},
      {"<IF ^$1 = 10>ten</IF>", "あいうえお", "ten"},
      {"<IF ^$1 = 10>ten</IF>", "あいう", ""},
      {"<IF ^$1 \\>= #-3>n</IF>", " -2", "n"},
      {"<IF ^$1 ~ \"A\">bad op</IF>ok", "A", "ok"},
      {"<IF $1 = \"A\">no caret</IF>ok", "A", "ok"},
      {"<IF ^$1 = \"A\"><IF ^$1 = \"B\">in</IF>out</IF>", "A", "out"},
      {"<IF ^$1 = \"B\">x<B>y</IF>z", "A", "z"},
      {"</IF>a</IF>", "", "a"},
  };
  // Each case starts from fresh tables and a fresh state, so style indices and open tags from the
  // previous case cannot leak in.
  for (const TextCase& c : cases) {
    SetOption(1, c.option1);
    ResetInlineTables();
    source_style_ = SourceStyle(12.0f);
    FreeInlineState(&state_);
    Output out = Run(c.script);
    EXPECT_EQ(out.text, c.expected) << c.script << " with " << c.option1;
    for (int style : out.styles) EXPECT_EQ(style, source_style_) << c.script;
  }
}

// Terms combine strictly from left to right: a | b & c is (a or b) and c.
TEST_F(InterpreterTest, ConditionsCombineLeftToRight) {
  const std::string script = "<IF ^$1 = \"a\" | ^$2 = \"b\" && ^$3 = \"c\">T</IF>";
  struct Case {
    const char *a, *b, *c, *expected;
  } cases[] = {{"a", "x", "x", ""}, {"x", "b", "c", "T"}, {"a", "x", "c", "T"}, {"x", "x", "c", ""}};
  // Case a, x, c gives (true or false) and true, so T. Case a, x, x gives (true or false) and
  // false, so nothing, which shows that && does not bind tighter than |.
  for (const Case& k : cases) {
    SetOption(1, k.a);
    SetOption(2, k.b);
    SetOption(3, k.c);
    EXPECT_EQ(Run(script).text, k.expected) << k.a << k.b << k.c;
  }
}

TEST_F(InterpreterTest, ValueHoldingMarkupIsStyledOutsideHtmlAndRawInside) {
  std::snprintf(g().HtmlStyleRow[0].font, 64, "Mono");
  g().HtmlStyleRow[0].scaling_h = 120;
  SetOption(1, "<B>w</B>");

  // The B inside the value styles w with row 0, which means font Mono and horizontal scale 1.2.
  // The B ends with the value, so the full stop after it has the source style.
  Output out = Run("^$1.");
  ASSERT_EQ(out.text, "w.");
  const InlineStyleRecord& bold = Style(out.styles[0]);
  EXPECT_EQ(bold.font_key, KeyOf(2));
  EXPECT_FLOAT_EQ(bold.horizontal_scale, 1.2f);
  EXPECT_EQ(out.styles[1], source_style_) << "the B of the value is closed inside it";

  Output html = Run("<HTML>^$1&lt;</HTML>");
  // Inside HTML the value is copied raw and the entity stays undecoded.
  EXPECT_EQ(html.text, "<HTML><B>w</B>&lt;</HTML>");
  for (int style : html.styles) EXPECT_EQ(style, source_style_);
}

TEST_F(InterpreterTest, FontSizesStepsAndAbsolute) {
  source_style_ = SourceStyle(18.0f);
  // From 18 points, SIZE=+3 gives 30 and SIZE=7 gives 48. Closing the inner FONT returns to the +3
  // style, and closing the outer one returns to the source style.
  Output out = Run("<FONT SIZE=+3>a<FONT SIZE=7>b</FONT>c</FONT>d");
  ASSERT_EQ(out.text, "abcd");
  EXPECT_FLOAT_EQ(Style(out.styles[0]).size, 30.0f);
  EXPECT_FLOAT_EQ(Style(out.styles[1]).size, 48.0f);
  EXPECT_EQ(out.styles[2], out.styles[0]);
  EXPECT_EQ(out.styles[3], source_style_);
}

TEST_F(InterpreterTest, SuperscriptHalvesAndRaises) {
  // From 12 points both tags halve the size to 6; SUP raises the baseline by 7.2 and SUB lowers it
  // by 3.
  Output out = Run("<SUP>x</SUP><SUB>y</SUB>");
  ASSERT_EQ(out.text, "xy");
  EXPECT_FLOAT_EQ(Style(out.styles[0]).size, 6.0f);
  EXPECT_FLOAT_EQ(Style(out.styles[0]).baseline_shift, 7.2f);
  EXPECT_FLOAT_EQ(Style(out.styles[1]).size, 6.0f);
  EXPECT_FLOAT_EQ(Style(out.styles[1]).baseline_shift, -3.0f);
}

TEST_F(InterpreterTest, FontColourFillsRgb) {
  // #FF0000 gives a three-colour red with fill 1, while an unknown colour name changes nothing.
  Output out = Run("<FONT COLOR=#FF0000>r</FONT><FONT COLOR=nosuchcolour>n</FONT>");
  ASSERT_EQ(out.text, "rn");
  const InlineStyleRecord& red = Style(out.styles[0]);
  EXPECT_EQ(red.fill_color.kind, kThreeColor);
  EXPECT_DOUBLE_EQ(red.fill_color.red, 1.0);
  EXPECT_DOUBLE_EQ(red.fill_color.green, 0.0);
  EXPECT_DOUBLE_EQ(red.fill_color.blue, 0.0);
  EXPECT_EQ(red.fill, 1);
  EXPECT_EQ(out.styles[1], source_style_);
}

// SET stores its block in an option string; its handler comes with the block handlers.
TEST_F(InterpreterTest, SetStoresTextForLaterReferences) {
  EXPECT_EQ(Run("<SET V=3>東京</SET>「^$3」").text, "「東京」");
}

TEST_F(InterpreterTest, InlineObjectsInsideHtmlAreRecordedWithOpenRules) {
  // The first IMG, outside HTML, stays as text and is not recorded. x.png and barcode inside HTML
  // are recorded with one copy each of the open REPLACE rule, stored at rules 0 and 1. The img
  // after </REPLACE> is recorded with no rules.
  Output out = Run("<IMG SRC=a.png><REPLACE SRC=a DST=b><HTML><IMG SRC=x.png><barcode></HTML></REPLACE><HTML><img></HTML>");
  EXPECT_EQ(out.text, "<IMG SRC=a.png><HTML><IMG SRC=x.png><barcode></HTML><HTML><img></HTML>");
  ASSERT_EQ(g().ReloadTable.count, 3);
  const ComposeSlot* e = g().ReloadTable.entries;
  EXPECT_EQ(e[0].art, nullptr);
  EXPECT_EQ(e[0].first_rule, 0);
  EXPECT_EQ(e[0].rule_count, 1);
  EXPECT_EQ(e[1].first_rule, 1);
  EXPECT_EQ(e[1].rule_count, 1);
  EXPECT_EQ(e[2].rule_count, 0);
  ASSERT_EQ(g().ReplaceRuleStore.count, 2);
  EXPECT_STREQ(g().ReplaceRuleStore.rules[1].source, "a");
}

TEST_F(InterpreterTest, BlocksCloseInnermostMatchAndIgnoreStrayCloses) {
  // Style tags inside HTML act only while a block is open.
  Output out = Run("<HTML><B>x</B><FIXW W=10><FIXW W=20><B>y</B></FIXW>z</FIXW></FIXW></HTML>");
  EXPECT_EQ(out.text, "<HTML><B>x</B>yz</HTML>");
  EXPECT_EQ(state_.open_blocks, 0);
}

// A value that refers to itself, directly or through another, ends as plain text.
TEST_F(InterpreterTest, SelfReferringValuesEnd) {
  SetOption(1, "<B>^$1</B>");
  // A value that refers to itself comes out as its raw text, and value_nesting is back to 0 after
  // the loop through two options.
  Output out = Run("^$1");
  EXPECT_EQ(out.text, "<B>^$1</B>");

  FreeInlineState(&state_);
  SetOption(1, "<I>^$2</I>");
  SetOption(2, "<U>^$1</U>");
  EXPECT_EQ(Run("^$1").text, "<I>^$2</I>");
  EXPECT_EQ(state_.value_nesting, 0);

  // Values that fan out into each other stop on the frame's byte budget: what values inside
  // values give is bounded, not only how deep they go. The longest option of references.
  FreeInlineState(&state_);
  // The option is "<>" followed by as many ^$1 as fit in 1022 bytes, so each expansion multiplies
  // the references. The output must be more than half of kInlineValueBytes yet within 2 *
  // kInlineValueBytes + 1022 entries.
  std::string fan = "<>";
  while (fan.size() + 3 <= 1022) fan += "^$1";
  SetOption(1, fan);
  ResetInlineTables();
  source_style_ = SourceStyle(12.0f);
  Output wide = Run("^$1");
  EXPECT_GT(wide.text.size(), static_cast<size_t>(kInlineValueBytes) / 2);
  EXPECT_LE(InlineOutputList.count, 2 * kInlineValueBytes + 1022);
  EXPECT_EQ(wide.text.substr(wide.text.size() - 6), "^$1^$1") << "the rest stands as plain text";
}

TEST_F(InterpreterTest, ConditionsBeyondTwentyLevelsAreCountedAndDropped) {
  std::string script;
  // 25 nested IFs each print one digit, but only the first 20 levels give output, so the text is 0
  // to 9 twice. if_depth comes back to 0 after all 25 closes.
  for (int i = 0; i < 25; ++i) script += "<IF ^$1 = \"A\">" + std::to_string(i % 10);
  for (int i = 0; i < 25; ++i) script += "</IF>";
  script += "end";
  SetOption(1, "A");
  EXPECT_EQ(Run(script).text, "01234567890123456789end");
  EXPECT_EQ(state_.if_depth, 0);
}

TEST_F(InterpreterTest, BlocksBeyondTwentyAreNotRecorded) {
  std::string script;
  // 30 blocks with 31 closes: every a is still output, and the extra close is ignored.
  for (int i = 0; i < 30; ++i) script += "<FIXW W=10>a";
  for (int i = 0; i < 31; ++i) script += "</FIXW>";
  Output out = Run(script + "b");
  EXPECT_EQ(out.text, std::string(30, 'a') + "b");
}

TEST_F(InterpreterTest, LongOperandsAndTagsAreCut) {
  SetOption(1, "A");
  std::string long_text(5000, 'x');
  // A 5000-character operand compares as false, and a tag carrying 9000 characters of attributes
  // is still read as B.
  EXPECT_EQ(Run("<IF ^$1 = \"" + long_text + "\">no</IF>ok").text, "ok");
  EXPECT_EQ(Run("<B " + std::string(9000, 'y') + ">b</B>").text, "b");
}

// A numeric entity is one whole character: it never leaves a lead byte that would swallow the
// character after it.
TEST_F(InterpreterTest, NumericEntitiesAboveAsciiAreWholeCharacters) {
  // In UTF-8 the five-digit entity gives one three-byte character, and the six-digit one is
  // dropped entirely, so y follows x directly.
  Output utf8 = Run("&#26481;x&#128512;y");
  EXPECT_EQ(utf8.chars, (std::vector<std::string>{"\xE6\x9D\xB1", "x", "y"}));

  // In charset 0 the first entity gives two bytes, &#130; gives nothing, and &#65377; gives a
  // single byte.
  g().charset = 0;
  Output sjis = Run("&#12354;x&#130;y&#65377;z");
  EXPECT_EQ(sjis.chars, (std::vector<std::string>{"\x82\xA0", "x", "y", "\xA1", "z"}));
}

}  // namespace
}  // namespace inline_test
