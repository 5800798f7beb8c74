/*
 * Checks the UTF-8 and UTF-16 converters: the lead-byte trail count, decoding to UTF-16 with
 * sequences that are too long or out of range replaced, the capacity rule that reserves one unit
 * for the terminator, and encoding back to UTF-8, where a broken surrogate ends the text. ToUtf16
 * wraps Utf8ToUtf16 in a pre-filled buffer, so each call also shows where the output stops.
 */
#include "frame/text/UnicodeText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Fills the 64-unit buffer with 0x7777 so any unit the converter touches shows up. A zero must
// follow the n converted units, and the unit at index capacity must still hold the marker. Only
// the n units before the terminator are returned.
std::u16string ToUtf16(const char* source, int capacity, int* written = nullptr) {
  char16_t buffer[64];
  for (auto& u : buffer) u = 0x7777;
  int n = Utf8ToUtf16(source, buffer, capacity);
  if (written) *written = n;
  EXPECT_EQ(buffer[n], 0) << "terminated";
  if (capacity < 64) {
    EXPECT_EQ(buffer[capacity], 0x7777) << "nothing past the capacity";
  }
  return std::u16string(buffer, static_cast<size_t>(n));
}

TEST(Utf8TrailCountTest, ByLeadByte) {
  struct Case {
    unsigned char byte;
    int count;
  } cases[] = {{0x00, 0}, {0x7F, 0}, {0x80, 0}, {0xBF, 0}, {0xC0, 1}, {0xDF, 1}, {0xE0, 2},
               {0xEF, 2}, {0xF0, 3}, {0xF7, 3}, {0xF8, 4}, {0xFB, 4}, {0xFC, 5}, {0xFF, 5}};
  // Continuation bytes 0x80 to 0xBF count zero trail bytes, the same as ASCII. Lead bytes 0xF8 to
  // 0xFF still report four or five.
  for (const Case& c : cases) EXPECT_EQ(Utf8TrailCount(c.byte), c.count) << int(c.byte);
}

TEST(Utf8ToUtf16Test, Conversions) {
  struct Case {
    const char* source;
    std::u16string expected;
  } cases[] = {
      {"A\xE6\xBC\xA2", u"A\u6F22"},                 // A漢
      {"\xF0\x9F\x98\x80", u"\U0001F600"},           // surrogate pair D83D DE00
      {"\xF8\x88\x80\x80\x80z", u"\uFFFDz"},         // five-byte sequence
      {"\xFC\x84\x80\x80\x80\x80z", u"\uFFFDz"},     // six-byte sequence
      {"\xF7\xBF\xBF\xBFz", u"\uFFFDz"},             // above U+10FFFF
      {"ab\xE3\x81", u"ab"},                         // cut short by the end
      {"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(ToUtf16(c.source, 64), c.expected) << c.source;
  // Compares against the raw units, so the surrogate pair is checked by value and not through the
  // u-literal's own encoding.
  EXPECT_EQ(ToUtf16("\xF0\x9F\x98\x80", 64), (std::u16string{0xD83D, 0xDE00}));
}

TEST(Utf8ToUtf16Test, CapacityCountsTheTerminatorAndStopsBeforeWhatDoesNotFit) {
  int n = -1;
  EXPECT_EQ(ToUtf16("\xF0\x9F\x98\x80", 2, &n), u"");  // the pair and its terminator need 3
  EXPECT_EQ(n, 0);
  EXPECT_EQ(ToUtf16("\xF0\x9F\x98\x80", 3, &n), u"\U0001F600");
  // Capacity 4 leaves room for three units plus the terminator, so "abcdef" yields "abc".
  EXPECT_EQ(ToUtf16("abcdef", 4, &n), u"abc");
  // With capacity 3, two units remain after "a" and one of them is needed for the terminator. The
  // two-unit pair does not fit, so conversion stops there and the "z" is never reached, even
  // though it alone would fit.
  EXPECT_EQ(ToUtf16("a\xF0\x9F\x98\x80z", 3, &n), u"a");
  char16_t none[1] = {0x7777};
  // A null source still writes the terminator when there is room for one unit.
  EXPECT_EQ(Utf8ToUtf16(nullptr, none, 1), 0);
  EXPECT_EQ(none[0], 0);
  // Capacity zero returns zero.
  EXPECT_EQ(Utf8ToUtf16("a", none, 0), 0);
}

TEST(Utf16ToUtf8Test, ConversionsAndBrokenSurrogates) {
  struct Case {
    std::u16string source;
    std::string expected;
  } cases[] = {
      {u"A\u00E9\u6F22", "A\xC3\xA9\xE6\xBC\xA2"},
      {u"\U0001F600!", "\xF0\x9F\x98\x80!"},
      {std::u16string{u'a', 0xD83D, u'b'}, "a"},    // high surrogate without its low one
      {std::u16string{u'a', 0xD83D}, "a"},
      {std::u16string{u'a', 0xDE00, u'b'}, "a"},    // lone low surrogate
  };
  for (const Case& c : cases) {
    char out[32];
    // Thirty-two bytes is ample for every case, so these cases test only decoding. A broken
    // surrogate stops output at that point, and the returned count excludes the terminator.
    int n = Utf16ToUtf8(c.source.c_str(), out, sizeof out);
    EXPECT_EQ(std::string(out), c.expected);
    EXPECT_EQ(n, static_cast<int>(c.expected.size()));
  }
}

// The destination size is honoured: a character that would not fit ends the text.
TEST(Utf16ToUtf8Test, NeverWritesPastTheDestination) {
  char out[8];
  std::fill(std::begin(out), std::end(out), 'x');
  // With size 7, two three-byte characters take 6 bytes and the terminator takes the seventh. The
  // third character does not fit and ends the text, and out[7] keeps its 'x'.
  EXPECT_EQ(Utf16ToUtf8(u"\u6F22\u6F22\u6F22", out, 7), 6);
  EXPECT_STREQ(out, "\xE6\xBC\xA2\xE6\xBC\xA2");
  EXPECT_EQ(out[7], 'x');
  // Size 3 cannot hold three bytes plus a terminator, so only the terminator is written.
  EXPECT_EQ(Utf16ToUtf8(u"\u6F22", out, 3), 0);
  EXPECT_STREQ(out, "");
  // The source may also be given as plain uint16_t units.
  const uint16_t units[] = {0x41, 0};
  EXPECT_EQ(Utf16ToUtf8(units, out, 8), 1);
}

}  // namespace
