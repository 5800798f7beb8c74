#include "engine/requests/MultiByteString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Texts in both charsets.
const char* const kA_Sjis = "\x83\x41";        // ア
const char* const kSo_Sjis = "\x83\x5C";       // ソ: trail byte is a backslash
const char* const kHyou_Sjis = "\x95\x5C";     // 表: trail byte is a backslash

TEST(FindSubstringTest, StepsWholeCharacters) {
  struct Case {
    std::string text;
    const char* part;
    int fold;
    int charset;
    int expected;
  } cases[] = {
      {std::string(kA_Sjis) + "b", "b", 0, 0, 2},
      {std::string(kA_Sjis) + "b", "A", 0, 0, -1},   // 0x41 is the trail byte of ア
      {std::string(kSo_Sjis) + "\\", "\\", 0, 0, 2},
      {"xIMGy", "img", 1, 0, 1},
      {"xIMGy", "img", 0, 0, -1},
      {"a\xE6\xBC\xA2z", "\xBC\xA2", 0, 1, -1},     // never inside a UTF-8 character
      {"a\xE6\xBC\xA2z", "\xE6\xBC\xA2z", 0, 1, 1},
      {"abc", "", 0, 0, 0},
      {"", "", 0, 0, -1},
      {"ab", "abc", 0, 0, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindSubstring(c.text.c_str(), c.part, c.fold, c.charset), c.expected) << c.text << " / " << c.part;
  }
  EXPECT_EQ(FindSubstring(nullptr, "a", 0, 0), -1);
}

TEST(GetTagAttributeTest, QuotedPlainAndEscapedValues) {
  struct Case {
    std::string tag;
    const char* name;
    int charset;
    std::string expected;
  } cases[] = {
      {"IMG SRC=\"a \\\"b\\\" c\" W=3", "SRC", 0, "a \"b\" c"},
      {"IMG SRC = \"x\\ty\\\\z\"", "src", 0, "x\ty\\z"},
      {"IMG SRC=plain value", "SRC", 0, "plain"},
      {"IMG SRC= spaced", "SRC", 0, "spaced"},
      {"SRC=first SRCX=no", "SRC", 0, ""},           // the tag name is never an attribute
      {"IMG W=3", "SRC", 0, ""},
      {"IMG SRC=\"\"", "SRC", 0, ""},
      // A Shift-JIS trail byte 0x5C before the closing quote is part of its character.
      {std::string("T TITLE=\"") + kHyou_Sjis + "\" X=1", "TITLE", 0, kHyou_Sjis},
      {std::string("T TITLE=") + kSo_Sjis + kSo_Sjis + " X=1", "TITLE", 0, std::string(kSo_Sjis) + kSo_Sjis},
      {"T TITLE=\"\xE8\xA1\xA8\"", "TITLE", 1, "\xE8\xA1\xA8"},
  };
  for (const Case& c : cases) {
    char out[kTagAttributeSize];
    int found = GetTagAttribute(c.tag.c_str(), c.name, out, c.charset);
    EXPECT_EQ(std::string(out), c.expected) << c.tag;
    EXPECT_EQ(found != 0, !c.expected.empty()) << c.tag;
  }
}

TEST(GetTagAttributeTest, KeepsAtMost511BytesAndWholeCharacters) {
  std::string value;
  for (int i = 0; i < 300; ++i) value += kA_Sjis;  // 600 bytes
  std::string tag = "X V=\"" + value + "\"";
  std::vector<char> out(kTagAttributeSize + 16, 'z');
  EXPECT_NE(GetTagAttribute(tag.c_str(), "V", out.data(), 0), 0);
  EXPECT_EQ(std::string(out.data()), value.substr(0, 510));
  EXPECT_EQ(out[kTagAttributeSize], 'z');
}

TEST(CompareTest, CharsAndNoCase) {
  EXPECT_EQ(CompareNoCase("Img", "IMG", 0), 0);
  EXPECT_NE(CompareNoCase("IMG", "IMGX", 0), 0);
  EXPECT_NE(CompareNoCase("IMGX", "IMG", 1), 0);
  EXPECT_EQ(CompareCharsN("abcX", "ABCy", 3, 1, 0), 0);
  EXPECT_NE(CompareCharsN("abcX", "ABCy", 3, 0, 0), 0);
  EXPECT_EQ(CompareCharsN("ab", "ab", 10, 0, 0), 0);
  // A multi-byte character is compared whole and never folded.
  EXPECT_NE(CompareCharsN("\x82\x60", "\x82\x81", 2, 1, 0), 0);
  EXPECT_NE(CompareCharsN("\xE6\xBC\xA2", "\xE6\xBC", 3, 0, 1), 0);
}

