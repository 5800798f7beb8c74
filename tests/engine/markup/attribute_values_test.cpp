/*
 * Tests the markup value parsers: keywords and list-style words, lengths with units and request
 * factors, lists of four lengths, and attribute lookup in a tag with data-reference expansion,
 * upper-casing and length cuts. Each suite runs on an EngineBlockTest, so the charset, request
 * factors, option strings and CSV inputs are set in a fresh block for every test. KeywordTest runs
 * its whole table once for each charset value.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "EngineBlock.h"
#include "engine/markup/AttributeValues.h"
#include "engine/markup/DataFormat.h"

namespace {

struct KeywordCase {
  const char* text;
  int32_t value;
};

class KeywordTest : public EngineBlockTest, public ::testing::WithParamInterface<int> {};

TEST_P(KeywordTest, WordsListStylesAndNumbers) {
  // Charset 0 is named ShiftJis and 1 Utf8 by the suite's name generator below.
  g().charset = static_cast<int16_t>(GetParam());
  const KeywordCase cases[] = {
      {"TRUE", 1},      {"true", 1},      {"False", 0},     {"left", 0},       {"center", 1},
      {"Right", 2},     {"top", 3},       {"middle", 4},    {"BOTTOM", 5},     {"1", 1},
      {"a", 2},         {"A", 3},         {"i", 4},         {"I", 5},          {"disk", 1},
      {"Circle", 2},    {"SQUARE", 3},    {"nowrap", 1},    {"12", 12},        {" -7", -7},
      {"abc", 0},       {"TRUEX", 0},     {"", 0},
      // Full-width list styles, recognised in Shift-JIS and in UTF-8 whatever the charset.
      {"\x82\x50", 6},  {"\xEF\xBC\x91", 6},  {"\x82\x81", 7},  {"\xEF\xBD\x81", 7},
      {"\x82\x60", 8},  {"\xEF\xBC\xA1", 8},  {"\x82\x89", 9},  {"\xEF\xBD\x89", 9},
      {"\x82\x68", 10}, {"\xEF\xBC\xA9", 10}, {"\x88\xEA", 11}, {"\xE4\xB8\x80", 11},
      {"\x8F\x5C", 12}, {"\xE5\x8D\x81", 12},
  };
  // Unknown words, words with extra letters and the empty text all give 0; a blank before a number
  // is allowed, as " -7" shows.
  for (const KeywordCase& c : cases) EXPECT_EQ(ParseKeywordValue(c.text), c.value) << '"' << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(Charsets, KeywordTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == 0 ? "ShiftJis" : "Utf8");
                         });

class MeasureTest : public EngineBlockTest {};

TEST_F(MeasureTest, UnitsPercentagesAndRequestFactors) {
  g().mmur = 1.0;
  g().inur = 1.0;
  // Without a unit pointer a percentage comes back negated, so 50% reads as -50; with the pointer
  // it reads as 50 and the unit is set to 1.
  EXPECT_DOUBLE_EQ(ParseMeasure("50%"), -50.0);
  // Millimetres turn into points: 10 * 72 / 25.4 = 28.346...
  EXPECT_DOUBLE_EQ(ParseMeasure("10MM"), 28.34645669291339);
  EXPECT_DOUBLE_EQ(ParseMeasure("12"), 12.0);
  EXPECT_DOUBLE_EQ(ParseMeasure("-3.5"), -3.5);
  EXPECT_DOUBLE_EQ(ParseMeasure("10mm"), 10.0) << "units are upper case";
  EXPECT_DOUBLE_EQ(ParseMeasure("abc"), 0.0);
  g().mmur = 2.0;
  // With mmur 2 the 10MM result doubles, while with inur 0 an inch stays 72 points, so 1.5INCH
  // gives 108.
  g().inur = 0.0;  // a factor of 0 is not applied
  EXPECT_DOUBLE_EQ(ParseMeasure("10MM"), 2 * 28.34645669291339);
  EXPECT_DOUBLE_EQ(ParseMeasure("1.5INCH"), 108.0);

  int16_t unit = -1;
  EXPECT_DOUBLE_EQ(ParseMeasure("1INCH", &unit), 72.0);
  EXPECT_EQ(unit, 0);
  EXPECT_DOUBLE_EQ(ParseMeasure("10MM", &unit), 28.34645669291339) << "no request factor with a unit";
  EXPECT_DOUBLE_EQ(ParseMeasure("50%", &unit), 50.0);
  EXPECT_EQ(unit, 1);
}

TEST_F(MeasureTest, ListOfFourLengths) {
  double out[4] = {-1, -1, -1, -1};
  int16_t unit = -1;
  // The list must hold four items in parentheses; 2MM becomes 2 * 72 / 25.4 points with no request
  // factor, and the return value 1 marks success.
  ASSERT_EQ(ParseMeasureList("(1,2MM,3,50%)", out, &unit), 1);
  EXPECT_DOUBLE_EQ(out[0], 1.0);
  EXPECT_DOUBLE_EQ(out[1], 2 * 2.834645669291339);
  EXPECT_DOUBLE_EQ(out[2], 3.0);
  EXPECT_DOUBLE_EQ(out[3], 50.0);
  EXPECT_EQ(unit, 1) << "the last item's unit";

  // Three items, an empty item, missing parentheses and the empty text each return 0 and leave
  // every output as it was.
  for (const char* bad : {"(1,2,3)", "(1,,3,4)", "1,2,3,4", ""}) {
    double untouched[4] = {-1, -1, -1, -1};
    int16_t u = -1;
    EXPECT_EQ(ParseMeasureList(bad, untouched, &u), 0) << bad;
    EXPECT_EQ(untouched[0], -1) << bad;
    EXPECT_EQ(u, -1) << bad;
  }
}

class MarkupAttributeTest : public EngineBlockTest {
 protected:
  // Returns the value buffer as a string; found receives GetMarkupAttribute's result, which is 1
  // when the attribute is present and 0 when it is not.
  std::string Get(const char* tag, const char* name, bool upper = false, int* found = nullptr) {
    char value[kMarkupValueSize];
    int f = GetMarkupAttribute(tag, name, value, upper);
    if (found) *found = f;
    return value;
  }
};

TEST_F(MarkupAttributeTest, ResolvesReferencesInsideTheValue) {
  // ^$1 reads opt_string[0], and ^$C2 reads fcomment[1], giving "T" because it is nonzero.
  std::strcpy(g().opt_string[0], "abc");
  g().fcomment[1] = 1;
  // The data format and CSV give the records a1,b1,c1 and a2,b2,c2, so ^B(0,2) reads the middle
  // field of the second record.
  g().data_format_text = Keep("[DATA_FORMAT]\n^T\n(^A,^B,^C)\n");
  SetCsv(0, "Title\nx,y\na1,b1,c1\na2,b2,c2\n");
  ReadDataFormatHeader();
  IndexCsvRecords(g().data_format_record_commas);

  int found = 0;
  EXPECT_EQ(Get("IMG SRC=\"^$1 mm\" W=10", "SRC", false, &found), "abc mm");
  EXPECT_EQ(found, 1);
  EXPECT_EQ(Get("X V=\"^$C2(0)z\"", "V"), "Tz") << "the argument list belongs to the reference";
  EXPECT_EQ(Get("X V=\"[^B(0,2)]\"", "V"), "[b2]");
  EXPECT_EQ(Get("X V=\"a^ b^\"", "V"), "a^ b^") << "a lone circumflex stays";
  EXPECT_EQ(Get("X V=^#lit", "V"), "lit");
  EXPECT_EQ(Get("X V=\"^Q(0,1)!\"", "V"), "!") << "a reference without a value adds nothing";
  EXPECT_EQ(Get("X V=\"^A(0,9)\"", "V", false, &found), "");
  EXPECT_EQ(found, 1) << "the result is that of finding the raw value";
  EXPECT_EQ(Get("X W=1", "V", false, &found), "");
  EXPECT_EQ(found, 0);
  // A Shift-JIS trail byte equal to a circumflex begins no reference.
  g().charset = 0;
  EXPECT_EQ(Get("X V=\"\x83\x5E$1\"", "V"), "\x83\x5E$1");
}

TEST_F(MarkupAttributeTest, UpperCasesSingleByteLettersOnly) {
  EXPECT_EQ(Get("IMG ALIGN=center", "ALIGN", true), "CENTER");
  // The trail byte 0x61 of a Shift-JIS character is no letter.
  g().charset = 0;
  EXPECT_EQ(Get("IMG T=\"\x83\x61x\"", "T", true), "\x83\x61X");
}

TEST_F(MarkupAttributeTest, LongExpansionIsCutAtACharacterBoundary) {
  g().charset = 0;
  std::string wide;
  for (int i = 0; i < 511; ++i) wide += "\x82\xA0";  // 1,022 bytes of two-byte characters
  std::strcpy(g().opt_string[0], wide.c_str());
  // Each ^$1 expands to the same 1,022-byte option string, so the value would grow to three times
  // that.
  std::string value = Get("X V=\"^$1^$1^$1\"", "V");
  // Three copies need 3,066 bytes; 2,047 would split a character.
  ASSERT_EQ(value.size(), 2046u);
  EXPECT_EQ(value, (wide + wide + wide).substr(0, 2046));
}

}  // namespace
