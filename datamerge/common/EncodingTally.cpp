#include "datamerge/common/EncodingTally.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "frame/text/CodePageText.h"

namespace datamerge {

namespace {

using Byte = unsigned char;

bool IsShiftJisTrail(Byte d) { return InByteRange(d, 0x40, 0x7E) || InByteRange(d, 0x80, 0xFC); }

// Bytes of UTF-8 continuation that a lead takes after it: 0 for ASCII, 1 to 3 for a lead,
// and 99 for a byte that leads nothing.
std::size_t TrailCount(Byte c) { return c < 0x80 ? 0 : c < 0xC0 ? 99 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : c < 0xF8 ? 3 : 99; }

}  // namespace

std::size_t TallyShiftJisPairsPlain(const Byte* p, std::size_t from, std::size_t to, std::size_t n,
                                    long long& score) {
  return CountCharacters(
      p, from, to, n, [](Byte c, Byte d) { return IsShiftJisLeadByte(c) && IsShiftJisTrail(d); },
      [](Byte, Byte, Byte) { return false; }, score);
}

std::size_t TallyUtf8Plain(const Byte* p, std::size_t from, std::size_t to, std::size_t n, long long& score,
                           long long& strays, bool& throughout) {
  std::size_t k = from;
  while (k < to) {
    const std::size_t trail = TrailCount(p[k]);
    if (trail == 0) {
      k = SkipAscii(p, k + 1, n);
      continue;
    }
    bool ok = trail != 99;
    for (std::size_t i = 1; ok && i <= trail && k + i < n; ++i) ok = InByteRange(p[k + i], 0x80, 0xBF);
    if (!ok) {
      ++strays;
      throughout = false;
      ++k;
      continue;
    }
    // A sequence that the text ends inside is no character, whatever bytes could have
    // completed it.
    const bool whole = k + trail < n;
    const bool character = whole && BeginsUtf8Character(p[k], p[k + 1]);
    throughout = throughout && character;
    if (whole && (trail < 3 || character)) score += static_cast<long long>(trail) + 1;
    k += trail + 1;
  }
  return k;
}

#if defined(__SSE2__)

namespace {

// A step reads the 64 bytes from k and the 16 after them, for the bytes that follow the last.
constexpr std::size_t kStep = 64, kSeen = kStep + 16;

// The classes of bytes a step tells apart, one bit a byte; `next` holds those of the 16
// bytes after the 64.
struct Classes {
  std::uint64_t bits = 0;
  unsigned next = 0;
  // Bit j tells of byte j + shift (1 to 3).
  std::uint64_t Ahead(unsigned shift) const {
    return bits >> shift | static_cast<std::uint64_t>(next) << (64 - shift);
  }
};

// Bytes from low to high, as a mask of lanes.
__m128i Within(__m128i v, Byte low, Byte high) {
  const __m128i span = _mm_set1_epi8(static_cast<char>(high - low));
  const __m128i off = _mm_sub_epi8(v, _mm_set1_epi8(static_cast<char>(low)));
  return _mm_cmpeq_epi8(_mm_max_epu8(off, span), span);
}

// The lanes of the test on the 16 bytes from p, as bits.
template <typename Test>
std::uint64_t Lanes(const Byte* p, Test test) {
  return static_cast<unsigned>(_mm_movemask_epi8(test(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)))));
}

// Written out rather than looped: the compiler keeps a loop of four here.
template <typename Test>
Classes Classify(const Byte* p, Test test) {
  Classes c;
  c.bits = Lanes(p, test) | Lanes(p + 16, test) << 16 | Lanes(p + 32, test) << 32 | Lanes(p + 48, test) << 48;
  c.next = static_cast<unsigned>(Lanes(p + kStep, test));
  return c;
}

// The bytes of one class and not of another: with classes of bytes from a bound up, those
// from the one bound up to the other.
Classes Below(const Classes& from, const Classes& to) { return {from.bits & ~to.bits, from.next & ~to.next}; }

// Bytes of `low` and above.
__m128i AtLeast(__m128i v, Byte low) {
  return _mm_cmpeq_epi8(_mm_max_epu8(v, _mm_set1_epi8(static_cast<char>(low))), v);
}

