/*
 * Checks the LZSS coder both through its whole-buffer calls and through the record-section
 * wrappers. Run drives either coder, copies the output block it hands back into a string and frees
 * it, and TearDown requires that no block is left live. Decoder vectors pin the stream format.
 * Encoder vectors run twice, the second time after a 4 KB random input, so neither side may keep
 * ring state between calls. Record tests build a block with RecordBlock, pack it, read the packed
 * sizes from its header and unpack it, then corrupt sizes and fail an allocation to check
 * refusals.
 */
#include "engine/artdb/Lzss.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/artdb/RecordLayout.h"
#include "engine/artdb/RecordSections.h"
#include "engine/requests/EngineMemory.h"
#include "win/testing/WinScript.h"

using namespace std::string_literals;

namespace {

// Shows bytes as spaced hex pairs, so a failed comparison shows which byte differs, zeros
// included.
std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

using Coder = bool (*)(void**, std::size_t*, const unsigned char*, std::size_t, std::size_t);

std::string Run(Coder coder, const std::string& input) {
  void* block = nullptr;
  std::size_t length = 0;
  // On success the coder hands back a new block and its length, and the caller must free it, as
  // the next lines do.
  EXPECT_TRUE(coder(&block, &length, reinterpret_cast<const unsigned char*>(input.data()), input.size(), 4096));
  std::string out(static_cast<const char*>(block), length);
  FreeGlobalBlock(block);
  return out;
}
std::string Decode(const std::string& packed) { return Run(LzssDecode, packed); }
std::string Encode(const std::string& plain) { return Run(LzssEncode, plain); }

// Decoder tests pack with literals only: a flag byte FF before every 8 bytes.
std::string PackLiterals(const std::string& plain) {
  std::string out;
  for (std::size_t i = 0; i < plain.size(); i += 8) {
    // A flag byte of FF marks all eight following items as literals; the last group may be
    // shorter, since the input simply ends.
    out += '\xFF';
    out += plain.substr(i, 8);
  }
  return out;
}

std::string Random(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  // The seed makes each size give the same bytes on every run.
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

class LzssTest : public ::testing::Test {
 protected:
  void SetUp() override { win::WinScript::Reset(); }
  void TearDown() override { EXPECT_EQ(win::WinScript::LiveBlockCount(), 0u); }
};

struct StreamCase {
  const char* name;
  std::string packed, unpacked;
};

TEST_F(LzssTest, DecodesStreams) {
  // Flag bits are read from the lowest up, and a set bit means a literal. A clear bit takes two
  // bytes: the first byte and the high nibble of the second give a ring position, and the low
  // nibble plus 3 gives the length. In CopyReadsWhatItWrites, FD makes x a literal, then EE FF
  // copies 18 bytes from position 0xFEE, where x was just written, for 19 in all.
  const StreamCase cases[] = {
      {"Empty", ""s, ""s},
      {"EightLiterals", "\xFF" "ABCDEFGH"s, "ABCDEFGH"s},
      {"ReferenceReadsZeroFill", "\xFD" "A\0\0"s, "A\0\0\0"s},
      {"CopyReadsWhatItWrites", "\xFD" "x\xEE\xFF"s, std::string(19, 'x')},
      {"CutReferenceIsDropped", "\xFD" "A\0"s, "A"s},
      {"FlagByteAlone", "\0"s, ""s},
      {"ZeroFillFromTheRingEnd", "\0\xF0\xFF"s, std::string(18, '\0')},
      {"LiteralsPastEightItems", PackLiterals("0123456789abcdefXYZ"), "0123456789abcdefXYZ"s},
  };
  for (const StreamCase& c : cases) EXPECT_EQ(Hex(Decode(c.packed)), Hex(c.unpacked)) << c.name;
}

TEST_F(LzssTest, DecodingStartsFromAFreshRing) {
  EXPECT_EQ(Decode("\xFD" "x\xEE\xFF"s), std::string(19, 'x'));
  // The ring positions just written hold x; a new stream must still read zeros there.
  EXPECT_EQ(Hex(Decode("\0\xF0\xFF"s)), Hex(std::string(18, '\0')));
}

TEST_F(LzssTest, EncodesStreamsWhateverCameBefore) {
  // Literals are sent until a repeat of three or more bytes exists. RepeatedTriple is flag 07,
  // three literals, then EE F6, copying 9 bytes from 0xFEE. RunOfThirtySeven needs a second
  // reference, 00 0F, because one reference carries at most 18 bytes.
  const StreamCase cases[] = {
      {"RunOfNineteen", "\x01" "x\xEE\xFF"s, std::string(19, 'x')},
      {"EightLiterals", "\xFF" "ABCDEFGH"s, "ABCDEFGH"s},
      {"RepeatedTriple", "\x07" "ABC\xEE\xF6"s, "ABCABCABCABC"s},
      {"RepeatedWord", "\x3F" "hello \xEE\xF8"s, "hello hello hello"s},
      {"RunOfThirtySeven", "\x01" "x\xEE\xFF\x00\x0F"s, std::string(37, 'x')},
  };
  for (bool warmed : {false, true}) {
    // The warm-up output is thrown away; the call only fills whatever state the encoder could
    // keep.
    if (warmed) Encode(Random(4096, 7));
    for (const StreamCase& c : cases) {
      EXPECT_EQ(Hex(Encode(c.unpacked)), Hex(c.packed)) << c.name << (warmed ? " after a random input" : "");
    }
  }
}

TEST_F(LzssTest, RoundTripsAndStaysWithinOneFlagBytePerEight) {
  // The sizes sit around 18, the longest reference, around the 4096-byte ring, and at 64 KB.
  for (std::size_t n : {0u, 1u, 17u, 18u, 19u, 4095u, 4096u, 4097u, 65536u}) {
    const std::string inputs[] = {std::string(n, '\0'), Random(n, static_cast<unsigned>(n)),
                                  [n] {
                                    std::string s(n, '\0');
                                    for (std::size_t i = 0; i < n; ++i) s[i] = "abcabd ef"[i % 9];
                                    return s;
                                  }()};
    for (int kind = 0; kind < 3; ++kind) {
      const std::string& plain = inputs[kind];
      const std::string packed = Encode(plain);
      // In the worst case every byte is a literal plus one flag byte per eight, so 17 bytes pack
      // into at most 17 + 3 = 20.
      EXPECT_LE(packed.size(), n + (n + 7) / 8) << n << " kind " << kind;
      // Short random data repeats no three bytes and goes all as literals; 64 KB does by chance.
      if (kind == 1 && n <= 4097) {
        EXPECT_EQ(packed.size(), n + (n + 7) / 8) << "random data of " << n << " bytes";
      }
      // The strings are compared with == rather than Hex, which keeps 64 KB inputs out of failure
      // messages.
      EXPECT_TRUE(Decode(packed) == plain) << n << " kind " << kind;
    }
  }
}

// A whole record in memory: header, section 1 and an element list of the given bytes.
void* RecordBlock(const std::string& sectionOne, const std::string& list) {
  // The block holds the fixed record buffer plus the list, and that total is written into the
  // header's size field.
  void* block = AllocGlobalBlock(kRecordBufferSize + list.size(), 0);
  auto* r = static_cast<unsigned char*>(block);
  StoreInt32(r, kRecordSize, static_cast<int32_t>(kRecordBufferSize + list.size()));
  std::memcpy(r + kRecordHeaderSize, sectionOne.data(), sectionOne.size());
  std::memcpy(r + kElementListOffset, list.data(), list.size());
  return block;
}

TEST_F(LzssTest, RecordSectionsPackAndUnpackInPlace) {
  const std::string one = Random(kSectionOneSize, 3), list = std::string(5000, 'e') + Random(300, 4);
  void* block = RecordBlock(one, list);
  // The call may replace the block, which is why it takes the block's address and r is read again
  // after each call.
  ASSERT_TRUE(CompressRecordSections(&block));
  auto* r = static_cast<unsigned char*>(block);
  const int32_t p1 = LoadInt32(r, kRecordPackedOne), p2 = LoadInt32(r, kRecordPackedTwo);
  // Packed, the record shrinks to kRecordMinimum plus the two packed sizes stored in its header.
  EXPECT_EQ(LoadInt32(r, kRecordSize), static_cast<int32_t>(kRecordMinimum) + p1 + p2);
  // Five thousand repeated bytes plus 300 random ones must pack into fewer than 1,000.
  EXPECT_LT(p2, 1000);

  // Unpacking restores the full size, clears both packed-size fields, and gives back section 1 and
  // the list byte for byte.
  ASSERT_TRUE(DecompressRecordSections(&block, 1));
  r = static_cast<unsigned char*>(block);
  EXPECT_EQ(LoadInt32(r, kRecordSize), static_cast<int32_t>(kRecordBufferSize + list.size()));
  EXPECT_EQ(LoadInt32(r, kRecordPackedOne), 0);
  EXPECT_EQ(LoadInt32(r, kRecordPackedTwo), 0);
  EXPECT_TRUE(std::string(reinterpret_cast<char*>(r) + kRecordHeaderSize, kSectionOneSize) == one);
  EXPECT_TRUE(std::string(reinterpret_cast<char*>(r) + kElementListOffset, list.size()) == list);
  FreeGlobalBlock(block);
}

TEST_F(LzssTest, RecordSectionsThatDoNotFitAreRefused) {
  // Section 1 of other than 65,536 bytes.
  void* block = RecordBlock(std::string(kSectionOneSize, 'a'), "");
  ASSERT_TRUE(CompressRecordSections(&block));
  auto* r = static_cast<unsigned char*>(block);
  const int32_t p1 = LoadInt32(r, kRecordPackedOne);
  StoreInt32(r, kRecordPackedOne, p1 - 1);
  // The refused call leaves the block where it was, which the next lines rely on when they keep
  // writing through r.
  EXPECT_FALSE(DecompressRecordSections(&block, 0));
  // A packed size past the block.
  StoreInt32(r, kRecordPackedOne, p1);
  // A huge second size and a negative one must both be refused.
  StoreInt32(r, kRecordPackedTwo, 0x7FFFFFF0);
  EXPECT_FALSE(DecompressRecordSections(&block, 1));
  StoreInt32(r, kRecordPackedTwo, -5);
  EXPECT_FALSE(DecompressRecordSections(&block, 1));
  // Memory that runs out leaves the record as it was.
  StoreInt32(r, kRecordPackedTwo, 0);
  // One allocation is made to fail during the unpack.
  win::WinScript::FailAllocations(1);
  EXPECT_FALSE(DecompressRecordSections(&block, 1));
  win::WinScript::ClearFailures();
  // p1 is still in place after the failed unpack, and the same record then unpacks once memory is
  // available.
  EXPECT_EQ(LoadInt32(r, kRecordPackedOne), p1);
  EXPECT_TRUE(DecompressRecordSections(&block, 1));
  FreeGlobalBlock(block);
}

}  // namespace
