/*
 * Checks how the charset helpers split byte strings into characters for charsets 0, 1, 2 and any
 * other value, and how text moves between a text range and byte strings. The range tests put four
 * functions into a suite, point sATETextRange at it and point gRange at the fixture's FakeRange,
 * so the functions read and record that range. TearDown clears both pointers after each test.
 */
#include "engine/requests/Charset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/Suites.h"

namespace {

TEST(CharsetTest, CharacterLengthsFollowTheCharset) {
  struct Case {
    int charset;
    const char* text;
    std::vector<int> lengths;
  } cases[] = {
      {0, "\x8A\xBF" "A", {2, 1}},                // 漢A in Shift-JIS
      {1, "\xE6\xBC\xA2" "A", {3, 1}},            // 漢A in UTF-8
      {2, "\xF0\x9F\x98\x80\xC3\xA9", {4, 2}},
      {0, "\xB1\xDF\xE0\x40", {1, 1, 2}},          // half-width katakana are single bytes
      {5, "\x8A\xBF\xE6", {1, 1, 1}},             // other charsets: every byte alone
      {1, "a\xE6\xBC", {1, 2}},                   // a sequence cut by the end stops there
      {0, "\x81", {1}},
  };
  for (const Case& c : cases) {
    std::vector<int> lengths;
    // The loop steps by the returned length, so each recorded length starts where the previous
    // character ended: for charset 1, "a\xE6\xBC" gives 1 and then 2, which reaches the
    // terminator.
    for (const char* p = c.text; *p; p += CharacterLength(p, c.charset)) {
      lengths.push_back(CharacterLength(p, c.charset));
    }
    EXPECT_EQ(lengths, c.lengths) << "charset " << c.charset << " " << c.text;
  }
  // The trail byte count depends on the charset: the same 0xFC lead byte gives 1 under charset 0,
  // 5 under charset 1 and 0 under charset 3.
  EXPECT_EQ(TrailByteCount(0x81, 0), 1);
  EXPECT_EQ(TrailByteCount(0xA0, 0), 0);
  EXPECT_EQ(TrailByteCount(0xFC, 1), 5);
  EXPECT_EQ(TrailByteCount(0xFC, 0), 1);
  EXPECT_EQ(TrailByteCount(0xFC, 3), 0);
  EXPECT_EQ(CharacterLength("", 1), 0);
}

// A stand-in range: one story text, the calls it got, and whether it was released.
struct FakeRange {
  std::u16string text;
  std::u16string inserted;
  int released = 0;
  int32_t lastMax = 0;
};
FakeRange* gRange = nullptr;

int32_t FakeRelease(TextRangeRef) {
  ++gRange->released;
  return 0;
}
int32_t FakeGetContents(TextRangeRef, TextUnit* text, int32_t max, int32_t* length) {
  gRange->lastMax = max;
  // Copies at most max units but reports the whole text's length in *length, not the number
  // copied.
  size_t n = std::min<size_t>(gRange->text.size(), static_cast<size_t>(max));
  for (size_t i = 0; i < n; ++i) text[i] = gRange->text[i];
  *length = static_cast<int32_t>(gRange->text.size());
  return 0;
}
int32_t FakeGetContentsPlatform(TextRangeRef, char* text, int32_t max, int32_t* length) {
  gRange->lastMax = max;
  std::string bytes = "\x8A\xBF\x8E\x9A" "abc";  // 漢字abc
  // Keeps one byte of max for the terminator and always writes it; *length is still the full 7
  // bytes.
  size_t n = std::min<size_t>(bytes.size(), static_cast<size_t>(max - 1));
  bytes.copy(text, n);
  text[n] = 0;
  *length = static_cast<int32_t>(bytes.size());
  return 0;
}
int32_t FakeInsertAfter(TextRangeRef, const TextUnit* text, int32_t length) {
  // The inserted text must come zero-terminated, and it is read up to the first zero unit.
  EXPECT_EQ(length, -1);
  for (const TextUnit* u = text; *u; ++u) gRange->inserted.push_back(static_cast<char16_t>(*u));
  return 0;
}

class CharsetRangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    suite_.Release = FakeRelease;
    suite_.GetContents = FakeGetContents;
    suite_.GetContentsPlatform = FakeGetContentsPlatform;
    suite_.InsertAfter = FakeInsertAfter;
    sATETextRange = &suite_;
    gRange = &range_;
  }
  void TearDown() override {
    sATETextRange = nullptr;
    gRange = nullptr;
  }
  TextRangeSuite suite_{};
  FakeRange range_;
  // The functions ignore the reference and work through gRange, so any address is enough here.
  TextRangeRef ref_ = reinterpret_cast<TextRangeRef>(&range_);
};

