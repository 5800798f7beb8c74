// The encoding test and the EUC-JP and JIS converters.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "datamerge/common/TextEncoding.h"

namespace datamerge {
namespace {

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(FOLIX_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct DetectCase {
  const char* name;
  std::string text;
  int code;
};
void PrintTo(const DetectCase& c, std::ostream* os) { *os << c.name; }

class DetectTable : public ::testing::TestWithParam<DetectCase> {};

TEST_P(DetectTable, GivesCode) { EXPECT_EQ(DetectTextEncoding(GetParam().text), GetParam().code); }

// The test steps over runs of ASCII many bytes at a time: runs of every length before and
// after the text leave the verdict as it was.
TEST_P(DetectTable, AsciiRunsAroundItChangeNothing) {
  for (std::size_t before = 0; before <= 17; ++before) {
    for (std::size_t after = 0; after <= 17; ++after) {
      const std::string text = std::string(before, ',') + GetParam().text + std::string(after, ',');
      EXPECT_EQ(DetectTextEncoding(text), GetParam().code) << before << " " << after;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DetectTable,
    ::testing::Values(
        DetectCase{"Empty", "", kEncodingAscii},
        DetectCase{"Ascii", "a,b\r\n1,2\r\n", kEncodingAscii},
        DetectCase{"ControlByte", "a,b\x03\n", kEncodingNonText},
        DetectCase{"Delete", "a\x7F", kEncodingNonText},
        DetectCase{"Utf16WithByteOrderMark", std::string("\xFF\xFE" "a\0", 4), kEncodingNonText},
        // Without a mark a UTF-16 text ends at its first NUL: here after "a".
        DetectCase{"Utf16WithoutMarkIsCutAtNul", std::string("a\0,\0b\0", 6), kEncodingAscii},
        DetectCase{"JisTwoByte", "\x1B$B$\"\x1B(B", kEncodingIso2022Jp},
        DetectCase{"JisOld", "x\x1B$@$\"", kEncodingIso2022Jp},
        DetectCase{"JisKana", "\x1B(I1", kEncodingIso2022Jp},
        DetectCase{"Jis0212", "a\x1B$(Db", kEncodingIso2022Jp},
        DetectCase{"Jis1990", "\x1B&@\x1B$B$\"", kEncodingIso2022Jp},
        DetectCase{"EscapeCutShort", "ab\x1B$", kEncodingUndecided},
        DetectCase{"EucHiragana", "\xA4\xA2\xA4\xA4\xA4\xA6", kEncodingEucJp},
        DetectCase{"EucHalfWidthKana", "\xA4\xA2\x8E\xB1,", kEncodingEucJp},
        DetectCase{"EucSupplementary", "\x8F\xB0\xA1\x8F\xB0\xA2", kEncodingEucJp},
        DetectCase{"ShiftJisHiragana", "\x82\xA0\x82\xA2\x82\xA4", kEncodingShiftJis},
        DetectCase{"Utf8", "\xE3\x81\x82\xE3\x81\x84,\xC3\xA9", kEncodingUtf8},
        DetectCase{"Utf8WithByteOrderMark", "\xEF\xBB\xBF" "a,b", kEncodingUtf8},
        DetectCase{"Utf8WithOneStrayByte", "氏名,住所\r\n山田太郎,東京都千代田区\xE9\r\n", kEncodingUtf8},
        // Shift_JIS and EUC-JP both read E0 A1 as one character: equal highest scores.
        DetectCase{"ShiftJisAndEucTie", "\xE0\xA1", kEncodingUndecided},
        DetectCase{"BytesAfterNulDoNotCount", std::string("ab\0\xFF", 4), kEncodingAscii}),
    [](const ::testing::TestParamInfo<DetectCase>& info) { return std::string(info.param.name); });

TEST(DetectTextEncoding, OneFileInFourEncodings) {
  EXPECT_EQ(DetectTextEncoding(Fixture("people.sjis.csv")), kEncodingShiftJis);
  EXPECT_EQ(DetectTextEncoding(Fixture("people.eucjp.csv")), kEncodingEucJp);
  EXPECT_EQ(DetectTextEncoding(Fixture("people.jis.csv")), kEncodingIso2022Jp);
  EXPECT_EQ(DetectTextEncoding(Fixture("people.utf8.csv")), kEncodingUtf8);
  EXPECT_EQ(DetectTextEncoding(Fixture("binary.bin")), kEncodingNonText);
}

TEST(DetectTextEncoding, ShiftJisRichInHalfWidthKatakanaIsShiftJis) {
  // Its katakana bytes pair up as EUC-JP characters and its voicing marks follow letters
  // like UTF-8 continuation bytes; both readings outscore its Shift_JIS pairs.
  EXPECT_EQ(DetectTextEncoding(Fixture("kana.sjis.csv")), kEncodingShiftJis);
}

TEST(JisToShiftJis, KnownCharacters) {
  struct {
    uint16_t jis, sjis;
  } table[] = {
      {0x2121, 0x8140},  // ideographic space, first row and cell
      {0x2422, 0x82A0},  // あ
      {0x2560, 0x8380},  // ヰ: an odd row skips 0x7F
      {0x2621, 0x839F},  // Α: an even row
      {0x3021, 0x889F},  // 亜
      {0x5F21, 0xE040},  // 漾: past 0x9F the lead jumps to 0xE0
      {0x7426, 0xEAA4},  // 熙, last row
  };
  for (auto& row : table) EXPECT_EQ(JisToShiftJis(row.jis), row.sjis) << std::hex << row.jis;
  EXPECT_EQ(MakeWord16(0x1234, 0x5678), 0x3478);
  EXPECT_EQ(HighByte(0x82A0), 0x82u);
  EXPECT_EQ(LowByte(0x82A0), 0xA0u);
}

TEST(Converters, EucAndJisFixturesGiveTheShiftJisFixture) {
  const std::string sjis = Fixture("people.sjis.csv");
  EXPECT_EQ(EucJpToShiftJis(Fixture("people.eucjp.csv")), sjis);
  EXPECT_EQ(Iso2022JpToShiftJis(Fixture("people.jis.csv")), sjis);
}

struct ConvertCase {
  const char* name;
  std::string source;
  std::string sjis;
};
void PrintTo(const ConvertCase& c, std::ostream* os) { *os << c.name; }

class EucTable : public ::testing::TestWithParam<ConvertCase> {};
TEST_P(EucTable, GivesShiftJis) { EXPECT_EQ(EucJpToShiftJis(GetParam().source), GetParam().sjis); }

INSTANTIATE_TEST_SUITE_P(
    Texts, EucTable,
    ::testing::Values(
        ConvertCase{"HalfWidthKana", "\x8E\xB1,\x8E\xDF", "\xB1,\xDF"},
        ConvertCase{"OddLeadHighTrail", "\xA1\xE0", "\x81\x80"},
        ConvertCase{"OddLeadFromDE", "\xDF\xA1", "\xE0\x40"},
        ConvertCase{"EvenLeadFromE0", "\xE0\xA1", "\xE0\x9F"},
        // A supplementary character has no Shift_JIS form; its third byte must not take the
        // comma after it.
        ConvertCase{"SupplementaryKeepsTheComma", "\x8F\xB0\xA1,x\n", "?,x\n"},
        ConvertCase{"CutFirstByteEndsTheText", "ab\xA4", "ab"},
        ConvertCase{"CutSupplementaryEndsTheText", "a\x8F\xB0", "a"},
        ConvertCase{"StopsAtNul", std::string("\xA4\xA2\0\xA4\xA4", 5), "\x82\xA0"}),
    [](const ::testing::TestParamInfo<ConvertCase>& info) { return std::string(info.param.name); });

class JisTable : public ::testing::TestWithParam<ConvertCase> {};
TEST_P(JisTable, GivesShiftJis) { EXPECT_EQ(Iso2022JpToShiftJis(GetParam().source), GetParam().sjis); }

INSTANTIATE_TEST_SUITE_P(
    Texts, JisTable,
    ::testing::Values(
        ConvertCase{"TwoByteAndBack", "a\x1B$B$\"$$\x1B(Bb", "a\x82\xA0\x82\xA2" "b"},
        ConvertCase{"LineBreakInTwoByteModeIsCopied", "\x1B$B$\"\r\n$$", "\x82\xA0\r\n\x82\xA2"},
        ConvertCase{"OldJisSwitchesToo", "\x1B$@$\"\x1B(J,", "\x82\xA0,"},
        ConvertCase{"KanaMode", "\x1B(I18\x1B(Bx", "\xB1\xB8x"},
        ConvertCase{"OtherEscapesAreCopied", "\x1B$(Dx", "\x1B$(Dx"},
        ConvertCase{"CutPairEndsTheText", "\x1B$B$\"$", "\x82\xA0"}),
    [](const ::testing::TestParamInfo<ConvertCase>& info) { return std::string(info.param.name); });

TEST(DecodeToUtf8, EveryEncodingGivesTheSameUtf8) {
  const std::string utf8 = Fixture("people.utf8.csv");
  for (const char* name : {"people.sjis.csv", "people.eucjp.csv", "people.jis.csv", "people.utf8.csv"}) {
    std::string text = Fixture(name);
    DecodeToUtf8(text);
    EXPECT_EQ(text, utf8) << name;
  }
}

TEST(DecodeToUtf8, HalfWidthKatakanaThatTriplesIsKeptWhole) {
  // Every half-width katakana byte becomes three UTF-8 bytes: a target of twice the size
  // would not hold the text.
  std::string text = Fixture("kana.sjis.csv");
  EXPECT_EQ(DecodeToUtf8(text), kEncodingShiftJis);
  EXPECT_EQ(text, Fixture("kana.utf8.csv"));
  std::string allKana(300, '\xB1');
  allKana += "\x88\x9F";  // 亜 decides the encoding
  EXPECT_EQ(DecodeToUtf8(allKana), kEncodingShiftJis);
  EXPECT_EQ(allKana.size(), 300u * 3 + 3);
}

TEST(DecodeToUtf8, ByteOrderMarkIsDropped) {
  std::string text = "\xEF\xBB\xBF\xE5\x90\x8D,b\r\n";
  EXPECT_EQ(DecodeToUtf8(text), kEncodingUtf8);
  EXPECT_EQ(text, "\xE5\x90\x8D,b\r\n");
}

// An undefined EUC-JP pair can come out of the Shift_JIS step as a lead byte and a NUL: the
// text ends there, the lead byte alone becoming U+FFFD.
TEST(Converters, ShiftJisStepEndsAtANul) {
  std::string target = "old";
  ASSERT_TRUE(EucJpToUtf8("a\xA1\x61" "b", target));
  EXPECT_EQ(target, "a\xEF\xBF\xBD");
}

TEST(DecodeToUtf8, RefusedTextIsLeftAlone) {
  std::string text = "\xE0\xA1";
  EXPECT_EQ(DecodeToUtf8(text), kEncodingUndecided);
  EXPECT_EQ(text, "\xE0\xA1");
}

}  // namespace
}  // namespace datamerge
