#include "frame/text/CodePageText.h"
#include "frame/text/UnicodeText.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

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

// The whole text through the platform converter in one go, as a reference.
std::string ConvertWhole(UINT from, UINT to, const std::string& text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  std::vector<WCHAR> wide(text.size());
  const int units = MultiByteToWideChar(from, 0, text.data(), length, wide.data(), length);
  std::string out(static_cast<std::size_t>(units) * 3, '\0');
  const int bytes = WideCharToMultiByte(to, 0, wide.data(), units, out.data(), static_cast<int>(out.size()),
                                        nullptr, nullptr);
  out.resize(static_cast<std::size_t>(bytes));
  return out;
}

// Random texts of a few hundred kilobytes, so that conversion runs over many pieces: double-byte
// characters, broken pairs, lone lead bytes before commas and line breaks, and stretches with no
// byte below 0x40 at all. `low` is the share (of 1000) of bytes below 0x40.
std::string RandomBytes(std::mt19937& random, std::size_t size, int low) {
  std::string text;
  std::uniform_int_distribution<int> share(0, 999), lowByte(1, 0x3F), highByte(0x40, 0xFF);
  while (text.size() < size) {
    text += static_cast<char>(share(random) < low ? lowByte(random) : highByte(random));
  }
  return text;
}

// A lead byte with a trail below 0x40 is never a pair in either double-byte page: the
// converters cut texts into pieces just before such bytes.
TEST(CodePageTextTest, NoPairHasATrailBelow0x40) {
  for (UINT page : {932u, 949u}) {
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
      if (!IsDBCSLeadByteEx(page, static_cast<BYTE>(lead))) continue;
      for (int trail = 0; trail < 0x40; ++trail) {
        const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        WCHAR unit[2];
        EXPECT_EQ(MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, pair, 2, unit, 2), 0)
            << page << " " << std::hex << lead << " " << trail;
      }
    }
  }
}

// Long texts give exactly what one whole conversion gives, however the pieces fall.
TEST(CodePageTextTest, LongTextsConvertAsAWhole) {
  std::mt19937 random(7);
  for (int low : {300, 20, 1, 0}) {
    const std::string text = RandomBytes(random, 300 * 1024, low);
    std::vector<char> out(text.size() * 3 + 1);
    const int size = static_cast<int>(out.size());

    const std::string utf8 = ConvertWhole(932, CP_UTF8, text);
    ASSERT_EQ(ShiftJisToUtf8(text.c_str(), out.data(), size), static_cast<int>(utf8.size())) << low;
    EXPECT_TRUE(out.data() == utf8) << low;
    std::string appended = "x";
    ASSERT_TRUE(AppendShiftJisAsUtf8(text.data(), text.size(), appended));
    EXPECT_TRUE(appended == "x" + utf8) << low;

    const std::string korean = ConvertWhole(949, CP_UTF8, text);
    ASSERT_EQ(KoreanToUtf8(text.c_str(), out.data(), size), static_cast<int>(korean.size())) << low;
    EXPECT_TRUE(out.data() == korean) << low;

    // UTF-8 with broken sequences and characters outside the basic plane.
    const std::string sjis = ConvertWhole(CP_UTF8, 932, utf8 + "\xF0\x9F\x98\x80\xE3\x81" + text);
    ASSERT_EQ(Utf8ToShiftJis((utf8 + "\xF0\x9F\x98\x80\xE3\x81" + text).c_str(), out.data(), size),
              static_cast<int>(sjis.size()))
        << low;
    EXPECT_TRUE(out.data() == sjis) << low;
  }
}

// A long result that overflows only in a late piece still leaves the destination empty, and the
// byte after the destination is untouched; one byte more and it fits.
TEST(CodePageTextTest, LongResultThatDoesNotFitIsEmpty) {
  std::string sjis;
  for (int i = 0; i < 100000; ++i) sjis += "\x82\xA0,";  // あ, 400000 bytes in UTF-8
  std::vector<char> out(400002, 'x');
  EXPECT_EQ(ShiftJisToUtf8(sjis.c_str(), out.data(), 400000), 0);
  EXPECT_STREQ(out.data(), "");
  EXPECT_EQ(out[400000], 'x');
  EXPECT_EQ(ShiftJisToUtf8(sjis.c_str(), out.data(), 400001), 400000);
  EXPECT_EQ(std::strlen(out.data()), 400000u);
}

// Every byte, and every lead with every byte after it, converts straight to UTF-8 exactly as
// through UTF-16, alone, before ASCII and at the end of the text.
TEST(CodePageTextTest, AppendMatchesTheConverterForEveryPair) {
  for (int c = 0; c < 256; ++c) {
    for (int d = 0; d < 256; ++d) {
      for (const std::string& text : {std::string{static_cast<char>(c), static_cast<char>(d)},
                                      std::string{static_cast<char>(c), static_cast<char>(d), 'A', 'b', ','}}) {
        std::string appended;
        ASSERT_TRUE(AppendShiftJisAsUtf8(text.data(), text.size(), appended));
        ASSERT_EQ(appended, ConvertWhole(932, CP_UTF8, text)) << c << " " << d;
      }
    }
    const std::string one{static_cast<char>(c)};
    std::string appended;
    ASSERT_TRUE(AppendShiftJisAsUtf8(one.data(), 1, appended));
    ASSERT_EQ(appended, ConvertWhole(932, CP_UTF8, one)) << c;
  }
}

// The converter works in blocks of 16 KiB, cut just after a byte below 0x40, and writes
// straight into the target when its room holds a block. A pair or a katakana near a block's end,
// in text with such bytes or without any, converts as the whole does, whatever the room.
TEST(CodePageTextTest, AppendAcrossBlockEnds) {
  const std::size_t kBlock = 16 * 1024;
  for (const char fill : {',', 'a', '\xB1'}) {
    for (std::size_t at = kBlock - 3; at <= kBlock + 2; ++at) {
      for (const std::string& mark : {std::string("\x82\xA0"), std::string("\xDE"), std::string("\x81")}) {
        std::string text(2 * kBlock + 5, fill);
        text.replace(at, mark.size(), mark);
        const std::string whole = ConvertWhole(932, CP_UTF8, text);
        for (std::size_t room : {std::size_t{0}, text.size(), 3 * text.size() + 64}) {
          std::string appended = "x";
          appended.reserve(room);
          ASSERT_TRUE(AppendShiftJisAsUtf8(text.data(), text.size(), appended));
          ASSERT_TRUE(appended == "x" + whole) << static_cast<int>(fill) << " " << at << " " << room;
        }
      }
    }
  }
}

// NUL bytes are text like any other when a length is given.
TEST(CodePageTextTest, AppendConvertsNulBytes) {
  std::string target;
  ASSERT_TRUE(AppendShiftJisAsUtf8("\x82\xA0\0\xB1", 4, target));
  EXPECT_EQ(target, std::string("\xE3\x81\x82\0\xEF\xBD\xB1", 7));
  EXPECT_TRUE(AppendShiftJisAsUtf8(nullptr, 0, target));
  EXPECT_EQ(target.size(), 7u);
}

}  // namespace