// Whether a byte of the 64 of a step passes the test: fewer steps than Classify, for bytes
// that are seldom there.
template <typename Test>
bool AnyOf(const Byte* p, Test test) {
  __m128i any = _mm_setzero_si128();
  for (std::size_t i = 0; i < kStep; i += 16) {
    any = _mm_or_si128(any, test(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i))));
  }
  return _mm_movemask_epi8(any) != 0;
}

// The leads whose second byte BeginsUtf8Character narrows, but those of four bytes: C0, C1,
// E0 and ED.
__m128i LeadOfNarrowSecond(__m128i v) {
  const __m128i c0 = _mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(static_cast<char>(0xFE))),
                                    _mm_set1_epi8(static_cast<char>(0xC0)));
  const __m128i e0 = _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xE0)));
  const __m128i ed = _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xED)));
  return _mm_or_si128(c0, _mm_or_si128(e0, ed));
}

// The leads of the 64 bytes from p that begin no character though continuation bytes follow:
// C0 and C1 always, E0 before 80 to 9F, ED before A0 to BF (the seconds that BeginsUtf8Character
// refuses, but those of leads of four bytes). The second byte is taken to be a continuation
// byte: a bit counts only for a lead that begins a whole sequence.
std::uint64_t RefusedLeads(const Byte* p) {
  const __m128i fe = _mm_set1_epi8(static_cast<char>(0xFE)), c0 = _mm_set1_epi8(static_cast<char>(0xC0)),
                e0 = _mm_set1_epi8(static_cast<char>(0xE0)), ed = _mm_set1_epi8(static_cast<char>(0xED));
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < kStep; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i upper = AtLeast(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1)), 0xA0);
    const __m128i refused = _mm_or_si128(_mm_cmpeq_epi8(_mm_and_si128(v, fe), c0),
                                         _mm_or_si128(_mm_andnot_si128(upper, _mm_cmpeq_epi8(v, e0)),
                                                      _mm_and_si128(upper, _mm_cmpeq_epi8(v, ed))));
    bits |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(refused))) << i;
  }
  return bits;
}

// Set bits, by halves; the builtin would be a library call on the machines without the
// instruction that the build must run on.
int Count(std::uint64_t bits) {
  bits -= bits >> 1 & 0x5555555555555555u;
  bits = (bits & 0x3333333333333333u) + (bits >> 2 & 0x3333333333333333u);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<int>((bits * 0x0101010101010101u) >> 56);
}

// The bytes of the step that the reading visits: from its start up to `to`.
std::uint64_t Visited(std::size_t k, std::size_t to) {
  return to - k >= kStep ? ~std::uint64_t{0} : (std::uint64_t{1} << (to - k)) - 1;
}

}  // namespace

std::size_t TallyShiftJisPairs(const Byte* p, std::size_t from, std::size_t to, std::size_t n, long long& score) {
  constexpr std::uint64_t kEven = 0x5555555555555555u;
  std::size_t k = from;
  while (k < to && k + kSeen <= n) {
    const Classes lead = Classify(p + k, [](__m128i v) { return _mm_or_si128(Within(v, 0x81, 0x9F), Within(v, 0xE0, 0xFC)); });
    const Classes trail = Classify(p + k, [](__m128i v) { return _mm_or_si128(Within(v, 0x40, 0x7E), Within(v, 0x80, 0xFC)); });
    const std::uint64_t visited = Visited(k, to);
    // A pair may start at each byte of a run of such bytes; the reading, which meets the run
    // at its first byte, takes every second one from there.
    const std::uint64_t could = lead.bits & trail.Ahead(1) & visited;
    const std::uint64_t starts = could & ~(could << 1);
    const std::uint64_t fromEven = could & ~(could + (starts & kEven));
    const std::uint64_t pairs = (fromEven & kEven) | (could & ~fromEven & ~kEven);
    score += 2 * Count(pairs);
    const std::size_t seen = to - k >= kStep ? kStep : to - k;
    k += seen + (pairs >> (seen - 1) & 1);
  }
  return TallyShiftJisPairsPlain(p, k, to, n, score);
}

