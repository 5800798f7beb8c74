// Loading and saving CSV files through the Windows file calls, in the test sandbox.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "HostFile.h"
#include "datamerge/common/CsvStore.h"
#include "datamerge/common/TextEncoding.h"
#include "frame/ReplaceFile.h"
#include "win/testing/WinScript.h"

namespace datamerge {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// The files that a save to C:\ writes beside the old file.
const std::string kNewFiles = "C:\\" + std::string(kReplacementPrefix) + "*";

std::string Fixture(const std::string& name) {
  return ReadHostFile(std::filesystem::path(FOLIX_TEST_DATA_DIR) / name);
}

// Puts bytes at a Windows path of the sandbox.
void PutFile(const std::string& windowsPath, const std::string& bytes) {
  std::filesystem::path host = win::WinScript::HostPath(windowsPath);
  std::filesystem::create_directories(host.parent_path());
  std::ofstream(host, std::ios::binary) << bytes;
}

Rows ReadAllCells() {
  Rows rows;
  for (int r = 0; r < CsvRecordCount(); ++r) {
    std::vector<std::string> cells;
    for (int c = 0;; ++c) {
      auto cell = CsvReadCell(r, c);
      if (!cell) break;
      cells.push_back(*cell);
    }
    rows.push_back(cells);
  }
  return rows;
}

// The raw text of every non-empty record.
std::vector<std::string> RawRecords(const std::string& text) {
  std::vector<std::string> raws;
  for (std::size_t pos = 0; pos < text.size();) {
    CsvRecordSpan span = ScanCsvRecord(text, pos);
    if (span.RawLength() > 0) raws.push_back(text.substr(span.begin, span.RawLength()));
    pos = span.next;
  }
  return raws;
}

class CsvFile : public ::testing::Test {
 protected:
  void SetUp() override {
    win::WinScript::Reset();
    ClearCsvStore();
  }
  void TearDown() override {
    ClearCsvStore();
    EXPECT_EQ(win::WinScript::OpenHandleCount(), 0u);
  }
};

const Rows kPeople = {
    {"氏名", "ふりがな", "住所", "電話", "備考"},
    {"山田太郎", "やまだたろう", "東京都千代田区1-2-3", "03-1234-5678", "「見積」書、\"至急\""},
    {"佐藤花子", "さとうはなこ", "大阪府大阪市北区\r\n梅田2-4", "06-9876-5432"},
    {"鈴木一郎", "すずきいちろう", "北海道札幌市", "011-222-3333", "カタカナ・漢字混在"},
};

TEST_F(CsvFile, OneFileInEveryEncodingGivesTheSameCells) {
  for (const char* name : {"people.sjis.csv", "people.eucjp.csv", "people.jis.csv", "people.utf8.csv"}) {
    SCOPED_TRACE(name);
    PutFile(std::string("C:\\data\\") + name, Fixture(name));
    ASSERT_EQ(LoadCsvFile((std::string("C:\\data\\") + name).c_str()), 1);
    EXPECT_EQ(ReadAllCells(), kPeople);
    EXPECT_EQ(CsvLastError(), CsvError::kNone);
  }
}

TEST_F(CsvFile, ShiftJisRichInHalfWidthKatakanaLoadsWhole) {
  PutFile("C:\\kana.csv", Fixture("kana.sjis.csv"));
  ASSERT_EQ(LoadCsvFile("C:\\kana.csv"), 1);
  EXPECT_EQ(*TheCsvStore().Text(), Fixture("kana.utf8.csv"));
  EXPECT_EQ(CsvRecordCount(), 5);
  EXPECT_EQ(CsvReadCell(0, 1), "ﾌﾘｶﾞﾅ");
}

TEST_F(CsvFile, ByteOrderMarkIsNotPartOfTheFirstTitle) {
  PutFile("C:\\bom.csv", "\xEF\xBB\xBF名前,住所\r\n山田,東京\r\n");
  ASSERT_EQ(LoadCsvFile("C:\\bom.csv"), 1);
  EXPECT_EQ(CsvReadCell(0, 0), "名前");
}

// A file's bytes and the cells it must load as.
struct LoadCase {
  const char* name;
  std::string bytes;
  Rows rows;
};

void ExpectLoads(const LoadCase& c) {
  SCOPED_TRACE(c.name);
  PutFile("C:\\case.csv", c.bytes);
  ASSERT_EQ(LoadCsvFile("C:\\case.csv"), 1) << CsvErrorMessage();
  EXPECT_EQ(ReadAllCells(), c.rows);
}

// Characters outside the Basic Multilingual Plane are four bytes of UTF-8, which read as
// Shift_JIS pairs (or EUC-JP ones) just as well.
TEST_F(CsvFile, Utf8OutsideTheBasicPlaneIsUtf8) {
  const LoadCase cases[] = {
      {"kanji of four bytes and three", "name\r\n𠮷田\r\n𩸽\r\n", {{"name"}, {"𠮷田"}, {"𩸽"}}},
      {"only one that reads as EUC-JP too", "name\r\n𩸽\r\n", {{"name"}, {"𩸽"}}},
      {"emoji that read as two Shift_JIS pairs", "name,mark\r\nA,😀\r\nB,🎉\r\n", {{"name", "mark"}, {"A", "😀"}, {"B", "🎉"}}},
      {"beside Japanese titles", "氏名\r\n😀\r\n", {{"氏名"}, {"😀"}}},
  };
  for (const LoadCase& c : cases) ExpectLoads(c);
  // A four-byte sequence that is no character (written longer than it needs) does not count.
  std::string text = "a\r\n\xF0\x80\x82\xA0\r\n";
  EXPECT_EQ(DecodeToUtf8(text), kEncodingShiftJis);
}

// UTF-8 kana and kanji often pair up as Shift_JIS characters too, and score more so: a file
// that is UTF-8 throughout is UTF-8 all the same. A byte-order mark counts for UTF-8 beside a
// stray byte, as a character of three bytes would.
TEST_F(CsvFile, Utf8ThroughoutOrAfterAMarkIsUtf8) {
  std::string many = "名前\r\n";
  Rows manyRows = {{"名前"}};
  while (many.size() < 200000) {
    many += "りんごA\r\n";
    manyRows.push_back({"りんごA"});
  }
  const LoadCase cases[] = {
      {"kana that Shift_JIS outscores", "名前\r\nりんごA\r\n", {{"名前"}, {"りんごA"}}},
      {"the same without a final line break", "名前\r\nりんごA", {{"名前"}, {"りんごA"}}},
      {"the same after a mark", "\xEF\xBB\xBF名前\r\nりんごA", {{"名前"}, {"りんごA"}}},
      {"many of them, read in pieces", many, manyRows},
      // Characters cut by the end of a piece that the file goes on after are whole.
      {"many of them without a final line break", many.substr(0, many.size() - 2), manyRows},
      {"many of them after a letter", "x" + many, [&] {
         Rows rows = manyRows;
         rows[0][0] = "x" + rows[0][0];
         return rows;
       }()},
      {"mark and a stray degree sign", "\xEF\xBB\xBF品名,温度\r\nお茶,80\xB0\r\n", {{"品名", "温度"}, {"お茶", "80\xB0"}}},
      {"mark, an accent and a stray degree sign", "\xEF\xBB\xBFname,temp\r\nJosé,25\xB0",
       {{"name", "temp"}, {"José", "25\xB0"}}},
  };
  for (const LoadCase& c : cases) ExpectLoads(c);
}

// A short Shift_JIS or EUC-JP file whose last bytes would begin a UTF-8 character, were the file
// to go on, is no UTF-8: it loads in its own encoding, with or without a final line break.
TEST_F(CsvFile, ShortFileEndingWhereAUtf8CharacterWouldBeginLoadsInItsEncoding) {
  const LoadCase cases[] = {
      {"Shift_JIS", "id,name\r\n1,\xEA\xA1\x82\xC2", {{"id", "name"}, {"1", "遙つ"}}},
      {"Shift_JIS with a line break", "id,name\r\n1,\xEA\xA1\x82\xC2\r\n", {{"id", "name"}, {"1", "遙つ"}}},
      {"Shift_JIS alone", "\xEA\xA1\x82\xC2", {{"遙つ"}}},
      {"EUC-JP", "id,name\r\n1,\xDE\xB2\xE1\xBA", {{"id", "name"}, {"1", "涓畉"}}},
      {"EUC-JP with a line break", "id,name\r\n1,\xDE\xB2\xE1\xBA\r\n", {{"id", "name"}, {"1", "涓畉"}}},
      {"EUC-JP alone", "\xDE\xB2\xE1\xBA", {{"涓畉"}}},
  };
  for (const LoadCase& c : cases) ExpectLoads(c);
}

// A UTF-8 byte-order mark is never part of the first title, whatever encoding follows it, and
// a ^Z that ends a file (an old end-of-file mark) makes no record: each fixture, so marked,
// gives its own cells.
TEST_F(CsvFile, ByteOrderMarkAndEndOfFileMarkAreNoPartOfTheRecords) {
  const std::pair<const char*, const char*> marks[] = {
      {"", ""}, {"\xEF\xBB\xBF", ""}, {"", "\x1A"}, {"\xEF\xBB\xBF", "\x1A"}};
  for (const char* name : {"people.sjis.csv", "people.eucjp.csv", "people.jis.csv", "people.utf8.csv"}) {
    for (const auto& [before, after] : marks) {
      SCOPED_TRACE(std::string(name) + (*before ? " after a byte-order mark" : "") + (*after ? " before ^Z" : ""));
      const std::string bytes = before + Fixture(name) + after;
      PutFile("C:\\marked.csv", bytes);
      ASSERT_EQ(LoadCsvFile("C:\\marked.csv"), 1) << CsvErrorMessage();
      EXPECT_EQ(ReadAllCells(), kPeople);
      std::string title;
      CsvError error = CsvError::kNone;
      ASSERT_TRUE(ReadCsvText("C:\\marked.csv", title, error));
      EXPECT_EQ(title, *TheCsvStore().Text());
      std::string whole = bytes;
      DecodeToUtf8(whole);
      EXPECT_EQ(whole, *TheCsvStore().Text());
    }
  }
  const LoadCase cases[] = {
      // The mark counts for no encoding, and decides UTF-8 for a text that is UTF-8 after it.
      {"mark before kanji outside the plane", "\xEF\xBB\xBF𠮷田\r\n", {{"𠮷田"}}},
      {"mark before ASCII", "\xEF\xBB\xBF" "a,b\r\n1,2", {{"a", "b"}, {"1", "2"}}},
      {"mark alone", "\xEF\xBB\xBF", {}},
      {"^Z after a record without a line break", "a,b\r\n1,2\x1A", {{"a", "b"}, {"1", "2"}}},
      {"^Z after a CR", "a\r\x1A", {{"a"}}},
      {"^Z alone", "\x1A", {}},
      {"only the last ^Z", "a\r\n\x1A\x1A", {{"a"}, {"\x1A"}}},
      {"^Z inside the text stays", "a\x1A,b\r\n", {{"a\x1A", "b"}}},
  };
  for (const LoadCase& c : cases) ExpectLoads(c);
}

TEST_F(CsvFile, AsciiFileIsTakenAsItStands) {
  const std::string text = "a,\"b\"\"\"\n1,\\n\n";
  PutFile("C:\\a.csv", text);
  ASSERT_EQ(LoadCsvFile("C:\\a.csv"), 1);
  EXPECT_EQ(*TheCsvStore().Text(), text);
}

// An empty file is an empty text; a last record without a line break, its last character a
// pair, is whole.
TEST_F(CsvFile, EmptyFileAndLastRecordWithoutLineBreak) {
  PutFile("C:\\empty.csv", "");
  ASSERT_EQ(LoadCsvFile("C:\\empty.csv"), 1);
  EXPECT_EQ(*TheCsvStore().Text(), "");
  EXPECT_EQ(CsvRecordCount(), 0);

  PutFile("C:\\open.csv", "\x94\xD4,b\r\n1,\x82\xA0");
  ASSERT_EQ(LoadCsvFile("C:\\open.csv"), 1);
  EXPECT_EQ(ReadAllCells(), (Rows{{"番", "b"}, {"1", "あ"}}));
}

TEST_F(CsvFile, RefusedFilesEmptyTheStoreAMissingOneKeepsIt) {
  PutFile("C:\\good.csv", Fixture("people.utf8.csv"));
  PutFile("C:\\picture.csv", Fixture("binary.bin"));
  PutFile("C:\\tie.csv", "a,\xE0\xA1\r\n");
  ASSERT_EQ(LoadCsvFile("C:\\good.csv"), 1);

  EXPECT_EQ(LoadCsvFile("C:\\missing.csv"), 0);
  EXPECT_EQ(CsvLastError(), CsvError::kCannotOpen);
  EXPECT_EQ(CsvRecordCount(), 4);

  EXPECT_EQ(LoadCsvFile("C:\\picture.csv"), 0);
  EXPECT_EQ(CsvLastError(), CsvError::kNotText);
  EXPECT_FALSE(CsvErrorMessage().empty());
  EXPECT_EQ(CsvRecordCount(), 0);
  EXPECT_FALSE(TheCsvStore().HasText());

  ASSERT_EQ(LoadCsvFile("C:\\good.csv"), 1);
  EXPECT_EQ(LoadCsvFile("C:\\tie.csv"), 0);
  EXPECT_EQ(CsvRecordCount(), 0);
}

// Such a file used to load cut at its first NUL, and saving it back destroyed the rest.
TEST_F(CsvFile, FilesWithNulBytesOrUtf16AreNotText) {
  const std::string cases[] = {
      std::string("a,b\r\n1,2\0tail,3\r\n", 17),
      std::string("\xFF\xFE" "a\0,\0b\0\r\0\n\0", 12),  // UTF-16LE with its mark
      std::string("\xFE\xFF" "0\x42\x30\x44", 6),         // UTF-16BE Japanese, no NUL
      std::string("a\0,\0b\0\r\0\n\0", 10),              // UTF-16LE without a mark
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(::testing::PrintToString(bytes));
    PutFile("C:\\wide.csv", bytes);
    EXPECT_EQ(LoadCsvFile("C:\\wide.csv"), 0);
    EXPECT_EQ(CsvLastError(), CsvError::kNotText);
    EXPECT_FALSE(TheCsvStore().HasText());
    EXPECT_FALSE(WriteCsvFile("C:\\wide.csv"));
    EXPECT_EQ(ReadHostFile(win::WinScript::HostPath("C:\\wide.csv")), bytes);
  }
}

TEST_F(CsvFile, OverlongRecordRefusesTheFileWithItsNumber) {
  std::string text = "title\r\nshort\r\n" + std::string(kCsvRecordLimit + 1, 'x') + "\r\nafter\r\n";
  PutFile("C:\\long.csv", text);
  EXPECT_EQ(LoadCsvFile("C:\\long.csv"), 0);
  EXPECT_EQ(CsvLastError(), CsvError::kRecordTooLong);
  EXPECT_NE(CsvErrorMessage().find("レコード2"), std::string::npos) << CsvErrorMessage();
  EXPECT_EQ(CsvRecordCount(), 0);
}

// Every cell of every record of a store, as the plug-ins read them.
Rows StoreCells(const CsvStore& store) {
  Rows rows;
  for (std::size_t r = 0; r < store.RecordCount(); ++r) {
    rows.emplace_back();
    for (std::size_t c = 0;; ++c) {
      auto cell = store.ReadCell(r, c);
      if (!cell) break;
      rows.back().push_back(*cell);
    }
  }
  return rows;
}

// Files are read and converted a piece at a time: a file of many pieces, with characters,
// quoted line breaks and lead bytes before low bytes at every place, loads exactly as its
// whole text converts, and its records and cells are those of that text.
TEST_F(CsvFile, FileOfManyPiecesLoadsAsItsWholeTextConverts) {
  std::mt19937 random(7);
  const std::string sjisPieces[] = {"\x82\xA0", "\x88\x9F", "\xB1", "\xDE", ",", "\r\n", "\"", "\"\"", "\\n",
                                    "\x82,", "\x81?", "\x82\r\n", "abc", "\x1F", "\xEA\xA4", "\x81\x40"};
  std::uniform_int_distribution<std::size_t> pick(0, std::size(sjisPieces) - 1);
  std::string sjis = "\x94\xD4\x8D\x86,\x8E\x81\x96\xBC\r\n";
  while (sjis.size() < 700000) {
    // Quotes are kept in pairs per line so that records stay short.
    std::string line;
    for (int i = 0; i < 40; ++i) line += sjisPieces[pick(random)];
    if (std::count(line.begin(), line.end(), '"') % 2 != 0) line += '"';
    sjis += line + "\r\n";
  }
  // And a record as long as may be with no byte below 0x40, where no piece may end.
  sjis += std::string(kCsvRecordLimit / 3, '\xB1');
  sjis += "\r\nend\r\n";

  std::string utf8 = "\xEF\xBB\xBF\xE5\x90\x8D,b\r\n";
  while (utf8.size() < 600000) utf8 += "\xE5\xB1\xB1\xE7\x94\xB0,\"a\r\nb\",\xC3\xA9\r\n";

  // EUC-JP with pairs, half-width katakana and three-byte sequences, and JIS switching
  // between its modes, so that sequences and escapes fall across the pieces' ends.
  const std::string eucPieces[] = {"\xA4\xA2", "\xB0\xA1", "\x8E\xB1", "\x8F\xB0\xA1", ",", "\r\n", "ab", "\"\""};
  const std::string jisPieces[] = {"\x1B$B\x30\x21\x24\x22\x1B(B", "\x1B(I\x31\x32\x1B(B", "\x1B$@\x30\x21\x1B(J",
                                   ",", "\r\n", "ab", "\"\""};
  std::string euc = "\xBB\xE1\xCC\xBE,b\r\n", jis = "\x1B$B\x3B\x61\x4C\x3E\x1B(B,b\r\n";
  std::uniform_int_distribution<std::size_t> pickEuc(0, std::size(eucPieces) - 1), pickJis(0, std::size(jisPieces) - 1);
  while (euc.size() < 300000) euc += eucPieces[pickEuc(random)];
  while (jis.size() < 300000) jis += jisPieces[pickJis(random)];
  euc += "\r\n\xA4";  // a first byte alone at the very end ends the text
  jis += "\r\n\x1B$B\x30";

  const std::pair<const std::string*, int> files[] = {
      {&sjis, kEncodingShiftJis}, {&utf8, kEncodingUtf8}, {&euc, kEncodingEucJp}, {&jis, kEncodingIso2022Jp}};
  for (const auto& [bytes, expectedCode] : files) {
    SCOPED_TRACE(expectedCode);
    std::string whole = *bytes;
    const int code = DecodeToUtf8(whole);
    ASSERT_EQ(code, expectedCode);
    CsvStore expected;
    ASSERT_TRUE(expected.Assign(whole));

    PutFile("C:\\big.csv", *bytes);
    ASSERT_EQ(LoadCsvFile("C:\\big.csv"), 1) << CsvErrorMessage();
    ASSERT_EQ(*TheCsvStore().Text(), whole);
    EXPECT_EQ(StoreCells(TheCsvStore()), StoreCells(expected));

    std::string title;
    CsvError error = CsvError::kNone;
    ASSERT_TRUE(ReadCsvText("C:\\big.csv", title, error));
    EXPECT_EQ(title, whole);
  }
}

// A file is converted as it is read on the encoding its first bytes lean to, and converted
// again in a second pass where the whole file turns out otherwise. Wherever the two meet,
// the load gives what the whole text gives: the same text, or the same refusal.
TEST_F(CsvFile, GuessedEncodingAndSecondPassGiveTheWholeTextsResult) {
  auto repeat = [](const std::string& piece, std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) text += piece;
    return text;
  };
  const std::string ascii = repeat("12,ab,\"c\r\nd\"\r\n", 150000);
  const std::string sjis = repeat("\x8E\x52\x93\x63,\xB1\xDE,\x82\xA0\r\n", 200000);
  const std::string utf8 = repeat("\xE5\xB1\xB1\xE7\x94\xB0,\xC3\xA9\r\n", 200000);
  const std::string euc = repeat("\xBB\xB3\xC5\xC4,\x8E\xB1\r\n", 200000);
  const std::string jis = repeat("\x1B$B\x3B\x33\x45\x44\x1B(B,\x1B(I\x31\x1B(B\r\n", 200000);
  const std::string overlong = "x\r\n" + std::string(kCsvRecordLimit + 1, 'y') + "\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    CsvError error;
  };
  const Case cases[] = {
      {"ShiftJisFromTheFirstPiece", sjis, CsvError::kNone},
      {"ShiftJisAfterAsciiPieces", ascii + sjis, CsvError::kNone},
      {"Utf8AfterAsciiPieces", ascii + utf8, CsvError::kNone},
      {"AsciiAllThrough", ascii + ascii, CsvError::kNone},
      // Leaning one way for many pieces, the other way in the whole file.
      {"ShiftJisLeadUtf8Whole", repeat("\x82\xA0,\r\n", 100000) + repeat("\xC3\xA9\xC3\xA9\r\n", 400000), CsvError::kNone},
      {"Utf8LeadShiftJisWhole", utf8.substr(0, 100000) + sjis + sjis, CsvError::kNone},
      {"EucFromTheFirstPiece", euc, CsvError::kNone},
      {"EucAfterAsciiPieces", ascii + euc, CsvError::kNone},
      {"JisFromTheFirstPiece", jis, CsvError::kNone},
      {"EucLeadShiftJisWhole", euc.substr(0, 100000) + sjis + sjis + sjis, CsvError::kNone},
      {"OverlongRecordInEuc", euc + overlong + euc, CsvError::kRecordTooLong},
      {"JisEscapeAfterAsciiPieces", ascii + "\x1B$B\x30\x21\x1B(B,z\r\n", CsvError::kNone},
      {"JisEscapeAfterShiftJis", sjis + "\x1B$B\x30\x21\x1B(B\r\n", CsvError::kNone},
      {"TieRefused", ascii + "\xE0\xA1", CsvError::kNotText},
      {"NulAfterTheVerdict", sjis + sjis + std::string("\0,z\r\n", 5) + sjis, CsvError::kNotText},
      {"ControlByteAfterTheVerdict", sjis + sjis + "\x03" + sjis, CsvError::kNotText},
      {"OverlongRecordInShiftJis", sjis + overlong + sjis, CsvError::kRecordTooLong},
      // Half-width katakana that triple as Shift_JIS stay short as UTF-8, which wins later.
      {"TooLongOnlyAsTheGuess",
       repeat("\x82\xA0\r\n", 80000) + std::string(11000, '\xB1') + "\r\n" + repeat("\xC3\xA9\xC3\xA9\r\n", 300000),
       CsvError::kNone},
      {"OverlongAsciiThenShiftJis", overlong + sjis, CsvError::kRecordTooLong},
      {"OverlongAsciiThenEuc", overlong + euc, CsvError::kRecordTooLong},
      {"OverlongAsciiThenNul", overlong + std::string("\0", 1), CsvError::kNotText},
      {"OverlongAsciiThenTie", overlong + "\xE0\xA1", CsvError::kNotText},
      // A byte-order mark before each encoding, taken on the guess or in the second pass.
      {"MarkThenShiftJis", "\xEF\xBB\xBF" + sjis, CsvError::kNone},
      {"MarkThenShiftJisAfterAsciiPieces", "\xEF\xBB\xBF" + ascii + sjis, CsvError::kNone},
      {"MarkThenEuc", "\xEF\xBB\xBF" + euc, CsvError::kNone},
      {"MarkThenEucAfterAsciiPieces", "\xEF\xBB\xBF" + ascii + euc, CsvError::kNone},
      {"MarkThenJis", "\xEF\xBB\xBF" + jis, CsvError::kNone},
      {"MarkThenUtf8AfterAsciiPieces", "\xEF\xBB\xBF" + ascii + utf8, CsvError::kNone},
      {"EndOfFileMarkAfterShiftJis", sjis + "\x1A", CsvError::kNone},
      {"EndOfFileMarkAfterEuc", euc + "\x1A", CsvError::kNone},
      {"EndOfFileMarkAfterUtf8", utf8 + "\x1A", CsvError::kNone},
  };
  // A store that held a text before, so that its memory is used again.
  PutFile("C:\\before.csv", sjis);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(LoadCsvFile("C:\\before.csv"), 1);
    PutFile("C:\\guess.csv", c.bytes);
    std::string whole = c.bytes;
    const int code = DecodeToUtf8(whole);
    // The text alone, without its records, is not bound to their length.
    std::string read = "kept";
    CsvError error = CsvError::kNone;
    const bool ok = ReadCsvText("C:\\guess.csv", read, error);
    const bool textRefused = c.error != CsvError::kNone && c.error != CsvError::kRecordTooLong;
    EXPECT_EQ(ok, !textRefused);
    EXPECT_EQ(error, textRefused ? c.error : CsvError::kNone);
    EXPECT_TRUE(read == (textRefused ? "kept" : whole));
    if (!textRefused) {
      EXPECT_GT(code, kEncodingNonText);
    }

    CsvStore expected;
    EXPECT_EQ(LoadCsvFile("C:\\guess.csv"), c.error == CsvError::kNone ? 1 : 0);
    EXPECT_EQ(CsvLastError(), c.error);
    if (c.error == CsvError::kNone) {
      ASSERT_TRUE(expected.Assign(whole));
      EXPECT_TRUE(*TheCsvStore().Text() == whole);
      EXPECT_EQ(StoreCells(TheCsvStore()), StoreCells(expected));
    } else {
      EXPECT_FALSE(TheCsvStore().HasText());
    }
    if (c.error == CsvError::kRecordTooLong) {
      ASSERT_FALSE(expected.Assign(whole));
      EXPECT_EQ(TheCsvStore().ErrorRecord(), expected.ErrorRecord());
    }
  }
}

