// The 64-byte flags of a CSV text against the same flags found a byte at a time.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "datamerge/common/CsvBlockFlags.h"

namespace datamerge {
namespace {

// Texts of specials, ASCII and lead bytes of every length, flagged block by block: each flag
// must be the byte's own, and held must mark exactly the bytes within reach of a lead byte
// before them, across block ends too. The last block is flagged both with bytes readable past
// the text and without.
TEST(CsvBlockFlags, FlagsAsAByteAtATimeReadingDoes) {
  std::mt19937 random(7);
  const char kBytes[] = {'"', '\\', ',', '\r', '\n', 'a', ' ', '\x80', '\xBF', '\xC0', '\xDF', '\xE0', '\xEF',
                         '\xF0', '\xF7', '\xF8', '\xFB', '\xFC', '\xFF'};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kBytes - 1), length(0, 300);
  for (int round = 0; round < 2000; ++round) {
    std::string text(length(random), ' ');
    for (char& c : text) c = kBytes[pick(random)];
    const std::string padded = text + std::string(CsvBlockClassifier::kBlock, 'x');
    for (const bool readablePast : {false, true}) {
      CsvBlockClassifier classifier;
      for (std::size_t block = 0; block < text.size(); block += CsvBlockClassifier::kBlock) {
        const std::size_t count = std::min(CsvBlockClassifier::kBlock, text.size() - block);
        const CsvBlockFlags f =
            classifier.Next(padded.data() + block, count, readablePast ? padded.size() - block : text.size() - block);
        for (std::size_t i = 0; i < CsvBlockClassifier::kBlock; ++i) {
          const std::size_t at = block + i;
          const auto bit = [&](std::uint64_t mask) { return (mask >> i & 1) != 0; };
          const char c = at < text.size() ? text[at] : '\0';
          bool held = false;
          static constexpr unsigned char kReach[6] = {0, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};
          for (std::size_t d = 1; d <= 5 && d <= at && at < text.size(); ++d) {
            held |= static_cast<unsigned char>(text[at - d]) >= kReach[d];
          }
          ASSERT_EQ(bit(f.quote), c == '"') << round << " at " << at;
          ASSERT_EQ(bit(f.backslash), c == '\\') << round << " at " << at;
          ASSERT_EQ(bit(f.comma), c == ',') << round << " at " << at;
          ASSERT_EQ(bit(f.lineBreak), c == '\r' || c == '\n') << round << " at " << at;
          if (at < text.size()) {
            ASSERT_EQ(bit(f.held), held) << round << " at " << at;
          }
        }
      }
    }
  }
}

TEST(CsvBlockFlags, PrefixParityMarksTheBytesInsideQuotes) {
  EXPECT_EQ(PrefixParity(0), 0u);
  EXPECT_EQ(PrefixParity(0b1), ~std::uint64_t{0});
  EXPECT_EQ(PrefixParity(0b1001), 0b0111u);
  EXPECT_EQ(PrefixParity(0b10'1101), 0b01'1011u);  // "a""b": a and b inside, the doubled quote between
}

}  // namespace
}  // namespace datamerge
