#pragma once
// The bytes of a CSV text that the record and cell rules look at, found 64 at a time as bit
// masks, so that records and cells are split by bit arithmetic where nothing in a block needs
// the byte-by-byte reading.

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace datamerge {

// Bit i stands for byte i of the block.
struct CsvBlockFlags {
  std::uint64_t quote = 0, backslash = 0, comma = 0, lineBreak = 0;  // lineBreak: CR or LF
  // Bytes that a byte of 0xC0 and above shortly before them may take into its sequence: a
  // reading one character at a time may not see them as themselves. Valid UTF-8 has no
  // ASCII byte among them, so a special byte here sends the caller the byte-by-byte way.
  std::uint64_t held = 0;
};

// Parity of the bits at and below each bit: bit i is set when bits 0..i hold an odd number of
// ones. Over the quote flags it tells the bytes inside quotes, doubled quotes cancelling out.
inline std::uint64_t PrefixParity(std::uint64_t x) {
  x ^= x << 1;
  x ^= x << 2;
  x ^= x << 4;
  x ^= x << 8;
  x ^= x << 16;
  x ^= x << 32;
  return x;
}

// Flags the blocks of one text in order: a sequence that starts near the end of a block
// reaches into the next.
class CsvBlockClassifier {
 public:
  static constexpr std::size_t kBlock = 64;

  // Flags the bytes at p: count of them are the text's (at most kBlock), and readable bytes
  // from p may be read (at least count); bytes past count are never flagged.
  // Kept inline in the splitting loops: its flags then stay in registers.
  [[gnu::always_inline]] CsvBlockFlags Next(const char* p, std::size_t count, std::size_t readable) {
    char tail[kBlock];
    if (readable < kBlock) {
      std::memset(tail, 0, kBlock);
      std::memcpy(tail, p, count);
      p = tail;
    }
    CsvBlockFlags f;
    std::uint64_t lead2 = 0, lead3 = 0, lead4 = 0, lead5 = 0, lead6 = 0;  // 0xC0, E0, F0, F8, FC and above
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\'), comma = _mm_set1_epi8(','),
                  cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    const __m128i c0 = _mm_set1_epi8(static_cast<char>(0xC0)), e0 = _mm_set1_epi8(static_cast<char>(0xE0)),
                  f0 = _mm_set1_epi8(static_cast<char>(0xF0)), f8 = _mm_set1_epi8(static_cast<char>(0xF8)),
                  fc = _mm_set1_epi8(static_cast<char>(0xFC));
    auto atLeast = [](__m128i v, __m128i t) {
      return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(v, t), v))));
    };
    auto equal = [](__m128i v, __m128i t) {
      return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, t))));
    };
    for (std::size_t i = 0; i < kBlock; i += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      f.quote |= equal(v, quote) << i;
      f.backslash |= equal(v, backslash) << i;
      f.comma |= equal(v, comma) << i;
      f.lineBreak |= (equal(v, cr) | equal(v, lf)) << i;
      const std::uint64_t lead = atLeast(v, c0);
      if (lead == 0) continue;
      lead2 |= lead << i;
      const std::uint64_t three = atLeast(v, e0);
      lead3 |= three << i;
      if (three == 0) continue;
      const std::uint64_t four = atLeast(v, f0);
      if (four == 0) continue;
      lead4 |= four << i;
      lead5 |= atLeast(v, f8) << i;
      lead6 |= atLeast(v, fc) << i;
    }
#else
    for (std::size_t i = 0; i < kBlock; ++i) {
      const auto c = static_cast<unsigned char>(p[i]);
      const std::uint64_t bit = std::uint64_t{1} << i;
      if (c == '"') f.quote |= bit;
      if (c == '\\') f.backslash |= bit;
      if (c == ',') f.comma |= bit;
      if (c == '\r' || c == '\n') f.lineBreak |= bit;
      if (c >= 0xC0) lead2 |= bit;
      if (c >= 0xE0) lead3 |= bit;
      if (c >= 0xF0) lead4 |= bit;
      if (c >= 0xF8) lead5 |= bit;
      if (c >= 0xFC) lead6 |= bit;
    }
#endif
    if (count < kBlock) {
      const std::uint64_t mask = (std::uint64_t{1} << count) - 1;
      f.quote &= mask, f.backslash &= mask, f.comma &= mask, f.lineBreak &= mask;
      lead2 &= mask, lead3 &= mask, lead4 &= mask, lead5 &= mask, lead6 &= mask;
    }
    // A byte of 0xC0 and above takes the next byte, 0xE0 the next two, and so on to 0xFC.
    f.held = carry_ | lead2 << 1 | lead3 << 2 | lead4 << 3 | lead5 << 4 | lead6 << 5;
    carry_ = lead2 >> 63 | lead3 >> 62 | lead4 >> 61 | lead5 >> 60 | lead6 >> 59;
    return f;
  }

 private:
  std::uint64_t carry_ = 0;
};

}  // namespace datamerge
