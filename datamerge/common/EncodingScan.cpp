#include "datamerge/common/EncodingScan.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "datamerge/common/EncodingTally.h"
#include "datamerge/common/TextEncoding.h"

namespace datamerge {

namespace {

using Byte = unsigned char;

bool StartsWith(const Byte* p, std::size_t at, std::size_t n, std::string_view what) {
  return at + what.size() <= n && std::memcmp(p + at, what.data(), what.size()) == 0;
}

// Scores are compared after a block of this many bytes, so that they can stop early.
constexpr std::size_t kBlock = 64 * 1024;

}  // namespace

std::size_t EncodingScan::Feed(std::string_view bytes, bool last) {
  if (ended_) return bytes.size();
  const auto* p = reinterpret_cast<const Byte*>(bytes.data());
  std::size_t n = bytes.size();
  if (const void* nul = std::memchr(p, 0, n)) {
    n = static_cast<std::size_t>(static_cast<const Byte*>(nul) - p);
    nul_ = true;
    last = true;
  }
  const std::size_t take = last ? n : n > kKeep ? n - kKeep : 0;
  if (base_ == 0 && !markChecked_ && (take > 0 || last)) {
    // A UTF-8 byte-order mark counts for UTF-8 as any character of three bytes does, and for no
    // other reading: the text after it is tested as it stands.
    markChecked_ = true;
    const std::size_t mark = ByteOrderMarkLength(bytes);
    atSjis_ = atEuc_ = atEucForm_ = atUtf8_ = mark;
    utf8_ = static_cast<long long>(mark);
  }

  // Without early exits, many bytes a step.
  Byte control = 0, highOrEscape = 0;
  std::uint64_t high = 0;
  std::size_t k = 0;
#if defined(__SSE2__)
  {
    const __m128i one = _mm_set1_epi8(1), six = _mm_set1_epi8(6), del = _mm_set1_epi8(0x7F),
                  ff = _mm_set1_epi8(static_cast<char>(0xFF)), esc = _mm_set1_epi8(0x1B), flip = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i zero = _mm_setzero_si128();
    __m128i controls = zero, escapes = zero;
    while (k + 16 <= take) {
      // High bytes counted per lane, summed before a lane could pass 255.
      __m128i lanes = zero;
      for (int i = 0; i < 255 && k + 16 <= take; ++i, k += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
        // 0x01-0x06 as an unsigned range: below 6 after subtracting 1, compared signed with
        // the top bit flipped.
        const __m128i low = _mm_cmplt_epi8(_mm_xor_si128(_mm_sub_epi8(v, one), flip), _mm_xor_si128(six, flip));
        controls = _mm_or_si128(controls, _mm_or_si128(low, _mm_or_si128(_mm_cmpeq_epi8(v, del), _mm_cmpeq_epi8(v, ff))));
        escapes = _mm_or_si128(escapes, _mm_cmpeq_epi8(v, esc));
        lanes = _mm_sub_epi8(lanes, _mm_cmplt_epi8(v, zero));
      }
      const __m128i sums = _mm_sad_epu8(lanes, zero);
      high += static_cast<std::uint64_t>(_mm_cvtsi128_si32(sums)) + static_cast<std::uint64_t>(_mm_extract_epi16(sums, 4));
    }
    control = _mm_movemask_epi8(controls) != 0;
    highOrEscape = _mm_movemask_epi8(escapes) != 0 || high != 0;
  }
#endif
  for (; k < take; ++k) {
    const Byte c = p[k];
    control |= static_cast<Byte>(static_cast<Byte>(c - 0x01) < 6) | static_cast<Byte>(c == 0x7F) |
               static_cast<Byte>(c == 0xFF);
    highOrEscape |= static_cast<Byte>(c == 0x1B) | static_cast<Byte>(c >= 0x80);
    high += c >> 7;
  }
  control_ |= control;
  highOrEscape_ |= highOrEscape;
  high_ += high;

  if (!jis_ && highOrEscape) CheckEscapes(p, take, n);
  for (std::size_t from = 0; from < take && decided_ == 0;) {
    const std::size_t to = std::min(take, from + kBlock);
    Score(p, to, n);
    from = to;
    if (last) {
      DecideIfBound(base_ + n);
    } else if (expected_ != kUnknownSize && expected_ >= base_ + to) {
      DecideIfBound(expected_);
    }
  }
  base_ += take;
  ended_ = last;
  return last ? bytes.size() : take;
}

void EncodingScan::CheckEscapes(const Byte* p, std::size_t to, std::size_t n) {
  for (std::size_t k = 0; k < to; ++k) {
    const void* esc = std::memchr(p + k, 0x1B, to - k);
    if (esc == nullptr) return;
    k = static_cast<std::size_t>(static_cast<const Byte*>(esc) - p);
    // A sequence counts only whole.
    if (StartsWith(p, k, n, "\x1B$@") || StartsWith(p, k, n, "\x1B$B") || StartsWith(p, k, n, "\x1B(B") ||
        StartsWith(p, k, n, "\x1B(J") || StartsWith(p, k, n, "\x1B(I") || StartsWith(p, k, n, "\x1B$(D") ||
        StartsWith(p, k, n, "\x1B&@\x1B$B")) {
      jis_ = true;
      return;
    }
  }
}

// Each score resumes where it stopped and reads on until it has passed `to`, looking at most
// three bytes ahead; n is where the bytes given end (the text's end on the last call).
void EncodingScan::Score(const Byte* p, std::size_t to, std::size_t n) {
  // Shift_JIS: a lead byte with a trail byte.
  atSjis_ = base_ + TallyShiftJisPairs(p, static_cast<std::size_t>(atSjis_ - base_), to, n, sjis_);

  // EUC-JP never holds the bytes 0x80-0x8D and 0x90-0xA0, nor a lead byte without its trail
  // bytes; Shift_JIS text uses those all the time (its lead bytes 0x81-0x9F, a half-width
  // katakana before ASCII). Such a text is no EUC-JP, however its pairs score. A sequence
  // cut by the end of the text is let pass.
  if (!eucIllFormed_) {
    std::size_t k = static_cast<std::size_t>(atEucForm_ - base_);
    while (k < to && !eucIllFormed_) {
      const Byte c = p[k];
      if (c < 0x80) {
        k = SkipAscii(p, k + 1, n);
        continue;
      }
      std::size_t need;
      if (c == 0x8E) {
        need = 1;
        if (k + 1 < n && !InByteRange(p[k + 1], 0xA1, 0xDF)) eucIllFormed_ = true;
      } else if (c == 0x8F) {
        need = 2;
      } else if (InByteRange(c, 0xA1, 0xFE)) {
        need = 1;
      } else {
        eucIllFormed_ = true;
        break;
      }
      if (c != 0x8E) {
        for (std::size_t i = 1; i <= need && k + i < n; ++i) {
          if (!InByteRange(p[k + i], 0xA1, 0xFE)) eucIllFormed_ = true;
        }
      }
      k += need + 1;
    }
    atEucForm_ = base_ + k;
  }

  // EUC-JP pairs, half-width katakana and JIS X 0212 triples; no longer counted once the
  // text is known to be no EUC-JP.
  if (!eucIllFormed_) {
    atEuc_ = base_ + CountCharacters(
                         p, static_cast<std::size_t>(atEuc_ - base_), to, n,
                         [](Byte c, Byte d) {
                           return (InByteRange(c, 0xA1, 0xFE) && InByteRange(d, 0xA1, 0xFE)) || (c == 0x8E && InByteRange(d, 0xA1, 0xDF));
                         },
                         [](Byte c, Byte d, Byte e) { return c == 0x8F && InByteRange(d, 0xA1, 0xFE) && InByteRange(e, 0xA1, 0xFE); },
                         euc_);
  }

  // UTF-8 sequences, and bytes of 0x80 and above that start no UTF-8 sequence of one lead and
  // its continuation bytes: half-width katakana of Shift_JIS mostly stand alone like this.
  atUtf8_ = base_ + TallyUtf8(p, static_cast<std::size_t>(atUtf8_ - base_), to, n, utf8_, utf8Bad_, utf8Throughout_);
}

namespace {

// The most a score of pairs can still gain from the bytes from its next reading on: a pair
// scores its two bytes and needs both.
long long PairGain(std::uint64_t from, std::uint64_t end) {
  return from >= end ? 0 : static_cast<long long>((end - from) & ~std::uint64_t{1});
}

// The same for a score of pairs and triples: any count of two bytes or more is a sum of
// twos and threes, one byte alone scores nothing.
long long SequenceGain(std::uint64_t from, std::uint64_t end) {
  return from + 2 > end ? 0 : static_cast<long long>(end - from);
}

}  // namespace

// Each score grows by at most the bytes still to come after where it reads next (a reading
// scores the bytes it takes, and a character needs all of its bytes), and the UTF-8 one loses
// two for each such byte that is a stray. Once one encoding's least final score passes every
// other's greatest, the verdict stands. end: the position in the text where it ends.
void EncodingScan::DecideIfBound(std::uint64_t end) {
  if (end > (1ull << 60)) return;
  const long long eucMost = eucIllFormed_ ? 0 : euc_ + SequenceGain(atEuc_, end);
  const long long utf8Most = utf8_ + SequenceGain(atUtf8_, end) - 2 * utf8Bad_;
  const long long utf8Least = utf8_ - 2 * (utf8Bad_ + static_cast<long long>(end - std::min(end, atUtf8_)));
  const long long sjisMost = sjis_ + PairGain(atSjis_, end);
  // A text that is UTF-8 so far may still turn out UTF-8 throughout, which no score outweighs.
  if (sjis_ > eucMost && sjis_ > utf8Most && !utf8Throughout_) {
    decided_ = kEncodingShiftJis;
  } else if (utf8Least > sjisMost && utf8Least > eucMost) {
    decided_ = kEncodingUtf8;
  }
}

int EncodingScan::Verdict() const {
  if (control_) return kEncodingNonText;
  if (!highOrEscape_) return kEncodingAscii;
  if (jis_) return kEncodingIso2022Jp;
  if (decided_ != 0) return decided_;
  const long long euc = eucIllFormed_ ? 0 : euc_;
  const long long utf8 = utf8_ - 2 * utf8Bad_;
  // A text that is UTF-8 throughout, with a character of more than one byte (a byte-order mark
  // among them), is UTF-8 whatever the other scores: Shift_JIS and EUC-JP text hardly ever
  // is, while UTF-8 kana and characters outside the Basic Multilingual Plane often pair up as
  // Shift_JIS characters as well.
  if (utf8Throughout_ && utf8_ > 0) return kEncodingUtf8;
  if (euc > sjis_ && euc > utf8) return kEncodingEucJp;
  if (sjis_ > euc && sjis_ > utf8) return kEncodingShiftJis;
  if (utf8 > euc && utf8 > sjis_) return kEncodingUtf8;
  return kEncodingUndecided;
}

}  // namespace datamerge