TEST_F(CharsetRangeTest, GetTextInEitherCharsetReleasesTheRange) {
  range_.text = u"\u6F22\u5B57abc";
  char out[64];
  EXPECT_EQ(GetTextInCharset(ref_, 4, out, sizeof out, 1), 0);
  EXPECT_STREQ(out, "\xE6\xBC\xA2\xE5\xAD\x97" "ab");  // at most 4 units
  EXPECT_EQ(GetTextInCharset(ref_, 5, out, sizeof out, 0), 0);
  EXPECT_STREQ(out, "\x8A\xBF\x8E\x9A" "a");  // at most 5 bytes
  EXPECT_EQ(range_.released, 2);

  // The destination's size bounds the UTF-8 form too.
  EXPECT_EQ(GetTextInCharset(ref_, 5, out, 5, 2), 0);
  EXPECT_STREQ(out, "\xE6\xBC\xA2");
  // With 100 units asked for but a 4-byte destination, the max passed on is 4, so the
  // destination's size wins.
  EXPECT_EQ(GetTextInCharset(ref_, 100, out, 4, 0), 0);
  EXPECT_EQ(range_.lastMax, 4);
  // Each of the four calls releases the range exactly once.
  EXPECT_EQ(range_.released, 4);
}

TEST_F(CharsetRangeTest, InsertTextInEitherCharset) {
  EXPECT_EQ(InsertTextInCharset(ref_, "\xE6\xBC\xA2\xF0\x9F\x98\x80", 1), 0);
  EXPECT_EQ(range_.inserted, u"\u6F22\U0001F600");
  range_.inserted.clear();
  EXPECT_EQ(InsertTextInCharset(ref_, "\x8A\xBF\xB1" "A", 0), 0);
  EXPECT_EQ(range_.inserted, u"\u6F22\uFF71A");
  // Each insert releases the range once, in either charset.
  EXPECT_EQ(range_.released, 2);
}

TEST(CharsetPdfTest, PdfTextStringEscapesUtf16BigEndian) {
  char out[128];
  struct Case {
    const char* sjis;
    const char* pdf;
  } cases[] = {
      {"", "\\376\\377"},
      {"A", "\\376\\377\\000A"},
      {"(\\)\n", "\\376\\377\\000\\(\\000\\\\\\000\\)\\000\\n"},
      {"\x82\xA0", "\\376\\3770B"},                 // あ U+3042
      {"\x81\x60", "\\376\\3770\\034"},             // the published table: U+301C
      {"\x81\x5F", "\\376\\377\\000\\\\"},           // and U+005C for row 1 cell 32
      {"\x87\x40", "\\376\\377\\000\\000"},          // row 13 is not in the table
      {"\xF0\x40", "\\376\\377\\000\\000"},          // rows beyond 94 give 0
  };
  for (const Case& c : cases) {
    ToPdfTextString(c.sjis, out, sizeof out);
    EXPECT_STREQ(out, c.pdf) << c.sjis;
  }
  // Never past the destination, never half an escape.
  char small[15];
  // The 15-byte buffer holds 14 characters. The escaped byte-order mark takes 8 and "\000A" takes
  // 5, for 13. "\000B" would need 5 more, so it is left out whole and 13 is returned.
  EXPECT_EQ(ToPdfTextString("AB", small, sizeof small), 13);
  EXPECT_STREQ(small, "\\376\\377\\000A");
}

}  // namespace