struct MatchCase {
  const char* subject;
  const char* pattern;
  int limit;
  int exactCase, exactWidth, wildcards, charset;
  int result;  // 0 = match
  int matched;
  std::vector<std::string> captured;
};

TEST(MatchPatternTest, WildcardsWidthAndCase) {
  const MatchCase cases[] = {
      {"ABBC", "A*C", 4, 1, 1, 1, 0, 0, 4, {"BB"}},
      {"ABXYZ", "AB*", 5, 1, 1, 1, 0, 0, 5, {"XYZ"}},
      {"ABX", "AB*", 10, 1, 1, 1, 0, 0, 3, {"X"}},                 // a limit past the end: the run stops there
      {"AXBXC", "A*X", 5, 1, 1, 1, 0, 0, 2, {""}},                // shortest run: ends at the first X
      {"AXBXC", "A*X?C", 5, 1, 1, 1, 0, 1, 4, {"", "B"}},         // and is never taken back
      {"12-34", "@1-@2", 5, 1, 1, 1, 0, 0, 5, {"12", "34"}},
      {"ABC", "A*C", 3, 1, 1, 0, 0, -1, 2, {}},                    // without wildcards "*" is literal
      {"ABD", "ABC", 3, 1, 1, 1, 0, 1, 3, {}},
      {"AB", "ABC", 2, 1, 1, 1, 0, -1, 2, {}},                     // the subject ran out
      {"abc", "ABC", 3, 0, 1, 0, 0, 0, 3, {}},
      {"abc", "ABC", 3, 1, 1, 0, 0, 1, 1, {}},
      // Full width against single bytes, and full-width case.
      {"\x82\x60\x82\x61\x82\x62", "ABC", 3, 1, 0, 0, 0, 0, 6, {}},                  // ＡＢＣ
      {"\xEF\xBC\xA1\xEF\xBC\xA2\xEF\xBC\xA3", "ABC", 3, 1, 0, 0, 1, 0, 9, {}},
      {"\x82\x81\x82\x82\x82\x83", "\x82\x60\x82\x61\x82\x62", 6, 0, 1, 0, 0, 0, 6, {}},  // ａｂｃ ＡＢＣ
      {"\xEF\xBD\x81\xEF\xBD\x82", "\xEF\xBC\xA1\xEF\xBC\xA2", 6, 0, 1, 0, 1, 0, 6, {}},
      {"\x82\x60\x82\x61", "ab", 2, 0, 0, 0, 0, 0, 4, {}},
      {"\x82\x60\x82\x61", "ab", 2, 0, 1, 0, 0, 1, 2, {}},                         // exact width
      // A limit past a short subject: the pattern's characters are counted as far as the subject.
      {"ab", "\x82\x60\x82\x61", 10, 0, 0, 0, 0, -1, 1, {}},
      // The UTF-8 column has 〜 for the tilde, the Shift-JIS column ～.
      {"\xE3\x80\x9C", "~", 1, 1, 0, 0, 1, 0, 3, {}},
      {"\x81\x60", "~", 1, 1, 0, 0, 0, 0, 2, {}},
      {"\xEF\xBD\x9E", "~", 1, 1, 0, 0, 1, 1, 3, {}},
  };
  for (const MatchCase& c : cases) {
    CaptureList captures;
    int limit = c.limit;
    int result = MatchPattern(c.subject, c.pattern, &limit, c.exactCase, c.exactWidth, c.wildcards, &captures,
                              c.charset);
    SCOPED_TRACE(std::string(c.subject) + " ~ " + c.pattern);
    EXPECT_EQ(result == 0, c.result == 0);
    if (c.result == -1) {
      EXPECT_EQ(result, -1);
    }
    EXPECT_EQ(limit, c.matched);
    std::vector<std::string> captured;
    for (int i = 0; i < captures.count; ++i) {
      captured.emplace_back(c.subject + captures.captures[i].start, captures.captures[i].length);
    }
    if (c.wildcards) {
      EXPECT_EQ(captured, c.captured);
    }
  }
}

TEST(MatchPatternTest, NoCapturesAndTheCaptureLimit) {
  int limit = 3;
  EXPECT_EQ(MatchPattern("A*C", "A*C", &limit, 1, 1, 1, nullptr, 0), 0);  // "*" compared literally
  std::string pattern, subject;
  for (int i = 0; i < 40; ++i) {
    pattern += "?";
    subject += "x";
  }
  CaptureList captures;
  limit = static_cast<int>(subject.size());
  MatchPattern(subject.c_str(), pattern.c_str(), &limit, 1, 1, 1, &captures, 0);
  EXPECT_EQ(captures.count, kMaxCaptures);
}

