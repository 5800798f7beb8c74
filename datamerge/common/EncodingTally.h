#pragma once
// The byte counts behind the encoding test: bytes in Shift_JIS pairs, bytes in UTF-8
// sequences, and high bytes that start no UTF-8 sequence. Each reading
// starts at `from`, where a character starts, reads on until it has passed `to` and looks at
// most three bytes ahead, never at p[n] or past it. It adds to its count and returns where the
// next reading starts. n is the text's end on its last piece; on the pieces before, it lies
// three bytes or more past `to`, so that only the text's end can cut a character short.
//
// The readings test 64 bytes a step where SSE2 is there; the Plain ones, a character a step,
// are what they must equal.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace datamerge {

inline bool InByteRange(unsigned char c, unsigned char low, unsigned char high) { return c >= low && c <= high; }

// Steps k over whole eight-byte runs of ASCII within the first n bytes. Every reading takes
// an ASCII byte met at the start of a character alone and moves on by one, so it may skip
// such runs at once.
inline std::size_t SkipAscii(const unsigned char* p, std::size_t k, std::size_t n) {
  while (k + 8 <= n) {
    std::uint64_t word;
    std::memcpy(&word, p + k, 8);
    if (word & 0x8080808080808080u) break;
    k += 8;
  }
  return k;
}

// Counts the bytes of the characters of two bytes (pair) and of three (triple) from k on,
// past `to`, stepping one byte over any that starts neither; returns where it stopped.
template <typename Pair, typename Triple>
std::size_t CountCharacters(const unsigned char* p, std::size_t k, std::size_t to, std::size_t n, Pair pair,
                            Triple triple, long long& score) {
  while (k < to && k + 1 < n) {
    const unsigned char c = p[k], d = p[k + 1];
    if (pair(c, d)) {
      score += 2;
      k += 2;
    } else if (k + 2 < n && triple(c, d, p[k + 2])) {
      score += 3;
      k += 3;
    } else {
      k = c < 0x80 ? SkipAscii(p, k + 1, n) : k + 1;
    }
  }
  return k;
}

std::size_t TallyShiftJisPairs(const unsigned char* p, std::size_t from, std::size_t to, std::size_t n,
                               long long& score);
// Whether a lead byte and the byte after it can begin a character in UTF-8 as the standard
// has it: no form longer than it needs (C0, C1, E0 80 to E0 9F, F0 80 to F0 8F), no surrogate
// (ED A0 to ED BF), nothing past U+10FFFF (F4 90 and up, F5 to FF). Every other byte of such a
// character is a continuation byte of any value.
inline bool BeginsUtf8Character(unsigned char lead, unsigned char second) {
  switch (lead) {
    case 0xE0: return InByteRange(second, 0xA0, 0xBF);
    case 0xED: return InByteRange(second, 0x80, 0x9F);
    case 0xF0: return InByteRange(second, 0x90, 0xBF);
    case 0xF4: return InByteRange(second, 0x80, 0x8F);
    default: return (InByteRange(lead, 0xC2, 0xEF) || InByteRange(lead, 0xF1, 0xF3)) && InByteRange(second, 0x80, 0xBF);
  }
}

// UTF-8 read a sequence at a time (a lead and its continuation bytes): score counts the bytes of
// sequences of two and three bytes and of four-byte ones that are characters (F0 90 to F4 8F
// and two more); strays, the high bytes that start no whole sequence. A sequence cut by n counts
// in neither. Both counts take a sequence of two or three bytes whatever its second byte.
// throughout is cleared at the first byte that keeps the text from being UTF-8 as the standard
// has it: a stray, a sequence that BeginsUtf8Character refuses, or one cut by n (the text ends
// inside a character).
std::size_t TallyUtf8(const unsigned char* p, std::size_t from, std::size_t to, std::size_t n, long long& score,
                      long long& strays, bool& throughout);

std::size_t TallyShiftJisPairsPlain(const unsigned char* p, std::size_t from, std::size_t to, std::size_t n,
                                    long long& score);
std::size_t TallyUtf8Plain(const unsigned char* p, std::size_t from, std::size_t to, std::size_t n, long long& score,
                           long long& strays, bool& throughout);

}  // namespace datamerge
