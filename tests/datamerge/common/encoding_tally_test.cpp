// The encoding test's byte counts, 64 bytes a step, against the same counts a character a step.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "datamerge/common/EncodingTally.h"

namespace datamerge {
namespace {

using Tally = std::size_t (*)(const unsigned char*, std::size_t, std::size_t, std::size_t, long long&, long long&,
                              bool&);

std::size_t ShiftJisPairs(const unsigned char* p, std::size_t from, std::size_t to, std::size_t n, long long& score,
                          long long&, bool&) {
  return TallyShiftJisPairs(p, from, to, n, score);
}
std::size_t ShiftJisPairsPlain(const unsigned char* p, std::size_t from, std::size_t to, std::size_t n,
                               long long& score, long long&, bool&) {
  return TallyShiftJisPairsPlain(p, from, to, n, score);
}

struct Reading {
  const char* name;
  Tally wide, plain;
};

const Reading kReadings[] = {
    {"ShiftJisPairs", ShiftJisPairs, ShiftJisPairsPlain},
    {"Utf8", TallyUtf8, TallyUtf8Plain},
};

// Texts of pieces that make runs of possible pairs of every length, leads cut short, stray
// continuation bytes and sequences of every length, in the shares that Shift_JIS, UTF-8 and
// mixed text have them; read in pieces as the encoding test reads a file (eight bytes of look
// ahead, or the whole text after the piece, as in its blocks), and whole. After each piece both
// readings must have counted the same.
TEST(EncodingTally, WideReadingsCountAsThePlainOnes) {
  std::mt19937 random(21);
  const std::vector<std::string> kinds[] = {
      {"\x82\xA0", "\x88\x9F", "\xB1", "\x81", "\x81\x81", "\xE0\x40", "\xFC\xFC", "a", ",", "\r\n"},
      {"\xE3\x81\x82", "\xC3\xA9", "\xF0\x9F\x98\x80", "\xE3\x81", "\xC3", "\x80", "\xBF", "\xF8", "a", "\n",
       "\xF0\x80\x80\x80", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xF0\xA0"},
      // Mostly UTF-8 throughout, now and then a sequence that the standard refuses.
      {"\xE3\x81\x82", "\xE3\x81\x82", "\xE3\x81\x82", "\xC3\xA9", "a", "abcdefgh", "\r\n", "\xC1\xB0", "\xE0\x9F\xBF",
       "\xE0\xA0\x80", "\xED\xA0\x80", "\xED\x9F\xBF", "\xF0\x9F\x98\x80"},
      {"\x82\xA0", "\xE3\x81\x82", "\xC3\xA9", "\x81\x40", "\xEF\xBF\xBF", "\xFF", "\xF4\x8F", "abcdefgh", "\x7F"},
      // Thai and Korean, whose leads E0 and ED begin a character only before some seconds, now
      // and then with such a lead before another.
      {"\xE0\xB8\x81", "\xE0\xB9\x80", "\xE0\xB8\xB2", "\xED\x95\x9C", "\xED\x9E\xA3", "\xEA\xB5\xAD", " ", ",",
       "\r\n", "\xE0\xB8\x81\xE0\xB8\x81\xE0\xB8\x81\xE0\xB8\x81", "\xE0\x9F\xBF", "\xED\xA0\x80", "\xC1\xBF"},
  };
  for (int round = 0; round < 4000; ++round) {
    const std::vector<std::string>& pieces = kinds[round % std::size(kinds)];
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1), length(0, 400);
    std::string text;
    for (std::size_t i = length(random); i > 0; --i) text += pieces[pick(random)];
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::uniform_int_distribution<std::size_t> step(1, 300);
    for (const Reading& reading : kReadings) {
      long long wide = 0, plain = 0, wideStrays = 0, plainStrays = 0;
      bool wideUtf8 = true, plainUtf8 = true;
      std::size_t atWide = 0, atPlain = 0;
      for (std::size_t to = 0; to < size;) {
        to = round % 7 == 0 ? size : std::min(size, to + step(random));
        const std::size_t n = to == size || round % 3 == 1 ? size : std::min(size, to + 8);
        atWide = reading.wide(p, atWide, to, n, wide, wideStrays, wideUtf8);
        atPlain = reading.plain(p, atPlain, to, n, plain, plainStrays, plainUtf8);
        ASSERT_EQ(wide, plain) << reading.name << " " << ::testing::PrintToString(text) << " to " << to;
        ASSERT_EQ(wideStrays, plainStrays) << reading.name << " " << ::testing::PrintToString(text) << " to " << to;
        ASSERT_EQ(wideUtf8, plainUtf8) << reading.name << " " << ::testing::PrintToString(text) << " to " << to;
        ASSERT_GE(atWide, std::min(to, n - 1)) << reading.name;
      }
    }
  }
}

// Sequences that the standard takes as UTF-8 or refuses, with the text going on after them in
// ASCII and with the text ending in them: a text that ends inside a sequence is no UTF-8.
struct Utf8Case {
  const char* name;
  std::string bytes;
  bool followed, ending;
};

const Utf8Case kUtf8Cases[] = {
    {"TwoBytes", "\xC3\xA9", true, true},
    {"LowestOfTwo", "\xC2\x80", true, true},
    {"OverlongTwoC0", "\xC0\x80", false, false},
    {"OverlongTwoC1", "\xC1\xBF", false, false},
    {"EucPairAfterAnotherAsOverlongTwo", "\xCC\xBE\xC1\xB0", false, false},
    {"Three", "\xE3\x81\x82", true, true},
    {"LowestOfThree", "\xE0\xA0\x80", true, true},
    {"OverlongThree", "\xE0\x9F\xBF", false, false},
    {"OverlongThreeOfZero", "\xE0\x80\x80", false, false},
    {"BeforeTheSurrogates", "\xED\x9F\xBF", true, true},
    {"FirstSurrogate", "\xED\xA0\x80", false, false},
    {"LastSurrogate", "\xED\xBF\xBF", false, false},
    {"AfterTheSurrogates", "\xEE\x80\x80", true, true},
    {"ByteOrderMark", "\xEF\xBB\xBF", true, true},
    {"LastOfTheBasicPlane", "\xEF\xBF\xBF", true, true},
    {"LowestOfFour", "\xF0\x90\x80\x80", true, true},
    {"OverlongFour", "\xF0\x8F\xBF\xBF", false, false},
    {"OverlongFourOfSpace", "\xF0\x80\x82\xA0", false, false},
    {"LastCharacter", "\xF4\x8F\xBF\xBF", true, true},
    {"PastTheLastCharacter", "\xF4\x90\x80\x80", false, false},
    {"LeadF5", "\xF5\x80\x80\x80", false, false},
    {"LeadF8", "\xF8\x80\x80\x80\x80", false, false},
    {"LeadFF", "\xFF", false, false},
    {"ContinuationAlone", "\x80", false, false},
    {"CutTwo", "\xC3", false, false},
    {"CutThree", "\xE3\x81", false, false},
    {"CutFour", "\xF0\x9F\x98", false, false},
    // Shift_JIS 遙つ and EUC-JP 涓畉: a whole sequence, then a lead that the text ends after or
    // inside.
    {"ShiftJisEndingInALead", "\xEA\xA1\x82\xC2", false, false},
    {"EucEndingInsideAThree", "\xDE\xB2\xE1\xBA", false, false},
    {"CutOverlongTwo", "\xC1", false, false},
    {"CutOverlongThree", "\xE0\x9F", false, false},
    {"CutSurrogate", "\xED\xA0", false, false},
    {"CutPastTheLastCharacter", "\xF4\x90", false, false},
    {"CutLeadF5", "\xF5", false, false},
};

// Each case at every place of a 64-byte step (and across two), read 64 bytes a step and a
// character a step: both readings tell whether the text is UTF-8 throughout as the table has it.
// And each character cut short at every byte by the end of the text, which is then no UTF-8 (a
// lead alone among them); the text read in pieces, that end anywhere before it, tells the same.
TEST(EncodingTally, BothReadingsTellUtf8AsTheStandardHasIt) {
  auto expect = [](const std::string& text, bool want, const std::string& what) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    long long scores[3] = {}, strays[3] = {};
    bool utf8[3] = {true, true, true};
    TallyUtf8(p, 0, text.size(), text.size(), scores[0], strays[0], utf8[0]);
    TallyUtf8Plain(p, 0, text.size(), text.size(), scores[1], strays[1], utf8[1]);
    // Pieces of 5 bytes with the eight of look-ahead that the encoding test gives them.
    for (std::size_t at = 0, to = 0; to < text.size();) {
      to = std::min(text.size(), to + 5);
      at = TallyUtf8(p, at, to, to == text.size() ? to : std::min(text.size(), to + 8), scores[2], strays[2], utf8[2]);
    }
    for (int reading = 0; reading < 3; ++reading) {
      EXPECT_EQ(utf8[reading], want) << what << (reading == 0 ? " wide" : reading == 1 ? " plain" : " in pieces");
    }
    EXPECT_EQ(scores[0], scores[1]) << what;
    EXPECT_EQ(scores[0], scores[2]) << what;
    EXPECT_EQ(strays[0], strays[1]) << what;
    EXPECT_EQ(strays[0], strays[2]) << what;
  };
  for (const Utf8Case& c : kUtf8Cases) {
    for (std::size_t before = 0; before <= 70; ++before) {
      // Kana or Thai before the case, so that the step it falls in is no ASCII run; Thai
      // leads all need their seconds looked at.
      std::string text;
      while (text.size() < before) text += before % 3 == 0 ? "\xE3\x81\x82" : before % 3 == 1 ? "a" : "\xE0\xB8\x81";
      const std::string after = " after " + std::to_string(before);
      expect(text + c.bytes + std::string(100, 'a'), c.followed, c.name + std::string(" followed") + after);
      expect(text + c.bytes, c.ending, c.name + std::string(" ending") + after);
      for (std::size_t cut = 1; c.followed && cut < c.bytes.size(); ++cut) {
        expect(text + c.bytes.substr(0, cut), false, c.name + std::string(" cut at ") + std::to_string(cut) + after);
      }
    }
  }
}

}  // namespace
}  // namespace datamerge