TEST(ExpandReplacementTest, CapturesAndBounds) {
  const char* subject = "ABXYC";
  CaptureList captures;
  int limit = 5;
  ASSERT_EQ(MatchPattern(subject, "AB*C", &limit, 1, 1, 1, &captures, 0), 0);
  char out[32];
  EXPECT_EQ(ExpandReplacement(subject, "[*]*", out, sizeof out, &captures, 0), 4);
  EXPECT_STREQ(out, "[XY]");  // a second "*" without a capture adds nothing

  limit = 5;
  const char* dated = "12-34";
  ASSERT_EQ(MatchPattern(dated, "@1-@2", &limit, 1, 1, 1, &captures, 0), 0);
  EXPECT_EQ(ExpandReplacement(dated, "@2/@1/@1\x83\x40", out, sizeof out, &captures, 0), 10);
  EXPECT_STREQ(out, "34/12/12\x83\x40");

  // The output is bounded and never ends inside a character.
  char small[6];
  std::fill(std::begin(small), std::end(small), 'z');
  EXPECT_EQ(ExpandReplacement(dated, "@2@1\x83\x40", small, 6, &captures, 0), 4);
  EXPECT_STREQ(small, "3412");
  // Captures that point outside the subject are cut to it.
  CaptureList bad{1, {{'*', 0, 3, 500, 0}}};
  EXPECT_EQ(ExpandReplacement("abcde", "*", out, sizeof out, &bad, 0), 2);
  EXPECT_STREQ(out, "de");
}

TEST(ToFullWidthTest, BothCharsetsAndTheAlternative) {
  struct Case {
    const char* text;
    int alternative, charset;
    const char* expected;
  } cases[] = {
      {"12-x", 0, 0, "\x82\x50\x82\x51\x81\x7C\x82\x98"},                 // １２－ｘ
      {"12-x", 1, 0, "\x88\xEA\x93\xF1\x81\x7C\x82\x98"},                 // 一二－ｘ
      {"12-x", 0, 1, "\xEF\xBC\x91\xEF\xBC\x92\xE2\x88\x92\xEF\xBD\x98"},  // １２−ｘ
      {"0~\\", 1, 1, "\xE2\x97\x8B\xE3\x80\x9C\xEF\xBF\xA5"},             // ○〜￥
      {"\"'", 0, 0, "\x81\x68\x81\x66"},                                  // ”’
      {"\xA5", 0, 0, "\x81\x45"},                                         // ・
      {"a\x83\x41 ?", 0, 0, "\x82\x81\x83\x41 ?"},                        // others are kept
  };
  for (const Case& c : cases) {
    char out[64];
    ToFullWidth(c.text, out, sizeof out, c.alternative, c.charset);
    EXPECT_STREQ(out, c.expected) << c.text << " charset " << c.charset;
  }
  char inPlace[8] = "12-x";
  EXPECT_EQ(ToFullWidth(inPlace, inPlace, sizeof inPlace, 0, 0), 6);  // cut to whole characters
  EXPECT_STREQ(inPlace, "\x82\x50\x82\x51\x81\x7C");
}

TEST(TextWidthTest, HalfUnitsWithTume) {
  TumeSets sets{"\x81\x41", "\x81\x75", ""};  // 、 and 「
  EXPECT_EQ(TextWidthInHalfUnits("ab\x82\xA0\x81\x41", 0, sets, 0), 6);
  EXPECT_EQ(TextWidthInHalfUnits("ab\x82\xA0\x81\x41", 1, sets, 0), 5);
  TumeSets utf8{"\xE3\x80\x81", nullptr, nullptr};
  EXPECT_EQ(TextWidthInHalfUnits("a\xE3\x81\x82\xE3\x80\x81", 1, utf8, 1), 4);
}

TEST(SmallRoutinesTest, CountLinesUnescapeAndFill) {
  EXPECT_EQ(CountLines(""), 1);
  EXPECT_EQ(CountLines("a\rb\rc"), 3);
  EXPECT_EQ(CountLines("a\r"), 1);

  char text[] = "a\\r\\n\\t\\\"\\'\\\\\\q";
  UnescapeText(text, 0);
  EXPECT_STREQ(text, "a\r\n\t\"'\\\\q");
  // ソ followed by n: its trail byte is no escape.
  char sjis[] = "\x83\x5Cn\\n";
  UnescapeText(sjis, 0);
  EXPECT_STREQ(sjis, "\x83\x5Cn\n");

  char buffer[4] = {1, 2, 3, 4};
  EXPECT_EQ(FillBytes(buffer, 9, 3), 3);
  EXPECT_EQ(buffer[2], 9);
  EXPECT_EQ(buffer[3], 4);
}

}  // namespace
