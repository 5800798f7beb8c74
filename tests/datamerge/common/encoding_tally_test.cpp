// The encoding test's byte counts, 64 bytes a step, against the same counts a character a step.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "datamerge/common/EncodingTally.h"

namespace datamerge {
namespace {

using Tally = std::size_t (*)(const unsigned char*, std::size_t, std::size_t, std::size_t, long long&, long long&);

std::size_t ShiftJisPairs(const unsigned char* p, std::size_t from, std::size_t to, std::size_t n, long long& score,
                          long long&) {
  return TallyShiftJisPairs(p, from, to, n, score);
}
std::size_t ShiftJisPairsPlain(const unsigned char* p, std::size_t from, std::size_t to, std::size_t n,
                               long long& score, long long&) {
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
// ahead), and whole. After each piece both readings must have counted the same.
TEST(EncodingTally, WideReadingsCountAsThePlainOnes) {
  std::mt19937 random(21);
  const std::vector<std::string> kinds[] = {
      {"\x82\xA0", "\x88\x9F", "\xB1", "\x81", "\x81\x81", "\xE0\x40", "\xFC\xFC", "a", ",", "\r\n"},
      {"\xE3\x81\x82", "\xC3\xA9", "\xF0\x9F\x98\x80", "\xE3\x81", "\xC3", "\x80", "\xBF", "\xF8", "a", "\n",
       "\xF0\x80\x80\x80", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xF0\xA0"},
      {"\x82\xA0", "\xE3\x81\x82", "\xC3\xA9", "\x81\x40", "\xEF\xBF\xBF", "\xFF", "\xF4\x8F", "abcdefgh", "\x7F"},
  };
  for (int round = 0; round < 3000; ++round) {
    const std::vector<std::string>& pieces = kinds[round % 3];
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1), length(0, 400);
    std::string text;
    for (std::size_t i = length(random); i > 0; --i) text += pieces[pick(random)];
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::uniform_int_distribution<std::size_t> step(1, 300);
    for (const Reading& reading : kReadings) {
      long long wide = 0, plain = 0, wideStrays = 0, plainStrays = 0;
      std::size_t atWide = 0, atPlain = 0;
      for (std::size_t to = 0; to < size;) {
        to = round % 5 == 0 ? size : std::min(size, to + step(random));
        const std::size_t n = to == size ? size : std::min(size, to + 8);
        atWide = reading.wide(p, atWide, to, n, wide, wideStrays);
        atPlain = reading.plain(p, atPlain, to, n, plain, plainStrays);
        ASSERT_EQ(wide, plain) << reading.name << " " << ::testing::PrintToString(text) << " to " << to;
        ASSERT_EQ(wideStrays, plainStrays) << reading.name << " " << ::testing::PrintToString(text) << " to " << to;
        ASSERT_GE(atWide, std::min(to, n - 1)) << reading.name;
      }
    }
  }
}

}  // namespace
}  // namespace datamerge
