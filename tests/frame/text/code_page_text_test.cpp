#include "frame/text/CodePageText.h"
#include "frame/text/UnicodeText.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "win/testing/WinScript.h"

namespace {

TEST(CodePageTextTest, LeadBytes) {
  for (int b = 0; b < 256; ++b) {
    bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    EXPECT_EQ(IsShiftJisLeadByte(static_cast<unsigned char>(b)), lead ? 1 : 0) << b;
  }
}

TEST(CodePageTextTest, ConversionsBothWays) {
  struct Case {
    const char* sjis;
    const char* utf8;
  } cases[] = {
      {"A\x8A\xBF", "A\xE6\xBC\xA2"},       // A漢
      {"\x5C~", "\\~"},                      // ASCII stays ASCII
      {"\x83\x5C", "\xE3\x82\xBD"},          // ソ
      {"\xB1", "\xEF\xBD\xB1"},              // half-width katakana
      {"\x81\x60", "\xEF\xBD\x9E"},          // the Windows form of the wave dash
      {"", ""},
  };
  for (const Case& c : cases) {
    char out[32];
    EXPECT_EQ(ShiftJisToUtf8(c.sjis, out, sizeof out), static_cast<int>(std::strlen(c.utf8)));
    EXPECT_STREQ(out, c.utf8);
    EXPECT_EQ(Utf8ToShiftJis(c.utf8, out, sizeof out), static_cast<int>(std::strlen(c.sjis)));
    EXPECT_STREQ(out, c.sjis);
  }
  char out[8];
  Utf8ToShiftJis("\xC3\xA9", out, sizeof out);  // é has no Shift-JIS form
  EXPECT_STREQ(out, "?");
  KoreanToUtf8("\xB0\xA1", out, sizeof out);
  EXPECT_STREQ(out, "\xEA\xB0\x80");  // 가
}

// A result that does not fit leaves the destination empty, and nothing is written past it.
TEST(CodePageTextTest, ResultThatDoesNotFitIsEmpty) {
  std::string sjis;
  for (int i = 0; i < 100; ++i) sjis += "\x82\xA0";  // 200 bytes of あ, 300 in UTF-8
  char field[256];
  std::fill(std::begin(field), std::end(field), 'x');
  EXPECT_EQ(ShiftJisToUtf8(sjis.c_str(), field, 255), 0);
  EXPECT_STREQ(field, "");
  EXPECT_EQ(field[255], 'x');

  char exact[4];
  EXPECT_EQ(ShiftJisToUtf8("\x82\xA0", exact, 4), 3);  // three bytes and the terminator
  EXPECT_EQ(ShiftJisToUtf8("\x82\xA0", exact, 3), 0);
  EXPECT_STREQ(exact, "");
}

// Every JIS X 0208 character of the Windows code page goes to UTF-8 and back unchanged.
TEST(CodePageTextTest, JisX0208RoundTrip) {
  int count = 0;
  for (int lead = 0x81; lead <= 0xEA; ++lead) {
    if ((lead >= 0x85 && lead <= 0x87) || (lead >= 0xA0 && lead <= 0xDF)) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      const char sjis[3] = {static_cast<char>(lead), static_cast<char>(trail), 0};
      WCHAR unit[2];
      if (MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, sjis, 2, unit, 2) != 1) continue;
      char utf8[8], back[8];
      ASSERT_GT(ShiftJisToUtf8(sjis, utf8, sizeof utf8), 0);
      ASSERT_EQ(Utf8ToShiftJis(utf8, back, sizeof back), 2);
      ASSERT_STREQ(back, sjis) << std::hex << lead << trail;
      ++count;
    }
  }
  EXPECT_EQ(count, 6879);
}

}  // namespace