// A record found too long while the file is still being read refuses it with the record's
// number; so does a file with no line break at all, read no further than needed.
TEST_F(CsvFile, OverlongRecordFoundWhileReading) {
  std::string text;
  for (int i = 0; i < 30000; ++i) text += "\x82\xA0,row\r\n";
  text += "\r\n\"" + std::string(kCsvRecordLimit, 'x') + "\"\r\nafter\r\n";
  PutFile("C:\\long.csv", text);
  EXPECT_EQ(LoadCsvFile("C:\\long.csv"), 0);
  EXPECT_EQ(CsvLastError(), CsvError::kRecordTooLong);
  EXPECT_EQ(TheCsvStore().ErrorRecord(), 30000u);

  std::string pairs;
  for (int i = 0; i < 1500000; ++i) pairs += "\x82\xA0";
  for (const std::string& line : {std::string(3000000, 'y'), pairs}) {
    PutFile("C:\\line.csv", line);
    EXPECT_EQ(LoadCsvFile("C:\\line.csv"), 0);
    EXPECT_EQ(CsvLastError(), CsvError::kRecordTooLong);
    EXPECT_EQ(TheCsvStore().ErrorRecord(), 0u);
  }
}

// Loading again takes the memory of the text held before; the texts never mix.
TEST_F(CsvFile, LoadingAgainGivesEachFileItsOwnText) {
  std::string large, small = "a,b\r\n1,2\r\n";
  while (large.size() < 400000) large += "\x8E\x52\x93\x63,\xB1\r\n";
  std::string largeUtf8 = large;
  DecodeToUtf8(largeUtf8);
  PutFile("C:\\large.csv", large);
  PutFile("C:\\large2.csv", large.substr(0, 300000));
  PutFile("C:\\small.csv", small);
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(LoadCsvFile("C:\\large.csv"), 1);
    EXPECT_EQ(*TheCsvStore().Text(), largeUtf8);
    ASSERT_EQ(LoadCsvFile("C:\\large2.csv"), 1);
    EXPECT_EQ(CsvRecordCount(), 300000 / 8);
    EXPECT_EQ(CsvReadCell(CsvRecordCount() - 2, 1), "\xEF\xBD\xB1");
    ASSERT_EQ(LoadCsvFile("C:\\small.csv"), 1);
    EXPECT_EQ(*TheCsvStore().Text(), small);
  }
}

