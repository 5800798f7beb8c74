/*
 * Tests data references: how ParseDataReference splits a reference into name, input, key and slice
 * texts, and how ResolveDataReference finds values in option strings, check states, literals and
 * CSV inputs described by a [DATA_FORMAT] section. DataSetTest loads a format and a CSV, reads the
 * section header and then indexes the record lines by the record line's comma count. GetCsvField,
 * GetRecordField and GetListItem are tested on their own for quoting, escapes and cuts.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "CaseName.h"
#include "EngineBlock.h"
#include "engine/markup/DataFormat.h"
#include "engine/markup/DataReference.h"

namespace {

struct ReferenceCase {
  int charset;
  const char* text;
  int extent;
  int32_t input;
  int32_t key;
  const char* start;
  const char* length;
};

class ParseReferenceTest : public EngineBlockTest, public ::testing::WithParamInterface<ReferenceCase> {};

TEST_P(ParseReferenceTest, ExtentAndArguments) {
  const ReferenceCase& c = GetParam();
  g().charset = static_cast<int16_t>(c.charset);
  int32_t input = -1, key = -1;
  // Starting as "?" shows that the slice texts are written in every case, empty when no argument
  // gives them.
  char start[kSliceTextMax + 1] = "?";
  char length[kSliceTextMax + 1] = "?";
  // The result is the number of bytes the reference takes: "^$1 mm" takes 3, and "^A(0,1)" takes 7
  // and sets input 0 and key 1.
  EXPECT_EQ(ParseDataReference(c.text, &input, &key, start, length), c.extent);
  EXPECT_EQ(input, c.input);
  EXPECT_EQ(key, c.key);
  EXPECT_STREQ(start, c.start);
  EXPECT_STREQ(length, c.length);
}

// The first two arguments are input and key, and the third and fourth are the start and length
// texts; "12345678" is cut to seven bytes, arguments past the fourth are read over and ignored,
// and a missing closing parenthesis ends at the text's end. A name of 40 letters takes 31 bytes,
// while 29 letters and a three-byte character take 30 because the character would pass 31.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseReferenceTest,
    ::testing::Values(
        ReferenceCase{0, "^$1 mm", 3, 0, 0, "", ""},
        ReferenceCase{0, "^$C12x", 5, 0, 0, "", ""},
        ReferenceCase{0, "^$1234", 5, 0, 0, "", ""},
        ReferenceCase{0, "^$x", 2, 0, 0, "", ""},
        ReferenceCase{0, "^A(0,1)", 7, 0, 1, "", ""},
        ReferenceCase{0, "^$1(0,0,2,3)tail", 12, 0, 0, "2", "3"},
        // Blanks outside quotes go; a quote that begins a value stays as its mark.
        ReferenceCase{0, "^X( 1 , 2 , \"a b\" , -3 )", 24, 1, 2, "\"a b", "-3"},
        ReferenceCase{0, "^X(0,0,\"a,b\")", 13, 0, 0, "\"a,b", ""},
        ReferenceCase{0, "^A(0,0,12345678,1)", 18, 0, 0, "1234567", "1"},
        ReferenceCase{0, "^A(1,2", 6, 1, 2, "", ""},
        ReferenceCase{0, "^A(1,2,3,4,5,6)", 15, 1, 2, "3", "4"},
        // A name runs to a parenthesis or an angle bracket, Japanese text included.
        ReferenceCase{1, "^A\xE6\x97\xA5\xE6\x9C\xAC(0,1)", 9, 0, 1, "", ""},
        ReferenceCase{1, "^A()\xE6\x97\xA5", 4, 0, 0, "", ""},
        ReferenceCase{0, "^A\x93\xFA<B>", 3, 0, 0, "", ""},
        ReferenceCase{0, "^xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 31, 0, 0, "", ""},
        ReferenceCase{1, "^xxxxxxxxxxxxxxxxxxxxxxxxxxxxx\xE6\x97\xA5", 30, 0, 0, "", ""},
        // Slice texts keep whole characters.
        ReferenceCase{0, "^A(0,0,\"\x82\xA0\x82\xA0\x82\xA0\x82\xA0)", 13, 0, 0, "\"\x82\xA0\x82\xA0\x82\xA0", ""},
        ReferenceCase{0, "x", 0, 0, 0, "", ""}),
    [](const ::testing::TestParamInfo<ReferenceCase>& info) { return CaseName(info.index, {info.param.text}); });

// Data format and CSV of the worked example: records from the third line on.
class DataSetTest : public EngineBlockTest {
 protected:
  // The header is read before the index, since IndexCsvRecords takes the record line's comma count
  // that ReadDataFormatHeader stores.
  void Load(const char* format, const char* csv) {
    g().data_format_text = Keep(format);
    SetCsv(0, csv);
    ReadDataFormatHeader();
    IndexCsvRecords(g().data_format_record_commas);
  }
  std::optional<std::string> Resolve(const char* token, int32_t key, int32_t input = 0) {
    // Resolves with running-text handling off; keys count records from 1.
    return ResolveDataReference(input, key, token, false);
  }
};

constexpr char kFormat[] = "[DATA_FORMAT]\n^T\n(^A,^B,^C)\n";
constexpr char kCsv[] = "Title\nx,y\na1,b1,c1\na2,b2,c2\n";

TEST_F(DataSetTest, ColumnsOfRecordsAndHeaders) {
  Load(kFormat, kCsv);
  // There is one header line, ^T, and the record line (^A,^B,^C) has two commas.
  EXPECT_EQ(g().data_format_header_count, 1);
  EXPECT_EQ(g().data_format_record_commas, 2);
  EXPECT_EQ(Resolve("^A", 1), "a1");
  EXPECT_EQ(Resolve("^C", 2), "c2");
  EXPECT_EQ(Resolve("^B", 2), "b2");
  // Several records: a header name reads the line just before the first record.
  EXPECT_EQ(Resolve("^T", 1), "x");
  // Key 0, a key past the last record and an unknown name give no value, as do an input without
  // text and the inputs 25 and -1.
  EXPECT_EQ(Resolve("^A", 0), std::nullopt);
  EXPECT_EQ(Resolve("^A", 3), std::nullopt);
  EXPECT_EQ(Resolve("^Z", 1), std::nullopt);
  EXPECT_EQ(Resolve("^A", 1, 1), std::nullopt) << "an input without text";
  EXPECT_EQ(Resolve("^A", 1, 25), std::nullopt);
  EXPECT_EQ(Resolve("^A", 1, -1), std::nullopt);
}

TEST_F(DataSetTest, HeaderOfASingleRecordReadsItsOwnLine) {
  Load(kFormat, "Title\nx,y\na1,b1,c1\n");
  EXPECT_EQ(Resolve("^T", 1), "Title");
  EXPECT_EQ(Resolve("^A", 1), "a1");
}

TEST_F(DataSetTest, TrailerLinesFollowTheLastRecord) {
  // Only the [DATA_FORMAT] section counts: blanks around names are ignored, {^D,^E} is an
  // alternative record line with one comma, and ^S,^U names the line after the last record.
  Load("' the fields of the form\n[OTHER]\n(^X)\n[DATA_FORMAT]\n ^T \n( ^A , ^B , ^C )\n{^D,^E}\n^S,^U\n[NEXT]\n^Q\n",
       "Title\nx,y\na1,b1,c1\na2,b2,c2\nsum,total\nafter\n");
  EXPECT_EQ(g().data_format_alt_commas, 1);
  EXPECT_EQ(Resolve("^S", 0), "sum");
  EXPECT_EQ(Resolve("^U", 0), "total");
  EXPECT_EQ(Resolve("^E", 2), "b2") << "an alternative record line names the same lines";
  EXPECT_EQ(Resolve("^X", 1), std::nullopt) << "items of another section";
  EXPECT_EQ(Resolve("^Q", 1), std::nullopt) << "lines after the section";
}

TEST_F(DataSetTest, NoDataFormatGivesNoValue) {
  SetCsv(0, kCsv);
  ReadDataFormatHeader();
  EXPECT_EQ(g().data_format_header_count, 0);
  EXPECT_EQ(Resolve("^A", 1), std::nullopt);
  g().data_format_text = Keep("(^A,^B,^C)\n");
  EXPECT_EQ(Resolve("^A", 1), std::nullopt) << "without the section";
}

TEST_F(DataSetTest, IndexTakesOneRunOfRecordLines) {
  // Header count 1; commas in quotes and after a backslash do not count; CR, CR LF and LF CR
  // each end one line.
  Load("[DATA_FORMAT]\n^T\n(^A,^B)\n",
       "a,b\r\n\"x,y\",z\rp\\,q,r\n\rs,t\nnot a record\nu,v\n");
  const CsvRecordIndex& index = *g().csv_record_index[0];
  EXPECT_EQ(index.first_line, 1);
  EXPECT_EQ(index.last_line, 3);
  EXPECT_EQ(index.pairs[0].line, 1);
  EXPECT_EQ(index.pairs[0].record, 1);
  EXPECT_EQ(index.pairs[2].line, 3);
  EXPECT_EQ(index.pairs[2].record, 3);
  EXPECT_EQ(index.pairs[3].line, -1);
  EXPECT_EQ(index.pairs[3].record, 0);
  EXPECT_EQ(Resolve("^A", 2), "p\\,q");
  EXPECT_EQ(Resolve("^B", 3), "t");
  EXPECT_EQ(Resolve("^A", 4), std::nullopt) << "the line after the run ends the records";
}

TEST_F(DataSetTest, IndexStopsAtAThousandRecords) {
  std::string csv;
  for (int i = 0; i < 1005; ++i) csv += "r" + std::to_string(i) + ",v\n";
  Load("[DATA_FORMAT]\n(^A,^B)\n", csv.c_str());
  const CsvRecordIndex& index = *g().csv_record_index[0];
  EXPECT_EQ(index.pairs[kCsvIndexPairs - 1].record, 1000);
  EXPECT_EQ(index.last_line, 999);
  EXPECT_EQ(Resolve("^A", 1000), "r999");
}

TEST_F(DataSetTest, FieldsDecodeEscapesAndQuotes) {
  // Lines and fields count from 0. A backslash before n or a quote decodes, a backslash before a
  // comma or another letter stays, and quotes group text and are dropped.
  SetCsv(0, "p,\"q,r\",s\\,t,u\\nv,w\\\"x,\"y\"z\\q\n\n,,c");
  EXPECT_EQ(GetCsvField(0, 0, 0), "p");
  EXPECT_EQ(GetCsvField(0, 0, 1), "q,r");
  EXPECT_EQ(GetCsvField(0, 0, 2), "s\\,t");
  EXPECT_EQ(GetCsvField(0, 0, 3), "u\nv");
  EXPECT_EQ(GetCsvField(0, 0, 4), "w\"x");
  EXPECT_EQ(GetCsvField(0, 0, 5), "yz\\q");
  EXPECT_EQ(GetCsvField(0, 0, 6), std::nullopt) << "past the last field of its line";
  EXPECT_EQ(GetCsvField(0, 1, 0), "") << "an empty line has one empty field";
  EXPECT_EQ(GetCsvField(0, 2, 1), "");
  EXPECT_EQ(GetCsvField(0, 2, 2), "c");
  EXPECT_EQ(GetCsvField(0, 3, 0), std::nullopt);
  EXPECT_EQ(GetCsvField(0, -1, 0), std::nullopt);
}

TEST_F(DataSetTest, QuotedStateEndsWithTheLine) {
  SetCsv(0, "\"open,a\nb,c\n");
  EXPECT_EQ(GetCsvField(0, 1, 1), "c");
}

TEST_F(DataSetTest, LongFieldIsCutAtACharacterBoundary) {
  g().charset = 0;
  std::string wide;
  for (int i = 0; i < 1100; ++i) wide += "\x82\xA0";
  // "a" plus 1,022 two-byte characters is 2,045 bytes, the longest cut that ends between
  // characters.
  SetCsv(0, "a" + wide + ",b\n");
  std::optional<std::string> field = GetCsvField(0, 0, 0);
  ASSERT_TRUE(field);
  EXPECT_EQ(field->size(), 2045u);  // 2,046 would end inside a character
  EXPECT_EQ(*field, ("a" + wide).substr(0, 2045));
  // A Shift-JIS trail byte equal to a backslash escapes nothing.
  SetCsv(1, "\x8F\x5C,n\n");
  EXPECT_EQ(GetCsvField(1, 0, 0), "\x8F\x5C");
  EXPECT_EQ(GetCsvField(1, 0, 1), "n");
}

TEST_F(DataSetTest, RecordFieldGoesThroughTheIndex) {
  Load(kFormat, kCsv);
  EXPECT_EQ(GetRecordField(0, 2, 1), "b2");
  EXPECT_EQ(GetRecordField(0, 3, 1), std::nullopt);
}

class ResolveTest : public EngineBlockTest {};

TEST_F(ResolveTest, OptionStringsCheckStatesAndLiterals) {
  // ^$n reads opt_string[n-1], and ^$Cn gives "T" or "F" from fcomment[n-1]. Backslash escapes
  // decode, while an unknown escape and a trailing backslash add nothing, so the backslash and q
  // before w vanish. ^$C6, ^$C0, ^$0 and ^$100 resolve to empty text, and ^# returns the rest of
  // the token as a literal.
  std::strcpy(g().opt_string[4], "a\\nb");
  std::strcpy(g().opt_string[0], "x\\ty\\\\z\\qw\\r\\");
  std::strcpy(g().opt_string[98], "last");
  g().fcomment[1] = 1;
  g().fcomment[2] = 0;
  struct Case {
    const char* token;
    const char* value;
  } cases[] = {
      {"^$5", "a\nb"},   {"^$1", "x\ty\\zw\r"}, {"^$99", "last"}, {"^$099", "last"},
      {"^$C2", "T"},     {"^$C3", "F"},         {"^$C02", "T"},   {"^$C6", ""},
      {"^$C0", ""},      {"^$C", ""},           {"^$0", ""},      {"^$100", ""},
      {"^$", ""},        {"^$x", ""},           {"^#lit eral", "lit eral"}, {"^#", ""},
  };
  for (const Case& c : cases) {
    std::optional<std::string> value = ResolveDataReference(0, 0, c.token, false);
    ASSERT_TRUE(value) << c.token;
    EXPECT_EQ(*value, c.value) << c.token;
  }
}

TEST_F(ResolveTest, FullWidthSpacesOfOptionStringsInRunningText) {
  g().charset = 0;
  std::strcpy(g().opt_string[0], "a\x81\x40" "b");
  // With the running-text flag set, each full-width space of the option string becomes two blanks;
  // with it clear, the bytes stay as they are.
  EXPECT_EQ(ResolveDataReference(0, 0, "^$1", true), "a  b");
  EXPECT_EQ(ResolveDataReference(0, 0, "^$1", false), "a\x81\x40" "b");
  g().charset = 1;
  std::strcpy(g().opt_string[0], "a\xE3\x80\x80" "b");
  EXPECT_EQ(ResolveDataReference(0, 0, "^$1", true), "a  b");
}

TEST_F(ResolveTest, ShiftJisTrailBytesAreNoEscapes) {
  g().charset = 0;
  std::strcpy(g().opt_string[0], "\x8F\x5Cn");
  EXPECT_EQ(ResolveDataReference(0, 0, "^$1", false), "\x8F\x5Cn");
}

TEST(ListItemTest, CommaSeparatedItems) {
  std::string item;
  // Items count from 0. A miss returns 0 and clears item, the empty text has one empty item, and a
  // null list returns 0.
  EXPECT_EQ(GetListItem("a,b,c", 1, &item), 1);
  EXPECT_EQ(item, "b");
  EXPECT_EQ(GetListItem("a,b,c", 2, &item), 1);
  EXPECT_EQ(item, "c");
  EXPECT_EQ(GetListItem("a,b,c", 3, &item), 0);
  EXPECT_EQ(item, "");
  EXPECT_EQ(GetListItem("", 0, &item), 1);
  EXPECT_EQ(GetListItem("a,,c", 1, &item), 1);
  EXPECT_EQ(item, "");
  EXPECT_EQ(GetListItem(nullptr, 0, &item), 0);
}

}  // namespace
