/*
 * Tests the step that turns one source character and the markup state into an output entry. Style
 * and paragraph records are interned into tables by comparing whole records. Size codes, flags and
 * faces on the state's stacks derive a new style from the source one. The byte limit, the fonts
 * and scaling of the flag rows, colour and the replacement pre-pass are each checked. The
 * fixture's fonts 0 and 1 measure ASCII at 0.5 em and other characters at 1 em, and font 2
 * measures them at 0.6 and 0; the scale expectations below rest on these advances.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/markup/InlineChars.h"
#include "engine/markup/InlineState.h"
#include "engine/markup/ValueStacks.h"
#include "engine/markup/InlineFonts.h"
#include "inline_fixture.h"

namespace inline_test {
namespace {

// EmitWith pushes one size code, flag set and face, emits the text, then pops all three so the
// next call starts from the same state. It returns the newest output entry.
class InlineCharsTest : public InlineTest {
 protected:
  // Emits one text with the given markup state pushed on the state's stacks.
  const CharEntry& EmitWith(int32_t size_code, int32_t flags, int32_t face, const char* text, int style = -1) {
    // A negative style selects the fixture's source style.
    state_.size_stack = PushInt(state_.size_stack, size_code);
    state_.flags_stack = PushInt(state_.flags_stack, flags);
    state_.face_stack = PushInt(state_.face_stack, face);
    EmitStyledChar(&state_, style < 0 ? source_style_ : style, 0, text, static_cast<int>(std::strlen(text)));
    state_.size_stack = PopInt(state_.size_stack);
    state_.flags_stack = PopInt(state_.flags_stack);
    state_.face_stack = PopInt(state_.face_stack);
    return InlineOutputList.entries[InlineOutputList.count - 1];
  }
};

TEST_F(InlineCharsTest, InterningComparesWholeRecords) {
  // Equal sizes map to the same index and a new size to the next one. A record that differs in one
  // dash entry is new as well. Paragraph records compare their kinsoku and mojikumi sets in the
  // same way.
  ASSERT_EQ(source_style_, 0) << "the first record of an empty table is index 0";
  EXPECT_EQ(SourceStyle(12.0f), 0);
  EXPECT_EQ(SourceStyle(14.0f), 1);
  EXPECT_EQ(SourceStyle(12.0f), 0);

  InlineStyleRecord dashed;
  std::memcpy(&dashed, &Style(0), sizeof dashed);
  dashed.dashes[5] = 1.0f;
  EXPECT_EQ(InternInlineStyle(dashed), 2);
  EXPECT_EQ(InlineStyleTable.count, 3);

  InlineParaRecord para;
  std::memset(&para, 0, sizeof para);
  std::strcpy(para.kinsoku_set, "Hard");
  EXPECT_EQ(InternInlineParaStyle(para), 0);
  InlineParaRecord other;
  std::memset(&other, 0, sizeof other);
  std::strcpy(other.kinsoku_set, "Hard");
  EXPECT_EQ(InternInlineParaStyle(other), 0);
  other.mojikumi_set[0] = 'M';
  EXPECT_EQ(InternInlineParaStyle(other), 1);
}

// A full table takes no more records; the character keeps its source style.
TEST_F(InlineCharsTest, FullStyleTableKeepsTheSourceStyle) {
  // 32767 records, each with its own tracking value, so none matches the fresh record and no slot
  // is left.
  const int full = 32767;
  InlineStyleTable.records =
      static_cast<InlineStyleRecord*>(std::realloc(InlineStyleTable.records, sizeof(InlineStyleRecord) * full));
  for (int i = 1; i < full; ++i) {
    std::memcpy(&InlineStyleTable.records[i], &InlineStyleTable.records[0], sizeof(InlineStyleRecord));
    InlineStyleTable.records[i].tracking = i;
  }
  InlineStyleTable.count = full;
  InlineStyleRecord fresh;
  std::memcpy(&fresh, &Style(0), sizeof fresh);
  fresh.tracking = -1;
  EXPECT_EQ(InternInlineStyle(fresh), -1);
  // Size code 101 would need a new record, 6 points from 12. So the character keeps the source
  // style and the table does not grow.
  EXPECT_EQ(EmitWith(101, 0, 0, "x").style, source_style_);
  EXPECT_EQ(InlineStyleTable.count, full);
}

TEST_F(InlineCharsTest, EmptyMarkupStateKeepsStyleAndLimitTakesWholeCharacters) {
  int other = SourceStyle(9.0f);
  // The limit of 2 falls inside the first three-byte character, yet the character is taken whole
  // and only one entry is made.
  EmitStyledChar(&state_, other, 3, "\xE6\x9D\xB1\xE4\xBA\xAC", 2);
  ASSERT_EQ(InlineOutputList.count, 1);
  const CharEntry& e = InlineOutputList.entries[0];
  EXPECT_STREQ(e.character, "\xE6\x9D\xB1");
  EXPECT_EQ(e.style, other);
  EXPECT_EQ(e.paragraph, 3);
  // Defaults of a fresh entry: ruby spacing 1 and no group.
  EXPECT_EQ(e.ruby_spacing, 1.0);
  EXPECT_EQ(e.group_count, 0);
  // An empty markup state interns nothing; the two records are the source style and other.
  EXPECT_EQ(InlineStyleTable.count, 2);

  // A limit of 1 takes only the a. A limit past the end stops at the terminating zero, so de adds
  // two entries, for four in all.
  EmitStyledChar(&state_, other, 3, "abc", 1);
  EmitStyledChar(&state_, other, 3, "de", 99);
  EXPECT_EQ(InlineOutputList.count, 4);
  EXPECT_STREQ(InlineOutputList.entries[3].character, "e");
}

TEST_F(InlineCharsTest, SizeCodesStepAndClamp) {
  struct Case {
    float base;
    int32_t code;
    float size;
  } cases[] = {{12, 101, 6},  {12, 107, 48}, {12, 103, 12}, {12, 3, 24},  {48, 6, 48},
               {12, -6, 6},   {20, -2, 14},  {60, 0, 60},   {3, 0, 3},    {12, 1, 15}};
  // From 12 points, codes 101, 103 and 107 give 6, 12 and 48. Other codes step from the base: 12
  // up 3 gives 24, 12 up 1 gives 15, 20 down 2 gives 14. Stepping stops at 48 and 6, so 48 up 6
  // stays 48 and 12 down 6 gives 6. Code 0 leaves any base, even 60 or 3, as it is.
  for (const Case& c : cases) {
    int style = SourceStyle(c.base);
    // Bold with an empty style row changes nothing but makes the state non-empty.
    const CharEntry& e = EmitWith(c.code, 8, 0, "x", style);
    EXPECT_FLOAT_EQ(Style(e.style).size, c.size) << c.base << " code " << c.code;
  }
}

TEST_F(InlineCharsTest, HeadingsUseTheirRowAndStepUp) {
  // Flag 0x800 reads row 4. Its font Min gives font 1, its vertical scaling of 150 becomes 1.5,
  // and size code 6 takes 12 points to 48.
  std::snprintf(g().HtmlStyleRow[4].font, 64, "Min");
  g().HtmlStyleRow[4].scaling_v = 150;
  const CharEntry& h1 = EmitWith(6, 0x800, 0, "h");
  EXPECT_EQ(Style(h1.style).font_key, KeyOf(1));
  EXPECT_FLOAT_EQ(Style(h1.style).size, 48.0f);
  EXPECT_FLOAT_EQ(Style(h1.style).vertical_scale, 1.5f);
  EXPECT_FLOAT_EQ(Style(h1.style).horizontal_scale, 1.0f);
}

TEST_F(InlineCharsTest, ItalicFontOnlyForSingleByteButScalingForAll) {
  // Flag 32 reads row 2. The row's font reaches only the single-byte a, but its scaling of 80 and
  // 120 applies to both characters.
  std::snprintf(g().HtmlStyleRow[2].font, 64, "Mincho");
  g().HtmlStyleRow[2].scaling_h = 80;
  g().HtmlStyleRow[2].scaling_v = 120;
  const InlineStyleRecord latin = Style(EmitWith(0, 32, 0, "a").style);
  const InlineStyleRecord kanji = Style(EmitWith(0, 32, 0, "\xE6\x9D\xB1").style);
  EXPECT_EQ(latin.font_key, KeyOf(1));
  EXPECT_EQ(kanji.font_key, KeyOf(0));
  for (const InlineStyleRecord& r : {latin, kanji}) {
    EXPECT_FLOAT_EQ(r.horizontal_scale, 0.8f);
    EXPECT_FLOAT_EQ(r.vertical_scale, 1.2f);
  }
  // Vertical writing turns the pair for multi-byte characters only.
  g().writing_direction = 1;
  EXPECT_FLOAT_EQ(Style(EmitWith(0, 32, 0, "\xE6\x9D\xB1").style).horizontal_scale, 1.2f);
  EXPECT_FLOAT_EQ(Style(EmitWith(0, 32, 0, "a").style).horizontal_scale, 0.8f);
}

// TT sets a glyph to half an em; a glyph without advance keeps its width instead of dividing by 0.
TEST_F(InlineCharsTest, TeletypeTakesHalfAnEmAndZeroAdvanceIsLeft) {
  // Flag 256 reads row 3. Mono gives the a an advance of 0.6 em, so the a is scaled to 0.5 / 0.6.
  // Mono's zero advance for the multi-byte character leaves both of its scales at 1.
  std::snprintf(g().HtmlStyleRow[3].font, 64, "Mono");
  const InlineStyleRecord latin = Style(EmitWith(0, 256, 0, "a").style);
  EXPECT_EQ(latin.font_key, KeyOf(2));
  EXPECT_FLOAT_EQ(latin.horizontal_scale, 0.5f / 0.6f);
  const InlineStyleRecord kanji = Style(EmitWith(0, 256, 0, "\xE6\x9D\xB1").style);
  EXPECT_FLOAT_EQ(kanji.horizontal_scale, 1.0f);
  EXPECT_FLOAT_EQ(kanji.vertical_scale, 1.0f);

  // With the row font set to Goth and vertical writing, a one-em multi-byte glyph is halved along
  // the column, so vertical_scale becomes 0.5.
  std::snprintf(g().HtmlStyleRow[3].font, 64, "Goth");
  g().writing_direction = 1;
  const InlineStyleRecord tall = Style(EmitWith(0, 256, 0, "\xE6\x9D\xB1").style);
  EXPECT_FLOAT_EQ(tall.vertical_scale, 0.5f);
  EXPECT_FLOAT_EQ(tall.horizontal_scale, 1.0f);
}

// A four-byte character comes as an entry holds it: its four bytes and no zero after them. The
// glyph is measured from those bytes alone (under the address sanitizer a read past them fails).
TEST_F(InlineCharsTest, TeletypeMeasuresAFourByteCharacterWithoutReadingPastIt) {
  std::snprintf(g().HtmlStyleRow[3].font, 64, "Goth");
  // The four bytes sit in a heap block of exactly that size, so any read past them lands outside
  // the block.
  std::unique_ptr<char[]> bytes(new char[4]{'\xF0', '\x9F', '\x98', '\x80'});
  state_.flags_stack = PushInt(state_.flags_stack, kFlagTeletype);
  EmitStyledChar(&state_, source_style_, 0, bytes.get(), 4);
  state_.flags_stack = PopInt(state_.flags_stack);
  ASSERT_EQ(InlineOutputList.count, 1);
  const CharEntry& e = InlineOutputList.entries[0];
  EXPECT_EQ(std::string(e.character, 4), std::string(bytes.get(), 4));
  // A code point at or above 0x80 measures one em in fonts 0 and 1 of the fake list, so half an em
  // gives a scale of 0.5.
  EXPECT_FLOAT_EQ(Style(e.style).horizontal_scale, 0.5f) << "measured as a full-width glyph";
}

// A lead byte that announces more trail bytes than an entry holds is measured from the entry's
// four bytes too.
TEST_F(InlineCharsTest, GlyphOfALongLeadByteIsMeasuredFromItsEntryOnly) {
  std::unique_ptr<char[]> bytes(new char[4]{'\xFC', '\x80', '\x80', '\x80'});
  // The test only requires a non-negative advance.
  EXPECT_GE(InlineGlyphAdvance(KeyOf(0), bytes.get()), 0.0);
}

TEST_F(InlineCharsTest, AsciiFontAppliesToLatinWhileOtherCharactersKeepTheOuterState) {
  // SIZE=5 from a 12-point base gives 24 points to the whole FONT block. Inside ASCIIFONT the A
  // takes font 2 and SIZE=1, which is 6 points. The multi-byte character keeps 24 points and font
  // 0, and both characters keep the outer green.
  Output out = Run("<FONT COLOR=#00FF00 SIZE=5><ASCIIFONT FACE=mono SIZE=1>A\xE6\x9D\xB1</ASCIIFONT></FONT>");
  ASSERT_EQ(out.chars.size(), 2u);
  const InlineStyleRecord& latin = Style(out.styles[0]);
  const InlineStyleRecord& kanji = Style(out.styles[1]);
  EXPECT_EQ(latin.font_key, KeyOf(2));
  EXPECT_FLOAT_EQ(latin.size, 6.0f);
  EXPECT_DOUBLE_EQ(latin.fill_color.green, 1.0) << "a colourless ASCIIFONT keeps the outer colour";
  EXPECT_EQ(kanji.font_key, KeyOf(0));
  EXPECT_FLOAT_EQ(kanji.size, 24.0f);
  EXPECT_DOUBLE_EQ(kanji.fill_color.green, 1.0);
}

TEST_F(InlineCharsTest, CmykColourAndFillFlagStoredAsOne) {
  // The source record already has a fill value of 5.
  InlineStyleRecord rec;
  std::memcpy(&rec, &Style(0), sizeof rec);
  rec.fill = 5;
  int filled = InternInlineStyle(rec);
  // Kind 2 is stored as four-colour, and each 16-bit component is divided by 65535. So 65535 gives
  // magenta 1, 32768 gives black 32768 / 65535, and the fill value becomes 1.
  ColourSpec cmyk{2, {0, 65535, 0, 32768}};
  state_.color_stack = PushColor(state_.color_stack, cmyk);
  EmitStyledChar(&state_, filled, 0, "c", 1);
  const InlineStyleRecord& r = Style(InlineOutputList.entries[0].style);
  EXPECT_EQ(r.fill_color.kind, kFourColor);
  EXPECT_DOUBLE_EQ(r.fill_color.magenta, 1.0);
  EXPECT_DOUBLE_EQ(r.fill_color.black, 32768 / 65535.0);
  EXPECT_EQ(r.fill, 1);
}

TEST_F(InlineCharsTest, ReplacementPrePassCopiesSourceEntriesAndKeepsTags) {
  // ListOf ends with an empty entry that count leaves out, so list.size() - 3 is the a that comes
  // before the b and the terminator.
  std::vector<CharEntry> list = ListOf("<REPLACE SRC=a DST=xy MACRO=TRUE>ab");
  int other = SourceStyle(20.0f);
  list[list.size() - 3].style = static_cast<int16_t>(other);  // the 'a'
  int16_t count = static_cast<int16_t>(list.size() - 1);
  CharEntry* block = static_cast<CharEntry*>(std::malloc(sizeof(CharEntry) * list.size()));
  std::memcpy(block, list.data(), sizeof(CharEntry) * list.size());
  // The rule comes from the REPLACE tag inside the list, which stays as text; count is updated as
  // the text grows by one entry.
  ApplyReplacements(block, count);
  // Clearing the active rules keeps this rule out of later runs.
  ClearActiveRules();

  std::string text;
  for (int i = 0; i < count; ++i) text += block[i].character;
  EXPECT_EQ(text, "<REPLACE SRC=a DST=xy MACRO=TRUE>xyb");
  // Both characters that replace the a take its style, and the b keeps the source style. The zero
  // entry still ends the list at the new count.
  EXPECT_EQ(block[count - 3].style, other);
  EXPECT_EQ(block[count - 2].style, other);
  EXPECT_EQ(block[count - 1].style, source_style_);
  EXPECT_EQ(block[count].character[0], '\0');
  std::free(block);
}

// The input list counts in 16 bits: replacements that would lengthen it further are cut.
TEST_F(InlineCharsTest, ReplacementPrePassStaysWithinSixteenBits) {
  // 4000 a's each becoming ten would give 40000 entries, more than 16 bits hold. The count stops
  // at 32767, with a whole a last and the zero entry after it.
  std::string script = "<REPLACE SRC=a DST=aaaaaaaaaa MACRO=TRUE>" + std::string(4000, 'a');
  std::vector<CharEntry> list = ListOf(script);
  int16_t count = static_cast<int16_t>(list.size() - 1);
  CharEntry* block = static_cast<CharEntry*>(std::malloc(sizeof(CharEntry) * list.size()));
  std::memcpy(block, list.data(), sizeof(CharEntry) * list.size());
  ApplyReplacements(block, count);
  ClearActiveRules();
  EXPECT_EQ(count, 32767);
  EXPECT_STREQ(block[count - 1].character, "a");
  EXPECT_EQ(block[count].character[0], '\0');
  std::free(block);
}

}  // namespace
}  // namespace inline_test