// A read that fails on the way is a file that cannot be read, and leaves nothing half read.
TEST_F(CsvFile, ReadErrorPartWayLoadsNothing) {
  std::string text;
  while (text.size() < 700000) text += "\x82\xA0,1\r\n";
  PutFile("C:\\flaky.csv", text);
  PutFile("C:\\small.csv", "a,b\r\n1,2\r\n");
  for (unsigned nth : {1u, 3u, 6u}) {
    ASSERT_EQ(LoadCsvFile("C:\\small.csv"), 1);
    win::WinScript::FailFiles("*flaky.csv", ERROR_READ_FAULT, nth, win::kFileRead);
    EXPECT_EQ(LoadCsvFile("C:\\flaky.csv"), 0) << nth;
    EXPECT_EQ(CsvLastError(), CsvError::kCannotOpen);
    // The text held before, or none once its memory was taken for the new one.
    EXPECT_TRUE(!TheCsvStore().HasText() || *TheCsvStore().Text() == "a,b\r\n1,2\r\n") << nth;
    win::WinScript::ClearFailures();
    std::string title = "kept";
    CsvError error = CsvError::kNone;
    win::WinScript::FailFiles("*flaky.csv", ERROR_READ_FAULT, nth, win::kFileRead);
    EXPECT_FALSE(ReadCsvText("C:\\flaky.csv", title, error));
    EXPECT_EQ(error, CsvError::kCannotOpen);
    EXPECT_EQ(title, "kept");
    win::WinScript::ClearFailures();
  }
}

