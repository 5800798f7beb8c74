/*
 * Tests the replacement rules, both those read from the `[CHIKAN_TABLE]` section of the engine's
 * `kumihan_text` and those pushed by REPLACE tags onto `g().active_rules`. Rules are applied in
 * two ways: to an entry list that stands for a frame's text, through `ApplyReplacements`, and to
 * plain strings that stand for values, through `ApplyReplacementsToString`. The shared engine
 * block `g()` holds the state every test touches: `charset`, the table text, the active rule stack
 * and `ReplaceRuleStore`. Within each test the order matters, because a table or rule set up
 * earlier stays in force for every later call.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CaseName.h"
#include "EngineBlock.h"
#include "engine/markup/ChikanTable.h"
#include "engine/markup/ReplaceRule.h"
#include "engine/markup/Replacement.h"

namespace {

// The table reader on its own.

std::vector<ChikanRule> ReadTable(const char* text) {
  // `Next` fills the one reused rule on each call, and `push_back` stores a copy each time. A null
  // text gives an empty list.
  std::vector<ChikanRule> rules;
  ChikanTableReader reader(text);
  ChikanRule rule;
  while (reader.Next(&rule)) rules.push_back(rule);
  return rules;
}

// The `flags` order matches the fields read back below: `match_case`, `match_width`, `wildcards`,
// `whole_word`, `macro`. A field left out reads 1, lowercase true reads 1, and any other text
// reads 0, so TRUE and x both give 0.
struct TableCase {
  const char* line;
  const char* source;
  const char* destination;
  int16_t flags[5];  // CASE KANJI WCARD WORD MACRO
};

class ChikanLineTest : public EngineBlockTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(ChikanLineTest, SplitsFieldsAndFlags) {
  const TableCase& c = GetParam();
  // The line is placed under a section header so that the reader takes it as a rule.
  std::string text = std::string("[CHIKAN_TABLE]\n") + c.line + "\n";
  std::vector<ChikanRule> rules = ReadTable(text.c_str());
  ASSERT_EQ(rules.size(), 1u);
  EXPECT_EQ(rules[0].source, c.source);
  EXPECT_EQ(rules[0].destination, c.destination);
  const int16_t got[5] = {rules[0].match_case, rules[0].match_width, rules[0].wildcards, rules[0].whole_word,
                          rules[0].macro};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(got[i], c.flags[i]) << "flag " << i;
}

// Unquoted fields lose every space and tab, even inside the field, while a quoted field keeps its
// spaces and commas.
INSTANTIATE_TEST_SUITE_P(
    Lines, ChikanLineTest,
    ::testing::Values(
        TableCase{"\"Co.,Ltd.\",KK", "Co.,Ltd.", "KK", {1, 1, 1, 1, 1}},
        TableCase{"a,b,false,false,false,false,false", "a", "b", {0, 0, 0, 0, 0}},
        TableCase{"a,b,true,TRUE,x", "a", "b", {1, 0, 0, 1, 1}},
        TableCase{"a", "a", "", {1, 1, 1, 1, 1}},
        TableCase{" a b ,\tc ", "ab", "c", {1, 1, 1, 1, 1}},
        TableCase{"\" a b \",c", " a b ", "c", {1, 1, 1, 1, 1}},
        // A backslash stays and makes a quote or backslash plain; a comma after it still splits.
        TableCase{"a\\\"b,c\\\\,d", "a\\\"b", "c\\\\", {0, 1, 1, 1, 1}},
        TableCase{"x\\,y", "x\\", "y", {1, 1, 1, 1, 1}},
        TableCase{"s,d\\n", "s", "d\\n", {1, 1, 1, 1, 1}},
        // A Shift-JIS trail byte equal to a backslash is part of its character.
        TableCase{"\"\x8F\x5C\",y", "\x8F\x5C", "y", {1, 1, 1, 1, 1}}),
    [](const ::testing::TestParamInfo<TableCase>& info) { return CaseName(info.index, {info.param.line}); });

// Only the lines between the header and the next section count. The header may carry trailing
// spaces, lines starting with a quote mark are skipped, and so are blank lines. CRLF endings are
// trimmed, and text with no header yields nothing.
TEST(ChikanTableTest, OnlyTheSectionCounts) {
  std::vector<ChikanRule> rules = ReadTable(
      "a,before\n[CHIKAN_TABLE] \n' a comment\n\nx,1\r\ny,2\n[NEXT]\nz,3\n");
  ASSERT_EQ(rules.size(), 2u);
  EXPECT_EQ(rules[0].source, "x");
  EXPECT_EQ(rules[1].source, "y");
  EXPECT_TRUE(ReadTable(nullptr).empty());
  EXPECT_TRUE(ReadTable("x,1\n").empty());
}

TEST(ChikanTableTest, LongFieldsAreCutAtACharacterBoundary) {
  // The 300 letters plus 60 two-byte characters make 420 bytes. The 398 bytes kept are the letters
  // and 49 whole characters, because a 50th would end at byte 400.
  std::string source(300, 'a');
  for (int i = 0; i < 60; ++i) source += "\x82\xA0";  // 420 bytes in all
  std::string text = "[CHIKAN_TABLE]\n" + source + ",d\n";
  std::vector<ChikanRule> rules = ReadTable(text.c_str());
  ASSERT_EQ(rules.size(), 1u);
  EXPECT_EQ(rules[0].source.size(), 398u);
  EXPECT_EQ(rules[0].source, source.substr(0, 398));
}

// Rules at work.

class ReplacementTest : public EngineBlockTest {
 protected:
  // The rows become the engine's table text with the section header prepended, so every later pass
  // in the test reads them.
  void Table(const char* rows) { g().kumihan_text = Keep(std::string("[CHIKAN_TABLE]\n") + rows); }
  // Unlike table rules, whose missing flags read 1, a rule built here has every flag off unless it
  // is passed in.
  static ReplaceRule Rule(const char* source, const char* destination, int16_t caseFlag = 0, int16_t width = 0,
                          int16_t wildcards = 0, int16_t word = 0, int16_t macro = 0) {
    ReplaceRule rule;
    // Zeroing the whole struct first leaves the text arrays NUL-padded past the copied strings.
    std::memset(&rule, 0, sizeof(rule));
    std::strcpy(rule.source, source);
    std::strcpy(rule.destination, destination);
    rule.match_case = caseFlag;
    rule.match_width = width;
    rule.wildcards = wildcards;
    rule.whole_word = word;
    rule.macro = macro;
    return rule;
  }
};

// A character entry as the inline side keeps it: a style and the character's bytes.
struct TestEntry {
  // The tests store each entry's starting byte offset here, which shows where a changed entry's
  // copy came from.
  int16_t style;
  char character[4];
};

struct EntryList {
  // Splits the text into character entries. With charset 0 a lead byte from 0x81 to 0x9F takes two
  // bytes, and with charset 1 a byte whose top three bits are set takes three. All other bytes
  // stand alone.
  explicit EntryList(const std::string& text, int charset) {
    std::vector<TestEntry> entries;
    for (size_t i = 0; i < text.size();) {
      size_t n = 1;
      if (charset == 0 && ((text[i] & 0xFF) >= 0x81 && (text[i] & 0xFF) <= 0x9F)) n = 2;
      if (charset == 1 && (text[i] & 0xE0) == 0xE0) n = 3;
      TestEntry e{};
      e.style = static_cast<int16_t>(i);
      std::memcpy(e.character, text.data() + i, n);
      entries.push_back(e);
      i += n;
    }
    count = static_cast<int32_t>(entries.size());
    // One extra slot holds the all-zero entry that ends the list, which the first replacement test
    // checks is still there afterwards.
    list = static_cast<TestEntry*>(std::malloc(sizeof(TestEntry) * (entries.size() + 1)));
    std::memcpy(static_cast<void*>(list), entries.data(), sizeof(TestEntry) * entries.size());
    std::memset(static_cast<void*>(list + count), 0, sizeof(TestEntry));
  }
  ~EntryList() { std::free(list); }
  std::string Text() const {
    std::string text;
    // `strnlen` stops at 4 because a four-byte character fills the array with no NUL.
    for (int32_t i = 0; i < count; ++i) text.append(list[i].character, strnlen(list[i].character, 4));
    return text;
  }
  TestEntry* list;
  int32_t count;
};

TEST_F(ReplacementTest, ReplaceTagWithWordAndMacroActsOnTheFrameText) {
  const std::string tag = "<REPLACE SRC=\"cat\" DST=\"dog\" WORD=TRUE MACRO=TRUE>";
  // WORD leaves "catalog" alone, since its cat has no boundary after it. "a " puts the matched c
  // two bytes past the tag, which is the `catAt` below.
  EntryList entries(tag + "a cat. catalog</REPLACE>", 0);
  ApplyReplacements(entries.list, entries.count);
  EXPECT_EQ(entries.Text(), tag + "a dog. catalog</REPLACE>");
  // The tag itself is kept for the interpreter, entry by entry.
  EXPECT_EQ(entries.list[0].style, 0);
  EXPECT_EQ(entries.list[static_cast<int>(tag.size()) - 1].style, static_cast<int16_t>(tag.size() - 1));
  // New characters copy the entry of the first matched character.
  const int16_t catAt = static_cast<int16_t>(tag.size() + 2);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(entries.list[tag.size() + 2 + i].style, catAt);
  EXPECT_EQ(entries.list[entries.count].character[0], 0) << "an all-zero entry follows the list";
  EXPECT_EQ(entries.list[entries.count].style, 0);
}

TEST_F(ReplacementTest, AFourByteCharacterInADestinationStaysWhole) {
  g().charset = 1;
  // With charset 1, "a cat" is 5 entries. After "cat" becomes the emoji plus "!", the list holds
  // a, space, the emoji and "!", which is 4.
  Table("cat,\xF0\x9F\x98\x80!\n");
  EntryList entries("a cat", 1);
  ApplyReplacements(entries.list, entries.count);
  ASSERT_EQ(entries.count, 4);
  EXPECT_EQ(std::string(entries.list[2].character, 4), "\xF0\x9F\x98\x80");
  EXPECT_EQ(entries.Text(), "a \xF0\x9F\x98\x80!");
}

TEST_F(ReplacementTest, AFrameOfOnlyAReplaceTagKeepsIt) {
  // Parsing the tag in the frame text pushes its rule, which is why `active_rule_count` reads 1
  // afterwards.
  EntryList entries("<REPLACE SRC=a DST=b>", 0);
  const int32_t before = entries.count;
  ApplyReplacements(entries.list, entries.count);
  EXPECT_EQ(entries.count, before);
  EXPECT_EQ(entries.Text(), "<REPLACE SRC=a DST=b>");
  EXPECT_EQ(g().active_rule_count, 1);
}

TEST_F(ReplacementTest, TagRulesWithoutFlagsActOnlyOnValues) {
  // A tag rule with no flags has `macro` at 0, and in these cases only rules with `macro` set
  // changed the frame text.
  EntryList entries("<REPLACE SRC=a DST=b>xAx", 0);
  ApplyReplacements(entries.list, entries.count);
  EXPECT_EQ(entries.Text(), "<REPLACE SRC=a DST=b>xAx");
  // In a value the rule ignores case, also inside words.
  EXPECT_EQ(ApplyReplacementsToString("xAx"), "xbx");
}

TEST_F(ReplacementTest, TableRuleWithFlagsOnActsOnWholeWordsOfBothPasses) {
  Table("cat,dog\n");
  // Table fields left out read 1, so this rule matches case, needs whole words and has `macro` on.
  EntryList entries("cat catalog cat", 0);
  ApplyReplacements(entries.list, entries.count);
  EXPECT_EQ(entries.Text(), "dog catalog dog");
  EXPECT_EQ(ApplyReplacementsToString("a cat. catalog"), "a dog. catalog");
  EXPECT_EQ(ApplyReplacementsToString("Cat"), "Cat") << "exact case";
}

TEST_F(ReplacementTest, TableRuleWithFlagsOffActsOnlyOnValues) {
  Table("a,b,false,false,false,false,false\n");
  EntryList entries("xax", 0);
  ApplyReplacements(entries.list, entries.count);
  EXPECT_EQ(entries.Text(), "xax");
  EXPECT_EQ(ApplyReplacementsToString("xAx"), "xbx");
}

TEST_F(ReplacementTest, KanjiBeforeAWordIsABoundaryOnlyInTheFrameText) {
  // In the frame text the kanji before "cat" counts as a word boundary, but in a value it does
  // not, so the value stays unchanged.
  g().charset = 1;
  Table("cat,dog\n");
  const std::string cat = "\xE7\x8C\xAB" "cat";
  EntryList entries(cat, 1);
  ApplyReplacements(entries.list, entries.count);
  EXPECT_EQ(entries.Text(), "\xE7\x8C\xAB" "dog");
  EXPECT_EQ(ApplyReplacementsToString(cat), cat);
  // After the match a multi-byte character is a boundary in both passes.
  EXPECT_EQ(ApplyReplacementsToString("cat\xE7\x8C\xAB"), "dog\xE7\x8C\xAB");
}

TEST_F(ReplacementTest, TableRulesComeFirstThenTheOldestTagRule) {
  // Between tag rules, the one pushed first is tried first at each position. "ab" pushed first
  // gives "1", while "a" pushed first consumes the a and leaves "2b".
  PushActiveRule(Rule("ab", "1"));
  PushActiveRule(Rule("a", "2"));
  EXPECT_EQ(ApplyReplacementsToString("ab"), "1");
  ClearActiveRules();
  PushActiveRule(Rule("a", "2"));
  PushActiveRule(Rule("ab", "1"));
  EXPECT_EQ(ApplyReplacementsToString("ab"), "2b");
  // This table row has wildcards and `macro` on but `whole_word` off. It wins over both tag rules,
  // so "ab" becomes "Tb".
  Table("a,T,true,true,true,false,true\n");
  EXPECT_EQ(ApplyReplacementsToString("ab"), "Tb");
}

TEST_F(ReplacementTest, WildcardsCaptureButNeverPassTheEndOfTheBlock) {
  // The flags here are wildcards and macro. The star captures "yz" and stops before the closing
  // tag, matched regardless of case.
  PushActiveRule(Rule("x*", "[*]", 0, 0, 1, 0, 1));
  EXPECT_EQ(ApplyReplacementsToString("xyz</replace>tail"), "[yz]</replace>tail");
  EXPECT_EQ(ApplyReplacementsToString("xyz"), "[yz]");
  PopActiveRule();
  // The numbered mark captures "ab", and the destination uses the capture twice.
  PushActiveRule(Rule("<@1>", "@1-@1", 0, 0, 1, 0, 0));
  EXPECT_EQ(ApplyReplacementsToString("<ab>!"), "ab-ab!");
  // With WCARD off the marks are plain characters.
  ClearActiveRules();
  // With matching of case and width on and wildcards off, the star must appear literally. Only
  // "a*" matches, and the trailing a stays.
  PushActiveRule(Rule("a*", "b", 1, 1, 0, 0, 0));
  EXPECT_EQ(ApplyReplacementsToString("a*a"), "ba");
}

// A pass reads the replacement settings once, however long its text, and a wildcard rule still
// stops at each block's own end.
TEST_F(ReplacementTest, APassReadsTheSettingsOnce) {
  Table("cat,dog,false,false,false,false,true\n");
  PushActiveRule(Rule("x*", "[*]", 0, 0, 1, 0, 1));
  std::string text, expected;
  // Each input block "a cat xy</REPLACE>" is 18 bytes and each output block is 19. The 1800-byte
  // value grows to 1900, all of `expected`, and stays under the value limit tested further down.
  for (int i = 0; i < 100; ++i) text += "a cat xy</REPLACE>", expected += "a dog [y]</REPLACE>";

  std::size_t before = ChikanTableReadCount();
  const std::string value = ApplyReplacementsToString(text);  // 100 blocks of 18 bytes
  EXPECT_EQ(ChikanTableReadCount() - before, 1u);
  EXPECT_EQ(value, expected.substr(0, 1900));

  // The list pass: a /REPLACE tag ends the rule it met, so only the table acts here.
  std::string words, replaced;
  // 2000 repetitions make 12000 entries, yet the table is still read only once for the whole pass.
  for (int i = 0; i < 2000; ++i) words += "a cat ", replaced += "a dog ";
  EntryList entries(words, 0);
  before = ChikanTableReadCount();
  ApplyReplacements(entries.list, entries.count);
  EXPECT_EQ(ChikanTableReadCount() - before, 1u);
  EXPECT_EQ(entries.Text(), replaced);
}

TEST_F(ReplacementTest, DestinationEscapesAreDecodedAtEachUse) {
  // A destination of backslash, backslash, n: each use gives a backslash and an n.
  PushActiveRule(Rule("a", "\\\\n"));
  EXPECT_EQ(ApplyReplacementsToString("aa"), "\\n\\n");
  EXPECT_EQ(ApplyReplacementsToString("a"), "\\n");
  EXPECT_STREQ(g().active_rules[0].destination, "\\\\n") << "the stored rule is unchanged";
  ClearActiveRules();
  // The table's destination decodes its escape to a real tab.
  Table("t,x\\ty\n");
  EXPECT_EQ(ApplyReplacementsToString("t"), "x\ty");
}

TEST_F(ReplacementTest, LongExpansionsAndValuesAreCutAtACharacterBoundary) {
  g().charset = 0;
  std::string wide;
  for (int i = 0; i < 150; ++i) wide += "\x82\xA0";  // 300 bytes
  // Wildcards and width matching are on, so the capture takes all 300 bytes. "x" plus three copies
  // would be 901 bytes, and the result stops at 399: the x and 199 whole characters, since a 200th
  // would end at byte 401.
  PushActiveRule(Rule("@1", "x@1@1@1", 0, 1, 1, 0, 0));
  std::string replaced = ApplyReplacementsToString(wide);
  ASSERT_EQ(replaced.size(), 399u);  // "x" and 199 whole characters
  EXPECT_EQ(replaced, "x" + (wide + wide).substr(0, 398));

  ClearActiveRules();
  std::string longValue;
  for (int i = 0; i < 1100; ++i) longValue += "\x82\xA0";
  // The "a" plus 1023 two-byte characters fill exactly 2047 bytes. Without the "a", a 1024th
  // character would reach 2048, so the value stops at 2046.
  std::string kept = ApplyReplacementsToString("a" + longValue);
  EXPECT_EQ(kept.size(), 2047u);
  EXPECT_EQ(kept, ("a" + longValue).substr(0, 2047));
  kept = ApplyReplacementsToString(longValue);
  EXPECT_EQ(kept.size(), 2046u);
}

TEST_F(ReplacementTest, MatchReportsLengthAndReplacement) {
  Table("ab,XYZ\n");
  std::string replacement = "stale";
  // The third argument is whether a boundary comes before the text. The return value is the
  // matched length, and `replacement` is overwritten, becoming empty when nothing matches.
  EXPECT_EQ(MatchReplacement("ab c", &replacement, true, false), 2);
  EXPECT_EQ(replacement, "XYZ");
  EXPECT_EQ(MatchReplacement("ab c", &replacement, false, false), 0) << "WORD needs a boundary before";
  EXPECT_EQ(replacement, "");
  EXPECT_EQ(MatchReplacement("abc", &replacement, true, false), 0) << "and one after";
  EXPECT_EQ(MatchReplacement("", &replacement, true, false), 0);
  g().kumihan_text = nullptr;
  // With the table text set to null there are no table rules, so nothing matches.
  EXPECT_EQ(MatchReplacement("ab c", &replacement, true, false), 0);
}

// The REPLACE tag reader.

TEST_F(ReplacementTest, ReplaceTagsPushAndPopRules) {
  // `opt_string[0]` is the value that `^$1` expands to. `ParseReplaceTag` takes text after the `<`
  // and returns the bytes consumed through the `>`. The long attribute names work like SRC and
  // DST, and WORD=3 is stored as 3.
  std::strcpy(g().opt_string[0], "cat");
  const char* open = "replace SRC=^$1 DESTINATION=\"d g\" CASE=TRUE WORD=3 KANJI=false>rest";
  EXPECT_EQ(ParseReplaceTag(open), static_cast<int>(std::strchr(open, '>') - open) + 1);
  ASSERT_EQ(g().active_rule_count, 1);
  const ReplaceRule& rule = g().active_rules[0];
  EXPECT_STREQ(rule.source, "cat");
  EXPECT_STREQ(rule.destination, "d g");
  EXPECT_EQ(rule.match_case, 1);
  EXPECT_EQ(rule.whole_word, 3);
  EXPECT_EQ(rule.match_width, 0);
  EXPECT_EQ(rule.wildcards, 0);
  EXPECT_EQ(rule.macro, 0);

  // The count covers "REPLACE", the quoted SOURCE value with its `>` and " DST=c", which is 26
  // bytes, plus the final `>`, making 27.
  EXPECT_EQ(ParseReplaceTag("REPLACE SOURCE=\"a>b\" DST=c>"), 27) << "a quoted > belongs to the value";
  EXPECT_STREQ(g().active_rules[1].source, "a>b");
  // A closing tag, in any case, pops the newest rule, taking the count from 2 back to 1.
  EXPECT_EQ(ParseReplaceTag("/Replace>"), 9);
  EXPECT_EQ(g().active_rule_count, 1);
  EXPECT_EQ(ParseReplaceTag("/REPLACE>"), 9);
  EXPECT_EQ(ParseReplaceTag("/REPLACE>"), 9) << "popping an empty table is harmless";
  EXPECT_EQ(g().active_rule_count, 0);

  // A longer tag name, another tag, a tag with no `>`, a tag where `<` comes first, and empty text
  // all return 0 and push nothing.
  for (const char* other : {"REPLACEMENT>", "B>", "REPLACE SRC=a", "REPLACE SRC=a<b>", ""}) {
    EXPECT_EQ(ParseReplaceTag(other), 0) << other;
  }
  EXPECT_EQ(g().active_rule_count, 0);
}

TEST_F(ReplacementTest, ReplaceTagTextsAreCutAt255Bytes) {
  g().charset = 0;
  std::string wide;
  // The 200 two-byte characters make 400 bytes. A 255-byte cap would split the 128th character, so
  // 127 whole characters, 254 bytes, are kept.
  for (int i = 0; i < 200; ++i) wide += "\x82\xA0";
  std::strcpy(g().opt_string[0], wide.c_str());
  ASSERT_GT(ParseReplaceTag("REPLACE SRC=^$1 DST=^$1>"), 0);
  EXPECT_EQ(std::strlen(g().active_rules[0].source), 254u);
  EXPECT_EQ(std::string(g().active_rules[0].destination), wide.substr(0, 254));
}

TEST_F(ReplacementTest, StoreSlicesCarryRulesIntoInlineObjects) {
  int16_t first = -1, count = -1;
  // Each copy appends the active rules to `ReplaceRuleStore` and reports where they start and how
  // many there are. Two copies of two rules give a first index of 2 and a store of 4.
  EXPECT_TRUE(CopyActiveRulesToStore(&first, &count));
  EXPECT_EQ(count, 0) << "no rules, no slice";
  PushActiveRule(Rule("a", "1"));
  PushActiveRule(Rule("b", "2"));
  EXPECT_TRUE(CopyActiveRulesToStore(&first, &count));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(CopyActiveRulesToStore(&first, &count));
  EXPECT_EQ(first, 2);
  EXPECT_EQ(g().ReplaceRuleStore.count, 4);

  // Entry 3 is the "b" from the second copy. A slice that would end past the store's 4 entries
  // fails and leaves no active rules.
  EXPECT_TRUE(LoadActiveRulesFromStore(3, 1));
  ASSERT_EQ(g().active_rule_count, 1);
  EXPECT_STREQ(g().active_rules[0].source, "b");
  EXPECT_FALSE(LoadActiveRulesFromStore(3, 2)) << "beyond the store";
  EXPECT_EQ(g().active_rule_count, 0);

  // First indexes are 16-bit: a store past their range takes no more slices.
  PushActiveRule(Rule("a", "1"));
  const int32_t realCount = g().ReplaceRuleStore.count;
  // 40000 is past the 16-bit range of a first index, so the copy fails and reports 0 and 0. The
  // real count is restored afterwards.
  g().ReplaceRuleStore.count = 40000;
  EXPECT_FALSE(CopyActiveRulesToStore(&first, &count));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(count, 0);
  g().ReplaceRuleStore.count = realCount;
}

}  // namespace
