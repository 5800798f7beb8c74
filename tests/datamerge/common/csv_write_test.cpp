// Writing cells: what is written reads back unchanged and leaves every other record alone.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "datamerge/common/CsvStore.h"

namespace datamerge {
namespace {

// Each value is written into one cell in turn: backslashes, quotes, every line break, commas,
// UTF-8 and a lead byte right before a quote.
const std::vector<std::string> kAwkwardValues = {
    "plain",
    "",
    "C:\\dir\\",
    "\\",
    "a\\nb",              // a backslash and n, not a line break
    "\\\"",               // a backslash and a quote
    "say \"hi\"",
    "\"",
    "\"\"",
    "\"lead",
    "trail\"",
    "a,b",
    ",",
    "line1\r\nline2",
    "l1\nl2",
    "l1\rl2",
    "mix\r\n\n\r\r\n",
    "\r\n",
    "tab\there",
    "日本語,\"テスト\"\r\n改行",
    "\xC3\"",             // a lead byte whose sequence takes the quote with it
    "\\\\\"\"\\",
};

// Shows CR and LF as backslash-r and backslash-n so the trace of a value stays on one line; every
// other byte, backslashes too, passes through unchanged.
std::string Escaped(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else out += static_cast<char>(c);
  }
  return out;
}

struct StyleCase {
  const char* name;
  // The line break that joins the records of the text around the written cell.
  const char* br;
};
void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.name; }

class CsvWriteRoundTrip : public ::testing::TestWithParam<StyleCase> {};

// Record 2 is the target because the empty line after the titles gets no number: titles are 0,
// "1,Ann" is 1, "2,Bob" is 2. Its third cell holds a quoted line break, and the records after it
// hold an escaped backslash and a doubled quote, all of which must still read.
TEST_P(CsvWriteRoundTrip, EveryValueReadsBackAndOtherRecordsStayByteForByte) {
  const std::string br = GetParam().br;
  const std::string head = "id,name,note" + br + br + "1,\"Ann\",\"x,y\"" + br;
  const std::string target = "2,Bob,\"multi" + br + "line\"";
  const std::string tail = br + "3,\"C:\\\\tmp\\\\\",\"q\"\"q\"" + br + "4,Dee,end" + br;
  for (const std::string& value : kAwkwardValues) {
    SCOPED_TRACE("value " + Escaped(value));
    CsvStore store;
    ASSERT_TRUE(store.Assign(head + target + tail));
    ASSERT_TRUE(store.WriteCell(2, 1, value));
    // Titles and records 1 to 4 make five; the empty line is not counted.
    EXPECT_EQ(store.RecordCount(), 5u);
    EXPECT_EQ(store.ReadCell(2, 1), value);
    EXPECT_EQ(store.ReadCell(2, 0), "2");
    EXPECT_EQ(store.ReadCell(2, 2), "multi" + br + "line");
    // The target has three cells, so column 3 gives none even after the write.
    EXPECT_FALSE(store.ReadCell(2, 3));
    EXPECT_EQ(store.ReadCell(3, 1), "C:\\tmp\\");
    EXPECT_EQ(store.ReadCell(3, 2), "q\"q");
    EXPECT_EQ(store.ReadCell(4, 2), "end");
    const std::string& text = *store.Text();
    // Only the target record's bytes may change; the head and tail are compared as raw text.
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    // The rewritten file keeps one line-break style.
    std::string middle = text.substr(head.size(), text.size() - head.size() - tail.size());
    // A CR LF text holds both CR and LF in its breaks, so only the LF and CR styles can check that
    // the other byte never appears in the rewritten record.
    if (br != "\r\n") {
      EXPECT_EQ(middle.find(br == "\n" ? "\r" : "\n"), std::string::npos);
    }

    // And again in the written text: a second write over the same cell still reads back.
    ASSERT_TRUE(store.WriteCell(2, 1, value + "!"));
    EXPECT_EQ(store.ReadCell(2, 1), value + "!");
    EXPECT_EQ(store.ReadCell(4, 2), "end");
  }
}

INSTANTIATE_TEST_SUITE_P(Styles, CsvWriteRoundTrip,
                         ::testing::Values(StyleCase{"CrLf", "\r\n"}, StyleCase{"Lf", "\n"},
                                           StyleCase{"Cr", "\r"}),
                         [](const ::testing::TestParamInfo<StyleCase>& info) {
                           return std::string(info.param.name);
                         });

struct RewriteCase {
  const char* name;
  std::string text;
  // Row and column count from zero, the title record being row 0.
  int row, column;
  std::string value;
  std::string expected;
};
void PrintTo(const RewriteCase& c, std::ostream* os) { *os << c.name; }

class CsvRewrite : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(CsvRewrite, GivesThisText) {
  const RewriteCase& c = GetParam();
  CsvStore store;
  ASSERT_TRUE(store.Assign(c.text));
  ASSERT_TRUE(store.WriteCell(c.row, c.column, c.value));
  EXPECT_EQ(*store.Text(), c.expected);
}