TEST_F(CsvFile, EditSaveAndLoadAgain) {
  PutFile("C:\\in\\people.csv", Fixture("people.sjis.csv"));
  ASSERT_EQ(LoadCsvFile("C:\\in\\people.csv"), 1);
  const std::string original = *TheCsvStore().Text();

  Rows expected = kPeople;
  struct Edit {
    int row, column;
    std::string value;
  } edits[] = {
      {1, 2, "C:\\dir\\"},
      {1, 4, "\"引用\", 改行\r\nと\\nの文字"},
      {3, 0, "\"\""},
      {3, 3, "a,b\nc"},
  };
  for (const Edit& e : edits) {
    ASSERT_TRUE(CsvWriteCell(e.row, e.column, e.value));
    expected[e.row][e.column] = e.value;
  }
  ASSERT_TRUE(WriteCsvFile("C:\\out.csv"));
  const std::string saved = ReadHostFile(win::WinScript::HostPath("C:\\out.csv"));
  EXPECT_EQ(saved, *TheCsvStore().Text());
  EXPECT_NE(saved.compare(0, 3, "\xEF\xBB\xBF"), 0);

  ClearCsvStore();
  ASSERT_EQ(LoadCsvFile("C:\\out.csv"), 1);
  EXPECT_EQ(ReadAllCells(), expected);
  std::vector<std::string> before = RawRecords(original), after = RawRecords(saved);
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after[2], before[2]);
}

