/*
 * Drives the inline tag parser through the fixture's state and checks two kinds of result. One is
 * the record that ParseInlineTag fills for block tags, checked as a table of expected fields. The
 * other is what style, font and HTML tags do to the counters and value stacks in state_. Within a
 * test, each Parse call sees the stacks, counters and mode that earlier calls left, so the order
 * of calls is part of what is tested. The last tests cover attribute lookup with option references
 * and the conversion of length texts into points.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/markup/InlineTag.h"
#include "engine/markup/ValueStacks.h"
#include "inline_fixture.h"

namespace inline_test {
namespace {

class InlineTagTest : public InlineTest {
 protected:
  // Every call passes 7 as the first output index, which each table row expects back in
  // first_output. The width argument is the base for percentage widths, so "W=50%" with the
  // default 200 yields 100.
  int Parse(const char* tag, double width = 200.0) { return ParseInlineTag(&state_, tag, 7, &record_, width); }
  InlineTagRecord record_{};
};

// One row per tag: the expected return value (1 when the tag is taken, 0 when not), then the code
// and each record field. End codes are the start code plus 1000, e.g. RULEW 514 and /RULEW 1514.
// Rejected rows such as "wround" and "WROUND X=1" expect every field to be zero.
struct BlockCase {
  const char* tag;
  int result;
  int16_t code;
  int16_t kind;
  double width;
  int16_t line_count;
  int16_t digits;
  int32_t value;
  const char* text;
};

TEST_F(InlineTagTest, BlockTagsFillTheRecord) {
  const BlockCase cases[] = {
      {"FIXW W=50% L=2", 1, 512, 0, 100.0, 2, 0, 0, ""},
      {"fixw width=30 line=3", 1, 512, 0, 30.0, 3, 0, 0, ""},
      {"MAXW W=12", 1, 513, 0, 12.0, 0, 0, 0, ""},
      {"RULEW W=40 R=tight", 1, 514, 0, 40.0, 0, 0, 0, "tight"},
      {"RULES RULE=wide", 1, 514, 0, 0.0, 0, 0, 0, "wide"},
      {"/RULEW", 1, 1514, 0, 0.0, 0, 0, 0, ""},
      {"WCENTER W=100", 1, 504, 0, 100.0, 0, 0, 0, ""},
      {"WSPACE WIDTH=0.5", 1, 516, 0, 0.5, 0, 0, 0, ""},
      {"/WKINTOU", 1, 1501, 0, 0.0, 0, 0, 0, ""},
      {"KINGAKU W=60 D=2", 1, 505, 0, 60.0, 0, 2, 0, ""},
      {"SUUJIA DIGIT=1", 1, 508, 0, 0.0, 0, 1, 0, ""},
      {"/SUUJIK", 1, 1507, 0, 0.0, 0, 0, 0, ""},
      {"ZENKAKU", 1, 509, 0, 0.0, 0, 0, 0, ""},
      {"/ZENKAKU", 1, 1509, 0, 0.0, 0, 0, 0, ""},
      {"KUMIMOJI", 1, 510, 0, 0.0, 0, 0, 0, ""},
      {"SET V=3", 1, 515, 0, 0.0, 0, 0, 3, ""},
      {"SETTING VALUE=12", 1, 515, 0, 0.0, 0, 0, 12, ""},
      {"/SET", 1, 1515, 0, 0.0, 0, 0, 0, ""},
      {"WROUND", 1, 510, 1, 0.0, 0, 0, 0, ""},
      {"/BSQUARE", 1, 1510, 4, 0.0, 0, 0, 0, ""},
      {"wround", 0, 0, 0, 0.0, 0, 0, 0, ""},
      {"WROUND X=1", 0, 0, 0, 0.0, 0, 0, 0, ""},
      {"SOUND VAL=\"\xE3\x81\x8B\xE3\x81\xAA\"", 1, 511, 0, 0.0, 0, 0, 0, "\xE3\x81\x8B\xE3\x81\xAA"},
      {"/SOUND", 1, 1511, 0, 0.0, 0, 0, 0, ""},
      {"UNKNOWN", 0, 0, 0, 0.0, 0, 0, 0, ""},
  };
  for (const BlockCase& c : cases) {
    // The record is filled with a non-zero byte pattern before each parse. A field the parser
    // leaves untouched then reads as 0x5A5A rather than 0, so the zero expectations prove the
    // parser clears every field, even for a rejected tag like "UNKNOWN".
    std::memset(&record_, 0x5A, sizeof record_);
    EXPECT_EQ(Parse(c.tag), c.result) << c.tag;
    EXPECT_EQ(record_.code, c.code) << c.tag;
    EXPECT_EQ(record_.kind, c.kind) << c.tag;
    // Widths are compared as floats so that a value like 0.5 or 12 matches within float precision
    // rather than exact double bits.
    EXPECT_FLOAT_EQ(static_cast<float>(record_.width), static_cast<float>(c.width)) << c.tag;
    EXPECT_EQ(record_.line_count, c.line_count) << c.tag;
    EXPECT_EQ(record_.digits, c.digits) << c.tag;
    EXPECT_EQ(record_.value, c.value) << c.tag;
    EXPECT_STREQ(record_.text, c.text) << c.tag;
    EXPECT_EQ(record_.first_output, 7) << c.tag;
    EXPECT_EQ(record_.char_count, 0) << c.tag;
  }
}

// An end tag with nothing open leaves the count at 0. Two start tags bring it to 2. Three "/SUUJI"
// end tags then bring it to 0, not -1. The blocks were opened by FIXW and KINGAKU, so an end tag
// lowers the count whatever its name.
TEST_F(InlineTagTest, OpenBlockCountNeverGoesBelowZero) {
  Parse("/FIXW");
  EXPECT_EQ(state_.open_blocks, 0);
  Parse("FIXW");
  Parse("KINGAKU");
  EXPECT_EQ(state_.open_blocks, 2);
  Parse("/SUUJI");
  Parse("/SUUJI");
  Parse("/SUUJI");
  EXPECT_EQ(state_.open_blocks, 0);
}

TEST_F(InlineTagTest, StyleTagsPushAndPop) {
  for (const char* tag : {"b", "B", "b class=x"}) {
    EXPECT_EQ(Parse(tag), 1) << tag;
    EXPECT_EQ(TopInt(state_.flags_stack, 0), 8) << tag;
    Parse("/B");
    EXPECT_EQ(IntStackCount(state_.flags_stack), 0) << tag;
  }
  Parse("I");
  Parse("SUP");
  EXPECT_EQ(TopInt(state_.flags_stack, 0), 32 | 0x200);
  Parse("/SUP");
  Parse("/I");
  Parse("H3");
  EXPECT_EQ(TopInt(state_.size_stack, 0), 4);
  EXPECT_EQ(TopInt(state_.flags_stack, 0), 0x800 + 2);
  Parse("/H3");
  EXPECT_EQ(IntStackCount(state_.size_stack), 0);
  EXPECT_EQ(IntStackCount(state_.flags_stack), 0);
}

// FONT pushes exactly one entry on each of the size, colour, face and flags stacks even when it
// names a single attribute, and /FONT pops all four. The rows give the values the parser writes,
// e.g. SIZE=0 pushes 101 and FACE=mincho pushes face 2 with flags 4096.
TEST_F(InlineTagTest, FontSizesFacesAndFourEntries) {
  struct Case {
    const char* tag;
    int32_t size;
    int32_t face;
    int32_t flags;
  } cases[] = {
      {"FONT SIZE=+9", 6, 0, 0},         {"FONT SIZE=-2", -2, 0, 0},       {"FONT SIZE=0", 101, 0, 0},
      {"FONT SIZE=12", 107, 0, 0},       {"FONT COLOR=red", 0, 0, 0},      {"FONT FACE=mincho", 0, 2, 4096},
      {"FONT FACE=\"serif sec\"", 0, 2, 4096}, {"ASCIIFONT FACE=MONO", 0, 3, 8192}, {"FONT FACE=nothing", 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Parse(c.tag), 1) << c.tag;
    EXPECT_EQ(IntStackCount(state_.size_stack), 1) << c.tag;
    EXPECT_EQ(ColorStackCount(state_.color_stack), 1) << c.tag;
    EXPECT_EQ(IntStackCount(state_.face_stack), 1) << c.tag;
    EXPECT_EQ(IntStackCount(state_.flags_stack), 1) << c.tag;
    EXPECT_EQ(TopInt(state_.size_stack, 0), c.size) << c.tag;
    EXPECT_EQ(TopInt(state_.face_stack, 0), c.face) << c.tag;
    EXPECT_EQ(TopInt(state_.flags_stack, 0), c.flags) << c.tag;
    Parse("/FONT");
    EXPECT_EQ(IntStackCount(state_.size_stack) + ColorStackCount(state_.color_stack) +
                  IntStackCount(state_.face_stack) + IntStackCount(state_.flags_stack),
              0)
        << c.tag;
  }
  // A face that matches nothing keeps the flags in force.
  Parse("STRONG");
  // STRONG pushes 16. A FONT whose face matches nothing then pushes 16 again instead of 0. The 0
  // in the table row only reflects an empty stack underneath.
  Parse("FONT FACE=nothing COLOR=#0000FF");
  EXPECT_EQ(TopInt(state_.flags_stack, 0), 16);
  // TopColor copies the top colour entry, or the given default when the stack is empty. "#0000FF"
  // is read as kind 1 with its fourth component at 65535.
  ColourSpec colour{};
  TopColor(state_.color_stack, &colour, ColourSpec{});
  EXPECT_EQ(colour.kind, 1);
  EXPECT_EQ(colour.value[3], 65535);
}

// After HTML, tags return 0 and push nothing, WROUND included, until a block such as FIXW is open.
// Inside the block, B is parsed and pushes 8 again. A second /HTML keeps html_nesting at 0 rather
// than going negative, and the reload table stays empty.
TEST_F(InlineTagTest, HtmlWritesTagsOnUnlessABlockIsOpen) {
  EXPECT_EQ(Parse("HTML"), 0);
  EXPECT_EQ(Parse("B"), 0);
  EXPECT_EQ(IntStackCount(state_.flags_stack), 0);
  EXPECT_EQ(Parse("WROUND"), 0);
  EXPECT_EQ(Parse("FIXW W=10"), 1);
  EXPECT_EQ(Parse("B"), 1);
  EXPECT_EQ(TopInt(state_.flags_stack, 0), 8);
  Parse("/FIXW");
  EXPECT_EQ(Parse("/HTML"), 0);
  EXPECT_EQ(Parse("/HTML"), 0);
  EXPECT_EQ(state_.html_nesting, 0);
  EXPECT_EQ(g().ReloadTable.count, 0);
}

// With the default writing direction, KUMIMOJI opens a block, raises kumimoji_nesting and notes
// one tag position. Inside it, H1 and WROUND each note a position but B does not, giving 3. Once
// /KUMIMOJI closes it, H1 notes nothing.
TEST_F(InlineTagTest, KumimojiOpensABlockOnlyInHorizontalWritingAndNotesTagPositions) {
  Parse("KUMIMOJI");
  EXPECT_EQ(state_.open_blocks, 1);
  EXPECT_EQ(state_.kumimoji_nesting, 1);
  EXPECT_EQ(state_.tag_position_count, 1);
  Parse("B");  // no block and no mark
  Parse("H1");
  Parse("WROUND");
  EXPECT_EQ(state_.tag_position_count, 3);
  Parse("/KUMIMOJI");
  EXPECT_EQ(state_.kumimoji_nesting, 0);
  Parse("H1");
  EXPECT_EQ(state_.tag_position_count, 3) << "outside KUMIMOJI nothing is noted";

  // FreeInlineState clears the counters so the second half starts from zero. Direction 1, which
  // the test name treats as not horizontal, gives code 510 and a noted position without opening a
  // block.
  FreeInlineState(&state_);
  g().writing_direction = 1;
  Parse("KUMIMOJI");
  EXPECT_EQ(record_.code, 510);
  EXPECT_EQ(state_.open_blocks, 0);
  EXPECT_EQ(state_.kumimoji_nesting, 1);
  EXPECT_EQ(state_.tag_position_count, 1);
}

TEST_F(InlineTagTest, AttributesResolveReferences) {
  // Option 1 is the value that "^$1" in an attribute refers to. T's quoted value "^$1x" expands to
  // the option text followed by x. U keeps "a^", because a caret not followed by "$" and a digit
  // stays as written. The name is matched without regard to case, so "v" finds V. A missing name
  // returns 0 and leaves an empty string.
  SetOption(1, "\xE6\x9D\xB1\xE4\xBA\xAC");
  char value[kInlineAttributeSize];
  EXPECT_EQ(GetInlineAttribute(" T=\"^$1x\" U=a^ V=plain", "T", value, sizeof value), 1);
  EXPECT_STREQ(value, "\xE6\x9D\xB1\xE4\xBA\xAC" "x");
  EXPECT_EQ(GetInlineAttribute(" T=\"^$1x\" U=a^ V=plain", "U", value, sizeof value), 1);
  EXPECT_STREQ(value, "a^");
  EXPECT_EQ(GetInlineAttribute(" T=\"^$1x\" U=a^ V=plain", "v", value, sizeof value), 1);
  EXPECT_STREQ(value, "plain");
  EXPECT_EQ(GetInlineAttribute(" T=\"^$1x\"", "W", value, sizeof value), 0);
  EXPECT_STREQ(value, "");
  // A short buffer cuts on a character boundary.
  char small[5];
  // The expanded value is two three-byte characters plus x. A 5-byte buffer holds one character
  // and the terminator (3 + 1 bytes), so the copy stops at that boundary instead of writing 4
  // bytes of a split character.
  EXPECT_EQ(GetInlineAttribute(" T=\"^$1x\"", "T", small, sizeof small), 1);
  EXPECT_STREQ(small, "\xE6\x9D\xB1");
}

// ParseLength returns points. A percentage is taken of the base (50% of 200 is 100, 12.5% of 80 is
// 10). A millimetre is 72 / 25.4 points, so 10MM is 28.346. An inch is 72. A bare number is
// points, and its sign is dropped, so -5 gives 5. Text that is not a number gives 0.
TEST_F(InlineTagTest, LengthsInPointsPercentagesAndUnits) {
  struct Case {
    const char* text;
    double base;
    float points;
  } cases[] = {{"50%", 200, 100.0f}, {"10MM", 0, 28.346457f}, {"-5", 0, 5.0f},  {"1INCH", 0, 72.0f},
               {"1.5", 0, 1.5f},     {"abc", 0, 0.0f},        {"12.5%", 80, 10.0f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(ParseLength(c.text, c.base), c.points) << c.text;
  // The unit factors multiply the converted value: 10MM with mmur 2 is 28.346 × 2 = 56.69, and
  // 2INCH with inur 0.5 is 144 × 0.5 = 72.
  g().mmur = 2.0;
  g().inur = 0.5;
  EXPECT_FLOAT_EQ(ParseLength("10MM", 0), 56.692913f);
  EXPECT_FLOAT_EQ(ParseLength("2INCH", 0), 72.0f);
}

}  // namespace
}  // namespace inline_test
