/*
 * Checks the code-page conversions, the active code page, lead-byte tests and ordinal comparison
 * that the win layer provides. Each test starts from WinScript::Reset, which leaves 932 as the
 * active code page, so a switch made in one test does not carry into the next. ToWide and ToBytes
 * wrap the usual pair of calls: a size query with no buffer, then the fill. Tests that check
 * return counts, error codes or untouched buffers call the functions directly.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "win/testing/WinScript.h"

namespace {

class CodePageTest : public ::testing::Test {
 protected:
  // Cp949HangulAndAcpSwitch relies on this reset to find 932 active, and its switch to 949 lasts
  // only for that test.
  void SetUp() override { win::WinScript::Reset(); }
};

// The first call, with no buffer and size 0, returns how many UTF-16 units are needed, and the
// second fills exactly that many. The byte count is passed explicitly, so no terminator is
// counted. A result of 0, whether from empty or refused input, gives an empty string with no other
// sign of failure.
std::u16string ToWide(UINT cp, const std::string& bytes, DWORD flags = 0) {
  int n = MultiByteToWideChar(cp, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::u16string out(static_cast<std::size_t>(n), u'\0');
  if (n > 0) MultiByteToWideChar(cp, flags, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
  return out;
}

// Same two-call pattern in the other direction, using the code page's own default character. When
// usedDefault is given, each call that runs sets it.
std::string ToBytes(UINT cp, const std::u16string& text, BOOL* usedDefault = nullptr) {
  int n = WideCharToMultiByte(cp, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, usedDefault);
  std::string out(static_cast<std::size_t>(n), '\0');
  if (n > 0) WideCharToMultiByte(cp, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, usedDefault);
  return out;
}

// The mapping of the Windows code page, not of plain Shift-JIS: backslash and tilde stay ASCII,
// the wave dash and minus take their full-width forms, and the NEC rows are there.
TEST_F(CodePageTest, Cp932PinsTheWindowsMapping) {
  // Each case pairs a byte sequence with the single UTF-16 unit it must decode to, and is checked
  // in both directions.
  struct Case {
    std::string bytes;
    char16_t unit;
  } cases[] = {
      {"\x5C", u'\\'},
      {"\x7E", u'~'},
      {"\x81\x60", 0xFF5E},
      {"\x81\x7C", 0xFF0D},
      {"\x87\x40", 0x2460},
      {"\x83\x5C", 0x30BD},  // a trail byte equal to a backslash
      {"\x88\x9F", 0x4E9C},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToWide(932, c.bytes), std::u16string(1, c.unit)) << std::hex << int(static_cast<unsigned char>(c.bytes[0]));
    EXPECT_EQ(ToBytes(932, std::u16string(1, c.unit)), c.bytes);
  }
  // The single bytes 0xA1 to 0xDF must decode onto consecutive half-width units and encode back to
  // the same byte. For example, 0xB1 gives 0xFF61 + 0x10 = 0xFF71. ASSERT stops at the first
  // failing byte rather than reporting the whole range.
  for (int b = 0xA1; b <= 0xDF; ++b) {
    std::string one(1, static_cast<char>(b));
    ASSERT_EQ(ToWide(932, one), std::u16string(1, static_cast<char16_t>(0xFF61 + b - 0xA1))) << b;
    ASSERT_EQ(ToBytes(932, ToWide(932, one)), one);
  }
}

TEST_F(CodePageTest, Cp949HangulAndAcpSwitch) {
  const std::string ga = "\xB0\xA1";  // 가
  EXPECT_EQ(ToWide(949, ga), u"\uAC00");
  EXPECT_EQ(ToBytes(949, u"\uAC00"), ga);
  EXPECT_EQ(GetACP(), 932u);
  // Under 932, 0x81 starts a double-byte character, while 0xA1 is a complete single-byte one.
  EXPECT_TRUE(IsDBCSLeadByte(0x81));
  EXPECT_FALSE(IsDBCSLeadByte(0xA1));
  // After the switch, both CP_ACP conversions and IsDBCSLeadByte follow 949, so 0xB0 now counts as
  // a lead byte.
  win::WinScript::SetCodePage(949);
  EXPECT_EQ(GetACP(), 949u);
  EXPECT_EQ(ToWide(CP_ACP, ga), u"\uAC00");
  EXPECT_TRUE(IsDBCSLeadByte(0xB0));
}

TEST_F(CodePageTest, SizeQueriesTerminatorAndTooSmallBuffers) {
  const char* text = "A\x82\xA0";  // Aあ
  // A length of -1 includes the terminator: A, the two-byte character and the terminator give 3
  // units. An explicit length of 3 stops before the terminator and gives 2.
  EXPECT_EQ(MultiByteToWideChar(932, 0, text, -1, nullptr, 0), 3);  // the terminator counts
  EXPECT_EQ(MultiByteToWideChar(932, 0, text, 3, nullptr, 0), 2);

  WCHAR small[2] = {u'x', u'y'};
  SetLastError(0);
  // Two units are one too few because the terminator counts, so the call fails with 0 and writes
  // nothing.
  EXPECT_EQ(MultiByteToWideChar(932, 0, text, -1, small, 2), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(small[0], u'x');  // nothing written
  EXPECT_EQ(small[1], u'y');

  WCHAR fits[3];
  ASSERT_EQ(MultiByteToWideChar(932, 0, text, -1, fits, 3), 3);
  EXPECT_EQ(std::u16string(fits), u"A\u3042");

  const WCHAR wide[] = u"A\u3042";
  // UTF-8 needs 1 byte for A, 3 for U+3042 and 1 for the terminator, 5 in all, so a 4-byte buffer
  // fails the same way.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr), 5);
  char out[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, wide, -1, out, 4, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(out[0], 'x');
}

TEST_F(CodePageTest, BadArgumentsAreRefused) {
  // Every case is refused although the buffer has room: a null source with a nonzero length, a
  // length of 0, a negative length other than -1, and code page 1252.
  WCHAR buffer[4];
  struct Case {
    UINT cp;
    const char* source;
    int bytes;
  } cases[] = {{932, nullptr, 1}, {932, "a", 0}, {932, "a", -2}, {1252, "a", 1}};
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(c.cp, 0, c.source, c.bytes, buffer, 4), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  BOOL used = FALSE;
  // For CP_UTF8 the used-default pointer must be null, so passing one refuses the call.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, nullptr, 0, nullptr, &used), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// Lenient decoding puts U+FFFD in place of each bad part, as counted by the expected strings. With
// MB_ERR_INVALID_CHARS, the same input fails with ERROR_NO_UNICODE_TRANSLATION.
TEST_F(CodePageTest, InvalidBytesBecomeReplacementOrFail) {
  struct Case {
    UINT cp;
    std::string bytes;
    std::u16string lenient;
  } cases[] = {
      {932, "a\x81", u"a\uFFFD"},              // lead byte cut off by the end
      {932, "\x81\x20z", u"\uFFFD z"},         // a blank is no trail byte
      {932, "\xA0", u"\uFFFD"},                // undefined single byte
      {CP_UTF8, "\xC3", u"\uFFFD"},            // truncated sequence
      {CP_UTF8, "\xC0\xAF", u"\uFFFD\uFFFD"},  // overlong
      {CP_UTF8, "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
      {CP_UTF8, "\xE3\x81z", u"\uFFFDz"},      // one replacement for the valid prefix
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToWide(c.cp, c.bytes), c.lenient) << c.bytes;
    WCHAR out[8];
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(c.cp, MB_ERR_INVALID_CHARS, c.bytes.data(), static_cast<int>(c.bytes.size()), out, 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
  }
  EXPECT_EQ(ToWide(CP_UTF8, "\xF0\x9F\x98\x80"), u"\U0001F600");
}

TEST_F(CodePageTest, UnmappableCharactersUseTheDefault) {
  BOOL used = FALSE;
  EXPECT_EQ(ToBytes(932, u"a\u00E9b", &used), "a?b");
  EXPECT_TRUE(used);
  EXPECT_EQ(ToBytes(932, u"\U0001F600", &used), "?");  // a pair is one character
  EXPECT_TRUE(used);
  // A character that maps resets used to FALSE, so each call clears the flag as well as setting
  // it.
  EXPECT_EQ(ToBytes(932, u"\u3042", &used), "\x82\xA0");
  EXPECT_FALSE(used);
  char out[8];
  // A two-byte default character is written whole, so one character returns 2 bytes.
  ASSERT_EQ(WideCharToMultiByte(932, 0, u"\u00E9", 1, out, 8, "\x81\x45", &used), 2);
  EXPECT_EQ(std::string(out, 2), "\x81\x45");
  // Without WC_ERR_INVALID_CHARS, a lone surrogate becomes the UTF-8 form of U+FFFD.
  EXPECT_EQ(ToBytes(CP_UTF8, std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

// Buffers from exactly the result's size up to far more than any text needs: the result is the
// same, the return counts what was written, and a strict failure writes nothing.
TEST_F(CodePageTest, BufferSizesGiveTheSameResult) {
  // Six bytes, 1 + 2 + 1 + 2, decode to four units. Every size from exactly 4 to 64 must give
  // those units and leave the rest as '#'.
  const std::string sjis = "a\x82\xA0\xB1\x88\x9F";  // a, hiragana a, half-width a, a kanji
  const std::u16string wide = u"a\u3042\uFF71\u4E9C";
  for (int size : {4, 5, 6, 12, 64}) {
    std::u16string out(static_cast<std::size_t>(size), u'#');
    ASSERT_EQ(MultiByteToWideChar(932, 0, sjis.data(), 6, out.data(), size), 4) << size;
    EXPECT_EQ(out.substr(0, 4), wide) << size;
    EXPECT_EQ(out.substr(4), std::u16string(static_cast<std::size_t>(size - 4), u'#')) << size;
  }
  struct Case {
    UINT cp;
    std::string bytes;
  } cases[] = {{932, sjis}, {CP_UTF8, "a\xE3\x81\x82\xF0\x9F\x98\x80"}};
  for (const Case& c : cases) {
    const std::u16string text = ToWide(c.cp, c.bytes);
    // Both inputs round-trip, so the input length is the exact encoded size: 6 for CP932, and 1 +
    // 3 + 4 = 8 for UTF-8. The UTF-8 text is four units, since its last character is a surrogate
    // pair, which makes 3 * text.size() equal 12.
    const int exact = static_cast<int>(c.bytes.size());
    for (int size : {exact, exact + 1, 3 * static_cast<int>(text.size()), 64}) {
      std::string out(static_cast<std::size_t>(size), '#');
      ASSERT_EQ(WideCharToMultiByte(c.cp, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                                    nullptr, nullptr),
                exact)
          << size;
      EXPECT_EQ(out.substr(0, static_cast<std::size_t>(exact)), c.bytes) << size;
      EXPECT_EQ(out.substr(static_cast<std::size_t>(exact)), std::string(static_cast<std::size_t>(size - exact), '#'));
    }
  }
  std::u16string untouched(16, u'#');
  // Strict failure writes nothing, not even the valid "ab" prefix.
  EXPECT_EQ(MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, "ab\xA0", 3, untouched.data(), 16), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
  EXPECT_EQ(untouched, std::u16string(16, u'#'));
  std::string bytes(16, '#');
  const char16_t lone[] = {u'a', 0xD800};
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone, 2, bytes.data(), 16, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
  EXPECT_EQ(bytes, std::string(16, '#'));
}

// Every character of the JIS X 0208 rows of the Windows code page survives a round trip.
TEST_F(CodePageTest, Cp932DoubleByteRoundTrip) {
  int characters = 0;
  for (int lead = 0x81; lead <= 0xEF; ++lead) {
    // 0xA0 to 0xDF are single-byte values, not lead bytes. Together with the next two skips, this
    // leaves leads 0x81–0x84, 0x88–0x9F and 0xE0–0xEA.
    if (lead > 0x9F && lead < 0xE0) continue;
    if (lead >= 0x85 && lead <= 0x87) continue;  // NEC rows: duplicates map elsewhere
    if (lead >= 0xEB) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      std::string bytes = {static_cast<char>(lead), static_cast<char>(trail)};
      WCHAR unit[2];
      // Undefined pairs fail the strict conversion and are skipped rather than counted.
      if (MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), 2, unit, 2) != 1) continue;
      ++characters;
      ASSERT_EQ(ToBytes(932, std::u16string(1, unit[0])), bytes) << std::hex << lead << " " << trail;
    }
  }
  // The lower bound keeps the skip above from letting through a table that decodes only a few
  // pairs.
  EXPECT_GE(characters, 6879);
}

// Names compare as the file system compares them: letters upper-cased, full-width, Latin-1,
// Greek and Cyrillic ones too, and nothing else folded; the same names the sandbox finds.
TEST_F(CodePageTest, OrdinalComparisonIgnoresCaseAsNamesDo) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    BOOL ignoreCase;
    int result;
  } cases[] = {
      {u"data", u"DATA", TRUE, CSTR_EQUAL},
      {u"data", u"DATA", FALSE, CSTR_GREATER_THAN},
      {u"ｄａｔａ", u"ＤＡＴＡ", TRUE, CSTR_EQUAL},
      {u"αβ", u"ΑΒ", TRUE, CSTR_EQUAL},
      {u"дом", u"ДОМ", TRUE, CSTR_EQUAL},
      {u"é", u"É", TRUE, CSTR_EQUAL},
      {u"ｄａｔａ", u"DATA", TRUE, CSTR_GREATER_THAN},  // a full-width letter is no ASCII one
      {u"똂", u"똠", TRUE, CSTR_LESS_THAN},
      {u"ab", u"abc", TRUE, CSTR_LESS_THAN},
      {u"", u"", TRUE, CSTR_EQUAL},
  };
  for (const Case& c : cases) {
    // The literals are char16_t, and the casts only change the pointer type.
    const auto* a = reinterpret_cast<LPCWSTR>(c.a);
    const auto* b = reinterpret_cast<LPCWSTR>(c.b);
    EXPECT_EQ(CompareStringOrdinal(a, -1, b, -1, c.ignoreCase), c.result);
  }
  const char16_t text[] = u"abX";
  // Explicit lengths of 2 compare "ab" with "AB" and never reach the X.
  EXPECT_EQ(CompareStringOrdinal(reinterpret_cast<LPCWSTR>(text), 2, reinterpret_cast<LPCWSTR>(u"AB"), 2, TRUE),
            CSTR_EQUAL);
  // A null string is refused with 0, which is none of the CSTR_ values.
  EXPECT_EQ(CompareStringOrdinal(nullptr, 0, reinterpret_cast<LPCWSTR>(u"a"), 1, TRUE), 0);
}

}  // namespace
