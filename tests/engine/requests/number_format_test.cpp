/*
 * Checks the number helpers: decimal and hex parsing, Roman numerals, kanji numbers in charset 0
 * (Shift-JIS) and charset 1 (UTF-8), and 16.16 fixed-point arithmetic. InCharset lets each kanji
 * expectation be written once in UTF-8 and converted for charset 0.
 */
#include "engine/requests/NumberFormat.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "frame/text/CodePageText.h"

namespace {

// Kanji texts are written here in UTF-8; the Shift-JIS expectation is their conversion.
std::string InCharset(const std::string& utf8, int charset) {
  // Any nonzero charset takes the UTF-8 text unchanged. The converted text must fit the 512-byte
  // buffer.
  if (charset != 0) return utf8;
  char out[512];
  Utf8ToShiftJis(utf8.c_str(), out, sizeof out);
  return out;
}

TEST(ParseTest, IntegersWrapIn32Bits) {
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {
      {"42", 42},       {"  -17x", -17},   {"+8", 8},         {"\t5", 0},  // only blanks are skipped
      {"", 0},          {"abc", 0},        {"- 3", 0},
      {"2147483647", 2147483647},          {"2147483648", INT32_MIN},
      {"4294967295", -1},                  {"99999999999", 1215752191},  // modulo 2^32
  };
  // The overflow cases wrap: 2147483648 becomes INT32_MIN, and 99999999999 − 23·2^32 = 1215752191.
  for (const Case& c : cases) EXPECT_EQ(ParseInt(c.text), c.value) << c.text;
}

TEST(ParseTest, HexValuesSignExtendByDigitCount) {
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {
      {"FF", -1},         {"0FF", 255},         {"#1A2B3C", 1715004},   {"7f", 127},
      {"8000", -32768},   {"x8-0g0z0", -32768}, {"FFFFFFFF1", -1},      {"", 0},
      {"F", 15},          {"12345678", 0x12345678},
  };
  // Two or four digits with the top bit set come out negative ("FF" is −1, "8000" is −32768),
  // while "F" and "0FF" stay positive. Bytes that are not hex digits are skipped, so "x8-0g0z0"
  // reads as 8000.
  for (const Case& c : cases) EXPECT_EQ(ParseHexValue(c.text), c.value) << c.text;
}

TEST(RomanTest, ValuesAndRange) {
  struct Case {
    int value;
    const char* text;
  } cases[] = {{1994, "MCMXCIV"}, {3888, "MMMDCCCLXXXVIII"}, {4, "IV"}, {9, "IX"},
               {40, "XL"},        {9999, "MMMMMMMMMCMXCIX"}, {10000, ""}, {0, ""}, {-5, ""}};
  for (const Case& c : cases) {
    char out[32];
    // The return value is the length written. Values outside 1 to 9999 write an empty string, and
    // 9999 uses nine Ms.
    EXPECT_EQ(ToRoman(c.value, out, sizeof out), static_cast<int>(std::strlen(c.text)));
    EXPECT_STREQ(out, c.text);
  }
  char small[4];
  // A 4-byte buffer holds three characters and the terminator, so 3888 is cut to "MMM".
  EXPECT_EQ(ToRoman(3888, small, sizeof small), 3);
  EXPECT_STREQ(small, "MMM");
}

TEST(KanjiNumberTest, GroupedAndUngroupedInBothCharsets) {
  struct Case {
    double value;
    int decimals, grouped;
    std::string sjisText, utf8Text;
  } cases[] = {
      {10, 0, 1, "十", "十"},
      {105, 0, 1, "百五", "百五"},
      {1001, 0, 1, "千一", "千一"},
      {12345, 0, 1, "一万二千三百四十五", "一万二千三百四十五"},
      {110000, 0, 1, "十一万", "十一万"},
      {100000000, 0, 1, "一億", "一億"},
      {20, 0, 1, "二十", "二十"},
      {0, 0, 1, "零", "零"},
      {0.5, 1, 1, "零・五", "零・五"},
      {2020, 0, 0, "二〇二〇", "二○二○"},
      {12.05, 2, 1, "十二・〇五", "十二・○五"},
  };
  for (const Case& c : cases) {
    for (int charset : {0, 1}) {
      char out[256];
      const std::string& expected = charset == 0 ? c.sjisText : c.utf8Text;
      // Each case runs in both charsets against the expectation for that charset.
      FormatKanjiNumber(c.value, c.decimals, c.grouped, out, sizeof out, charset);
      EXPECT_EQ(out, InCharset(expected, charset)) << c.value << " charset " << charset;
    }
  }
}

// The zero digit is 〇 in Shift-JIS but ○ in UTF-8.
TEST(KanjiNumberTest, ZeroDigitDiffersByCharset) {
  char sjis[16], utf8[16];
  // strcpy returns its destination, so the digit is copied and formatted in place in one call.
  FormatKanjiDigits(std::strcpy(sjis, "0"), sizeof sjis, 0);
  FormatKanjiDigits(std::strcpy(utf8, "0"), sizeof utf8, 1);
  EXPECT_STREQ(sjis, "\x81\x5A");      // 〇
  EXPECT_STREQ(utf8, "\xE2\x97\x8B");  // ○
}

// Out-of-range inputs stay inside the tables and the destination.
TEST(KanjiNumberTest, HugeNegativeAndOddValuesStayInBounds) {
  char out[256];
  std::fill(std::begin(out), std::end(out), 'z');
  // Only bounds are checked here: the output fits the 256-byte buffer and contains 正.
  FormatKanjiNumber(1e60, 0, 1, out, sizeof out, 1);  // more digits than group units
  EXPECT_LE(std::strlen(out), 255u);
  EXPECT_NE(std::string(out).find("正"), std::string::npos);

  FormatKanjiNumber(-12, 0, 1, out, sizeof out, 1);
  EXPECT_STREQ(out, "-十二");
  FormatKanjiNumber(std::numeric_limits<double>::infinity(), 0, 1, out, sizeof out, 0);
  EXPECT_STREQ(out, "inf");

  char small[8];
  std::fill(std::begin(small), std::end(small), 'z');
  // In UTF-8 each kanji is 3 bytes, so "一万" takes 6 of the 8 bytes with the terminator, and the
  // next character would need 3 more.
  FormatKanjiNumber(12345, 0, 1, small, 8, 1);
  EXPECT_STREQ(small, "一万");  // whole characters only
}

TEST(KanjiDigitsTest, InPlaceWithinCapacity) {
  char text[32] = "3.14";
  // Each of the four output characters is 3 bytes in UTF-8, giving 12.
  EXPECT_EQ(FormatKanjiDigits(text, sizeof text, 1), 12);
  EXPECT_STREQ(text, "三・一四");
  char sjis[32] = "10";
  FormatKanjiDigits(sjis, sizeof sjis, 0);
  EXPECT_EQ(std::string(sjis), InCharset("一〇", 0));
  char other[32] = "1a";
  FormatKanjiDigits(other, sizeof other, 1);
  EXPECT_STREQ(other, "一a");  // bytes that are no digit are kept

  // At most the first 84 bytes are used; the result never passes the buffer.
  std::string many(100, '7');
  std::vector<char> big(many.begin(), many.end());
  big.resize(300, 0);
  // Only 84 of the 100 digits are converted: 84 × 3 = 252 bytes.
  EXPECT_EQ(FormatKanjiDigits(big.data(), big.size(), 1), 252);
  char tight[8] = "123456";
  // Two kanji take 6 bytes and the terminator a seventh; a third kanji would overrun the 8 bytes.
  EXPECT_EQ(FormatKanjiDigits(tight, sizeof tight, 1), 6);
  EXPECT_STREQ(tight, "一二");
}

TEST(FixedTest, ConversionsAndOverflow) {
  // 65536 stands for 1.0, so 98304 is 1.5. RealToFixed saturates past ±32768 and gives 0 for NaN,
  // while FixedAdd wraps.
  EXPECT_FLOAT_EQ(FixedToReal(98304), 1.5f);
  EXPECT_FLOAT_EQ(FixedToReal(-65536), -1.0f);
  EXPECT_EQ(RealToFixed(-1.5f), -98304);
  EXPECT_EQ(RealToFixed(1.99999f), 131071);  // truncated toward zero
  EXPECT_EQ(RealToFixed(-0.00001f), 0);
  EXPECT_EQ(RealToFixed(40000.0f), INT32_MAX);
  EXPECT_EQ(RealToFixed(-40000.0f), INT32_MIN);
  EXPECT_EQ(RealToFixed(std::nanf("")), 0);
  EXPECT_EQ(FixedAdd(65536, 32768), 98304);
  EXPECT_EQ(FixedAdd(INT32_MAX, 1), INT32_MIN);
  EXPECT_TRUE(std::signbit(FloatAbs(-0.0f)));  // -0.0 stays -0.0 in both
  EXPECT_TRUE(std::signbit(DoubleAbs(-0.0)));
  EXPECT_FLOAT_EQ(FloatAbs(-2.5f), 2.5f);
  EXPECT_DOUBLE_EQ(DoubleAbs(-3.0), 3.0);
}

}  // namespace