std::size_t TallyUtf8(const Byte* p, std::size_t from, std::size_t to, std::size_t n, long long& score,
                      long long& strays, bool& throughout) {
  std::size_t k = from;
  while (k < to && k + kSeen <= n) {
    // Bytes from each bound up, as the classes of bytes between them.
    const Classes high = Classify(p + k, [](__m128i v) { return v; });
    const Classes fromC0 = Classify(p + k, [](__m128i v) { return AtLeast(v, 0xC0); });
    const Classes fromF0 = Classify(p + k, [](__m128i v) { return AtLeast(v, 0xF0); });
    const Classes cont = Below(high, fromC0);
    const std::uint64_t visited = Visited(k, to);
    const std::size_t seen = to - k >= kStep ? kStep : to - k;
    const std::uint64_t c1 = cont.Ahead(1), c2 = c1 & cont.Ahead(2), c3 = c2 & cont.Ahead(3);
    // Whether the step holds one of C0, C1, E0 or ED (used below), asked beside the other tests
    // of its bytes: asked after the counts, it made Japanese text 5% slower.
    const bool narrow = throughout && AnyOf(p + k, LeadOfNarrowSecond);
    // Whether a whole sequence of four bytes scores depends on its second byte: such steps,
    // rare in Japanese text, are read a character at a time.
    if ((fromF0.bits & c3 & visited) != 0) {
      k = TallyUtf8Plain(p, k, k + seen, n, score, strays, throughout);
      continue;
    }
    const Classes fromE0 = Classify(p + k, [](__m128i v) { return AtLeast(v, 0xE0); });
    const Classes fromF8 = Classify(p + k, [](__m128i v) { return AtLeast(v, 0xF8); });
    const std::uint64_t two = fromC0.bits & ~fromE0.bits, three = fromE0.bits & ~fromF0.bits;
    const std::uint64_t whole2 = two & c1, whole3 = three & c2;
    // Leads are never taken by a lead before them, so every one is met; a continuation byte
    // is taken by a whole sequence that reaches it, and met (a stray) otherwise. No whole
    // sequence of four bytes is here.
    const std::uint64_t taken = whole2 << 1 | whole3 << 1 | whole3 << 2;
    const std::uint64_t leads = fromC0.bits & ~fromF8.bits;
    const std::uint64_t missed = (fromF8.bits | (leads & ~(whole2 | whole3)) | (cont.bits & ~taken)) & visited;
    if (missed != 0) strays += Count(missed);  // UTF-8 text has no strays to count
    // Without a stray, every lead begins a whole sequence, whose second byte tells whether it
    // is a character where the lead is one of C0, C1, E0 or ED. Those are seldom in Japanese
    // text (Thai has E0 throughout, Korean many ED): looked for first. Once the text is known
    // to be no UTF-8, none of this is looked at.
    throughout = throughout && missed == 0;
    if (throughout && narrow) throughout = (RefusedLeads(p + k) & visited) == 0;
    score += 2 * Count(whole2 & visited) + 3 * Count(whole3 & visited);
    std::size_t next = k + seen;
    // A whole sequence that starts before `to` and ends after it is read whole.
    for (std::size_t back = 1; back <= 2 && back <= seen; ++back) {
      const std::size_t at = seen - back;
      const std::size_t length = (whole2 >> at & 1) ? 2 : (whole3 >> at & 1) ? 3 : 0;
      if (at + length > seen) next = k + at + length;
    }
    k = next;
  }
  return TallyUtf8Plain(p, k, to, n, score, strays, throughout);
}

#else

std::size_t TallyShiftJisPairs(const Byte* p, std::size_t from, std::size_t to, std::size_t n, long long& score) {
  return TallyShiftJisPairsPlain(p, from, to, n, score);
}

std::size_t TallyUtf8(const Byte* p, std::size_t from, std::size_t to, std::size_t n, long long& score,
                      long long& strays, bool& throughout) {
  return TallyUtf8Plain(p, from, to, n, score, strays, throughout);
}

#endif

}  // namespace datamerge
