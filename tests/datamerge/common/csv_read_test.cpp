// Reading records and cells of a CSV text: records, quotes, escapes, line breaks, titles.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "datamerge/common/CsvStore.h"

namespace datamerge {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Every cell of every record, read the way the record list reads them.
Rows ReadAll(const CsvStore& store) {
  Rows rows;
  for (std::size_t r = 0; r < store.RecordCount(); ++r) {
    std::vector<std::string> cells;
    for (std::size_t c = 0;; ++c) {
      auto cell = store.ReadCell(r, c);
      if (!cell) break;
      cells.push_back(*cell);
    }
    rows.push_back(cells);
  }
  return rows;
}

struct ReadCase {
  const char* name;
  std::string text;
  Rows rows;
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class CsvReadTable : public ::testing::TestWithParam<ReadCase> {};

TEST_P(CsvReadTable, GivesTheseCells) {
  const ReadCase& c = GetParam();
  CsvStore store;
  ASSERT_TRUE(store.Assign(c.text));
  EXPECT_EQ(ReadAll(store), c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CsvReadTable,
    ::testing::Values(
        ReadCase{"EmptyLineGetsNoNumber", "a,b\r\n\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
        ReadCase{"LfRecords", "a,b\n1,2\n3,4", {{"a", "b"}, {"1", "2"}, {"3", "4"}}},
        ReadCase{"CrRecords", "a,b\r1,2\r", {{"a", "b"}, {"1", "2"}}},
        ReadCase{"MixedBreaks", "a\rb\nc\r\nd\n\r\n\re", {{"a"}, {"b"}, {"c"}, {"d"}, {"e"}}},
        ReadCase{"QuotedCommaAndCrLf", "t,u\r\n\"x,y\r\nz\",w\r\n", {{"t", "u"}, {"x,y\r\nz", "w"}}},
        ReadCase{"QuotedLfInCrLfFile", "t\r\n\"1\n2\"\r\n3\r\n", {{"t"}, {"1\n2"}, {"3"}}},
        ReadCase{"DoubledQuotes", "h,i\n\"say \"\"hi\"\"\",a\"\"b\n", {{"h", "i"}, {"say \"hi\"", "a\"b"}}},
        ReadCase{"BackslashEscapes", "h\na\\nb,\"c\\td\",e\\\\f,g\\\"h,\\q,\\r\n",
                 {{"h"}, {"a\nb", "c\td", "e\\f", "g\"h", "\\q", "\r"}}},
        ReadCase{"EscapedQuoteKeepsQuoting", "h\n\"a\\\",b\",c\n", {{"h"}, {"a\",b", "c"}}},
        // The backslash before the closing quote is escaped itself: the quote still closes.
        ReadCase{"EscapedBackslashBeforeClosingQuote", "h,i\n\"C:\\\\dir\\\\\",x\nnext,y\n",
                 {{"h", "i"}, {"C:\\dir\\", "x"}, {"next", "y"}}},
        ReadCase{"TrailingCommaOpensNoCell", "a,b,\n1,2,\n", {{"a", "b"}, {"1", "2"}}},
        ReadCase{"EmptyCellsBetweenCommas", "a,b,c\n,,\n", {{"a", "b", "c"}, {"", ""}}},
        ReadCase{"LoneCommaIsOneEmptyCell", "a\n,\n", {{"a"}, {""}}},
        // An unclosed quote holds the rest of the text, line breaks and all, in one cell.
        ReadCase{"LoneQuote", "h\n\"abc,def\nghi\n", {{"h"}, {"abc,def\nghi\n"}}},
        ReadCase{"EmptyTitlesNamedByColumn", "a,,c,\"\"\n1,\"\",3,4\n", {{"a", "@1", "c", "@3"}, {"1", "", "3", "4"}}},
        ReadCase{"OnlyEmptyTitle", "\"\"\nx\n", {{"@0"}, {"x"}}},
        ReadCase{"Utf8Cells", "名前,住所\n山田,\"東京,港区\"\n", {{"名前", "住所"}, {"山田", "東京,港区"}}},
        // Continuation bytes are taken with their lead byte unexamined: here the quote.
        ReadCase{"LeadByteTakesTheQuote", "h,i\n\xC3\",x\n", {{"h", "i"}, {"\xC3\"", "x"}}},
        ReadCase{"NoRecords", "\r\n\n\r", {}},
        ReadCase{"TextEndsAtNul", std::string("a,b\n1,2\n\0x,y\n", 13), {{"a", "b"}, {"1", "2"}}}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// A reading of records and cells one byte at a time, as the rules state them: a byte of 0xC0
// and above takes the bytes after it with it, whatever they are.
struct ByteReading {
  static std::size_t Unit(std::string_view s, std::size_t k) {
    return std::min(static_cast<std::size_t>(Utf8TrailCount(static_cast<unsigned char>(s[k]))) + 1, s.size() - k);
  }
  static CsvRecordSpan Record(std::string_view t, std::size_t pos) {
    const std::size_t n = t.size();
    bool quoted = false;
    for (std::size_t k = pos; k < n;) {
      const char c = t[k];
      if (!quoted && c == '\n') return {pos, k, k + 1};
      if (!quoted && c == '\r') return {pos, k, (k + 1 < n && t[k + 1] == '\n') ? k + 2 : k + 1};
      if (static_cast<unsigned char>(c) >= 0xC0) {
        k += Unit(t, k);
      } else if (k + 1 < n && (c == '"' || c == '\\') && (t[k + 1] == '"' || (c == '\\' && t[k + 1] == '\\'))) {
        k += 2;
      } else {
        if (c == '"') quoted = !quoted;
        ++k;
      }
    }
    return {pos, n, n};
  }
  static CsvCellSpan Cell(std::string_view raw, std::size_t pos, std::string& value) {
    const std::size_t n = raw.size();
    bool quoted = false;
    for (std::size_t k = pos; k < n;) {
      const char c = raw[k];
      if (static_cast<unsigned char>(c) >= 0xC0) {
        value.append(raw.substr(k, Unit(raw, k)));
        k += Unit(raw, k);
        continue;
      }
      if (c == '"') {
        if (k + 1 < n && raw[k + 1] == '"') value += '"', k += 2;
        else quoted = !quoted, ++k;
        continue;
      }
      if (c == '\\' && k + 1 < n) {
        const std::string_view from = "rnt\\\"", to = "\r\n\t\\\"";
        const std::size_t e = from.find(raw[k + 1]);
        if (e != std::string_view::npos) {
          value += to[e];
          k += 2;
          continue;
        }
      }
      if (c == ',' && !quoted) return {pos, k, k + 1};
      value += c;
      ++k;
    }
    return {pos, n, n};
  }
};

// Records and cells are found word by word; on any text, UTF-8 broken or not, they must be
// exactly those of the byte-by-byte reading.
TEST(CsvRead, WordSearchFindsWhatTheByteReadingFinds) {
  std::mt19937 random(11);
  const std::string pieces[] = {"\"", "\"\"", "\\", "\\\"", "\\\\", ",", "\r", "\n", "\r\n", "ab",
                                "\xE3\x81\x82", "\xE3\x81", "\xC3", "\xF0\x9F\x98\x80", "\xFC", "x,y", "\x80\xBF", "  "};
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1), length(0, 60);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    for (std::size_t i = length(random); i > 0; --i) text += pieces[pick(random)];
    for (std::size_t pos = 0; pos < text.size();) {
      const CsvRecordSpan want = ByteReading::Record(text, pos), got = ScanCsvRecord(text, pos);
      ASSERT_EQ(got.rawEnd, want.rawEnd) << text;
      ASSERT_EQ(got.next, want.next) << text;
      const std::string_view raw = std::string_view(text).substr(want.begin, want.RawLength());
      for (std::size_t cell = 0; cell < raw.size();) {
        std::string wantValue, gotValue;
        const CsvCellSpan w = ByteReading::Cell(raw, cell, wantValue), g = SplitCsvCell(raw, cell, &gotValue);
        ASSERT_EQ(g.end, w.end) << text;
        ASSERT_EQ(g.next, w.next) << text;
        ASSERT_EQ(gotValue, wantValue) << text;
        cell = w.next;
      }
      pos = want.next;
    }
  }
}

// Reads text through the store, and indexes it as it grows by random steps, and expects
// every cell and record that the byte-by-byte reading gives.
void ExpectTheByteReading(const std::string& text, std::mt19937& random) {
  std::uniform_int_distribution<std::size_t> step(1, 12);
  Rows want;
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  for (std::size_t pos = 0; pos < text.size();) {
    const CsvRecordSpan record = ByteReading::Record(text, pos);
    pos = record.next;
    if (record.RawLength() == 0) continue;
    spans.emplace_back(record.begin, record.rawEnd);
    const std::string_view raw = std::string_view(text).substr(record.begin, record.RawLength());
    want.emplace_back();
    for (std::size_t cell = 0; cell < raw.size();) {
      std::string value;
      const CsvCellSpan c = ByteReading::Cell(raw, cell, value);
      if (raw.substr(c.begin, c.end - c.begin) == "\"\"") value.clear();
      if (want.size() == 1 && value.empty()) value = "@" + std::to_string(want.back().size());
      want.back().push_back(value);
      cell = c.next;
    }
  }
  CsvStore store;
  ASSERT_TRUE(store.Assign(text));
  ASSERT_EQ(ReadAll(store), want) << ::testing::PrintToString(text);

  CsvRecordIndexer indexer;
  for (std::size_t size = 0; size < text.size();) {
    size = std::min(text.size(), size + step(random));
    ASSERT_TRUE(indexer.Extend(std::string_view(text).substr(0, size), false));
  }
  ASSERT_TRUE(indexer.Extend(text, true));
  ASSERT_EQ(indexer.Records().size(), spans.size()) << ::testing::PrintToString(text);
  for (std::size_t r = 0; r < spans.size(); ++r) {
    const CsvRecordSpan got = indexer.Records().Span(r, text);
    ASSERT_EQ(std::make_pair(got.begin, got.rawEnd), spans[r]) << ::testing::PrintToString(text);
    ASSERT_EQ(got.next, ByteReading::Record(text, got.begin).next);
  }
}

// The store hands out most values straight from the record; with the index made as the
// text grows piece by piece, every cell must still read as the byte-by-byte reading gives it.
TEST(CsvRead, StoreAndGrowingIndexReadWhatTheByteReadingReads) {
  std::mt19937 random(12);
  const std::string pieces[] = {"\"", "\"\"", "\\", "\\\"", "\\\\", "\\n", ",", "\r", "\n", "\r\n", "ab",
                                "\xE3\x81\x82", "\xC3", "\"x\"", "\"\",", "  "};
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1), length(0, 50);
  for (int round = 0; round < 5000; ++round) {
    std::string text;
    for (std::size_t i = length(random); i > 0; --i) text += pieces[pick(random)];
    ExpectTheByteReading(text, random);
    if (HasFatalFailure()) return;
  }
}

// Records without escapes are split by blocks of 64 bytes, quotes pairing up across them; a
// byte that holds a special sends the record the byte-by-byte way. Either way every cell must
// read as the byte-by-byte reading gives it.
TEST(CsvRead, RecordsWithoutEscapesReadWhatTheByteReadingReads) {
  std::mt19937 random(14);
  const std::string pieces[] = {"\"", "\"\"", "\"\"\"", ",", ",,", "\r\n", "\n", "abcdefghijklmno", "\xE3\x81\x82",
                                "\"x\"", "\"\",", "\"a,b\"", " ", "\xC3", "\xE3\x81"};
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1), length(0, 160);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    // Mostly well-formed UTF-8: the bytes that cut a sequence short are rare.
    for (std::size_t i = length(random); i > 0; --i) {
      std::size_t k = pick(random);
      if (k >= std::size(pieces) - 2 && round % 4 != 0) k = 0;
      text += pieces[k];
    }
    ExpectTheByteReading(text, random);
    if (HasFatalFailure()) return;
  }
}

// The search tests 64 bytes at a time: quotes, escapes, line breaks and sequences that take
// the byte after them, at every place of a block and across its end, in texts with and
// without a final line break.
TEST(CsvRead, SpecialsAtEveryPlaceOfASearchBlock) {
  std::mt19937 random(13);
  const std::string leads[] = {"x", "\xE3\x81\x82", "\xC3\xA9"};
  const std::string tails[] = {"a,\"b\r\nc\",\"\"\r\nd", "\"q\"\"x\",\\\\\",y\n\n", "\xC3\",z\r\n", "w,\xE3\x81\r\nv\r\n",
                               "\xF0\x9F\x98\x80\",\"\\\"\r,\n", "t\r", "\"open,\r\n\xE3\x81\x82"};
  for (const std::string& lead : leads) {
    for (const std::string& tail : tails) {
      for (std::size_t before = 0; before <= 140; ++before) {
        std::string text = "h,i\n";
        while (text.size() < before) text += lead;
        ExpectTheByteReading(text + tail, random);
        if (HasFatalFailure()) return;
      }
    }
  }
}

// Records past the first 4 GiB of a text keep their places.
TEST(CsvRead, IndexHoldsRecordsPastFourGibibytes) {
  CsvRecordIndex index;
  const std::size_t giB4 = std::size_t{1} << 32;
  const std::size_t begins[] = {0, giB4 - 10, giB4 + 5, 2 * giB4 + 1, 2 * giB4 + 40000};
  for (std::size_t begin : begins) index.push_back(begin, begin + 7);
  for (std::size_t i = 0; i < std::size(begins); ++i) {
    EXPECT_EQ(index.Span(i, std::string_view()).begin, begins[i]);
    EXPECT_EQ(index.Span(i, std::string_view()).rawEnd, begins[i] + 7);
  }
}

TEST(CsvRead, MissingRecordsAndCellsGiveNone) {
  CsvStore store;
  EXPECT_FALSE(store.ReadCell(0, 0));
  EXPECT_EQ(store.RecordCount(), 0u);
  ASSERT_TRUE(store.Assign("a,b\n1\n"));
  EXPECT_EQ(store.RecordCount(), 2u);
  EXPECT_FALSE(store.ReadCell(1, 1));
  EXPECT_FALSE(store.ReadCell(2, 0));
  EXPECT_FALSE(store.ReadCell(0, 2));
}

TEST(CsvRead, ModuleStoreAnswersThroughThePluginCalls) {
  ClearCsvStore();
  EXPECT_EQ(CsvRecordCount(), 0);
  EXPECT_FALSE(CsvReadCell(0, 0));
  ASSERT_TRUE(TheCsvStore().Assign("a,,b\r\n\r\n1,2\r\n"));
  EXPECT_EQ(CsvRecordCount(), 2);
  EXPECT_EQ(CsvReadCell(1, 1), "2");
  EXPECT_EQ(CsvReadCell(0, 1), "@1");
  EXPECT_FALSE(CsvReadCell(-1, 0));
  EXPECT_FALSE(CsvReadCell(0, -1));
  ClearCsvStore();
  EXPECT_EQ(CsvRecordCount(), 0);
}

TEST(CsvRead, TitlePanelTakesTheFirstRecordAsItSplits) {
  // No column names for empty cells, and a raw "" stays one quote.
  EXPECT_EQ(FirstCsvRecordCells("\r\n\na,,\"\",x\r\nb\r\n"),
            (std::vector<std::string>{"a", "", "\"", "x"}));
  EXPECT_FALSE(FirstCsvRecordCells("\r\n\n"));
  EXPECT_FALSE(FirstCsvRecordCells(std::string(kCsvRecordLimit + 1, 'x') + "\nb\n"));
}

TEST(CsvRead, RecordAtTheLimitIsTakenOneByteMoreIsRefused) {
  std::string cell(kCsvRecordLimit - 2, 'x');
  CsvStore store;
  ASSERT_TRUE(store.Assign("t\r\n\"" + cell + "\"\r\nlast\r\n"));
  EXPECT_EQ(store.ReadCell(1, 0), cell);
  EXPECT_EQ(store.ReadCell(2, 0), "last");

  // A quoted line break counts: the record is the whole quoted text.
  CsvStore refused;
  EXPECT_FALSE(refused.Assign("t\n\"" + cell + "\n\"\nlast\n"));
  EXPECT_FALSE(refused.HasText());
  EXPECT_EQ(refused.LastError(), CsvError::kRecordTooLong);
  EXPECT_EQ(refused.ErrorRecord(), 1u);
}

}  // namespace
}  // namespace datamerge