TEST_F(CsvFile, SavingReplacesTheFileWhole) {
  PutFile("C:\\out.csv", std::string(1000, 'z'));
  ASSERT_TRUE(TheCsvStore().Assign("a\r\n1\r\n"));
  ASSERT_TRUE(WriteCsvFile("C:\\out.csv"));
  EXPECT_EQ(ReadHostFile(win::WinScript::HostPath("C:\\out.csv")), "a\r\n1\r\n");
}

TEST_F(CsvFile, FailedSaveKeepsTheOldFile) {
  const std::string old = "old\r\nkept\r\n";
  PutFile("C:\\out.csv", old);
  ASSERT_TRUE(TheCsvStore().Assign("a\r\n1\r\n"));
  const std::vector<std::string> before = FolderNames(win::WinScript::HostPath("C:\\"));

  // The write breaks off half way, or the finished file cannot take the old one's place.
  win::WinScript::FailFiles(kNewFiles, ERROR_DISK_FULL, 0, win::kFileWrite);
  EXPECT_FALSE(WriteCsvFile("C:\\out.csv"));
  EXPECT_EQ(CsvLastError(), CsvError::kCannotWrite);
  EXPECT_EQ(ReadHostFile(win::WinScript::HostPath("C:\\out.csv")), old);
  EXPECT_EQ(FolderNames(win::WinScript::HostPath("C:\\")), before);

  win::WinScript::ClearFailures();
  win::WinScript::SetReadOnly("C:\\out.csv", true);
  EXPECT_FALSE(WriteCsvFile("C:\\out.csv"));
  EXPECT_EQ(ReadHostFile(win::WinScript::HostPath("C:\\out.csv")), old);
  EXPECT_EQ(FolderNames(win::WinScript::HostPath("C:\\")), before);

  // The new file is flushed (the second write call) before it takes the old one's place.
  win::WinScript::SetReadOnly("C:\\out.csv", false);
  win::WinScript::FailFiles(kNewFiles, ERROR_WRITE_FAULT, 2, win::kFileWrite);
  EXPECT_FALSE(WriteCsvFile("C:\\out.csv"));
  EXPECT_EQ(ReadHostFile(win::WinScript::HostPath("C:\\out.csv")), old);
  EXPECT_EQ(FolderNames(win::WinScript::HostPath("C:\\")), before);
}

TEST_F(CsvFile, NothingIsWrittenWithoutTextOrFile) {
  EXPECT_FALSE(WriteCsvFile("C:\\none.csv"));
  EXPECT_FALSE(std::filesystem::exists(win::WinScript::HostPath("C:\\none.csv")));

  ASSERT_TRUE(TheCsvStore().Assign("a\r\n"));
  win::WinScript::FailFiles(kNewFiles, ERROR_ACCESS_DENIED, 0, win::kFileCreate);
  EXPECT_FALSE(WriteCsvFile("C:\\locked.csv"));
  EXPECT_EQ(CsvLastError(), CsvError::kCannotCreate);
  EXPECT_TRUE(TheCsvStore().HasText());
}

}  // namespace
}  // namespace datamerge