// In every case the written cell comes back quoted. Writing "x\"y" into the last record of
// "a,b\r\n1,2\r\n" doubles the quote and drops the final break, giving "a,b\r\n\"x\"\"y\",2".
INSTANTIATE_TEST_SUITE_P(
    Texts, CsvRewrite,
    ::testing::Values(
        RewriteCase{"LfFileKeepsLf", "a,b\n1,2\n3,4\n", 1, 1, "x", "a,b\n1,\"x\"\n3,4\n"},
        RewriteCase{"CrLfAnywhereWins", "a,b\n1,2\r\n3,4\n", 1, 0, "x", "a,b\n\"x\",2\r\n3,4\n"},
        RewriteCase{"CrFile", "a\r1\r2", 1, 0, "x", "a\r\"x\"\r2"},
        RewriteCase{"LastRecordLosesFinalBreak", "a,b\r\n1,2\r\n", 1, 0, "x\"y", "a,b\r\n\"x\"\"y\",2"},
        RewriteCase{"EmptyLinesAfterStay", "a\n1\n\n\n2\n", 1, 0, "x", "a\n\"x\"\n\n\n2\n"},
        RewriteCase{"LastCellLosesTrailingComma", "a,b,\n1,2,\n", 1, 1, "x", "a,b,\n1,\"x\""},
        RewriteCase{"TitleCell", "a,b\n1,2\n", 0, 1, "名", "a,\"名\"\n1,2\n"},
        RewriteCase{"OtherBreakIsEscaped", "a\r\n1\r\n", 1, 0, "p\nq", "a\r\n\"p\\nq\""},
        RewriteCase{"BackslashIsDoubled", "a\n1\n", 1, 0, "C:\\d\\", "a\n\"C:\\\\d\\\\\""}),
    [](const ::testing::TestParamInfo<RewriteCase>& info) { return std::string(info.param.name); });

// The text "a,b\n1,2,\n" has records 0 and 1 only, and record 1 has two cells.
TEST(CsvWrite, NothingChangesWithoutTextRecordOrCell) {
  CsvStore empty;
  EXPECT_FALSE(empty.WriteCell(0, 0, "x"));
  EXPECT_FALSE(empty.HasText());

  const std::string text = "a,b\n1,2,\n";
  CsvStore store;
  ASSERT_TRUE(store.Assign(text));
  EXPECT_FALSE(store.WriteCell(2, 0, "x"));
  EXPECT_FALSE(store.WriteCell(1, 2, "x"));  // the trailing comma opens no cell
  // The refused write names record 1 as the one that lacked the cell.
  EXPECT_EQ(store.LastError(), CsvError::kNoCell);
  EXPECT_EQ(store.ErrorRecord(), 1u);
  EXPECT_EQ(*store.Text(), text);
  // The module call refuses a negative row.
  EXPECT_FALSE(CsvWriteCell(-1, 0, "x"));
}

TEST(CsvWrite, ValuesThatCannotReadBackAreRefused) {
  const std::string text = "a,b\n1,2\n";
  CsvStore store;
  ASSERT_TRUE(store.Assign(text));
  // The closing quote would complete the cut sequence and quoting would run on.
  EXPECT_FALSE(store.WriteCell(1, 0, "abc\xE3\x81"));
  EXPECT_EQ(store.LastError(), CsvError::kBadValue);
  // A NUL byte is refused: reading stops at the first NUL, so the value could not read back.
  EXPECT_FALSE(store.WriteCell(1, 0, std::string("a\0b", 3)));
  // Refused writes leave the text as it was, byte for byte.
  EXPECT_EQ(*store.Text(), text);
  EXPECT_EQ(store.ReadCell(1, 1), "2");
}

TEST(CsvWrite, RecordGrowingPastTheLimitIsRefused) {
  const std::string text = "a,b\n1,2\n3,4\n";
  CsvStore store;
  ASSERT_TRUE(store.Assign(text));
  // 16,383 quotes double to 32,766 bytes: with its own quotes and the rest of the record
  // the record would hold more than 32,767 bytes.
  std::string quotes = "x" + std::string(16383, '"');
  // The record would be "x", 32,766 quote bytes, two enclosing quotes, a comma and "2": 32,771
  // bytes.
  EXPECT_FALSE(store.WriteCell(1, 0, quotes));
  EXPECT_EQ(store.LastError(), CsvError::kRecordTooLong);
  EXPECT_EQ(*store.Text(), text);

  std::string fits(kCsvRecordLimit - 4, 'y');  // quotes, comma and "2" make the limit
  ASSERT_TRUE(store.WriteCell(1, 0, fits));
  EXPECT_EQ(store.ReadCell(1, 0), fits);
  // The record after the grown one still reads its cells.
  EXPECT_EQ(store.ReadCell(2, 1), "4");
}

}  // namespace
}  // namespace datamerge
