#include "frame/text/CodePageText.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Texts are converted a piece at a time, so that the UTF-16 step needs a small buffer that
// stays in the cache instead of one as large as the text.
constexpr std::size_t kPiece = 64 * 1024;

bool StartsCharacter(unsigned char byte) { return byte < 0x40; }

// Where the piece that starts at `begin` ends: within kPiece bytes, just before a byte below
// 0x40. The double-byte pages have no trail byte that low and UTF-8 has no continuation byte
// below 0x80, so such a byte always starts a character whatever precedes it, and the pieces
// convert exactly as the whole text would.
std::size_t PieceEnd(const unsigned char* s, std::size_t begin, std::size_t length) {
  if (length - begin <= kPiece) return length;
  for (std::size_t k = begin + kPiece; k > begin; --k) {
    if (StartsCharacter(s[k])) return k;
  }
  for (std::size_t k = begin + kPiece + 1; k < length; ++k) {
    if (StartsCharacter(s[k])) return k;
  }
  return length;
}

// Decodes `length` bytes of page `from` piece by piece and hands each piece's UTF-16 units to
// emit(units, count), which returns false to stop.
template <typename Emit>
bool DecodePieces(UINT from, const char* source, std::size_t length, Emit&& emit) {
  WCHAR small[512];
  std::vector<WCHAR> large;
  const auto* bytes = reinterpret_cast<const unsigned char*>(source);
  for (std::size_t begin = 0; begin < length;) {
    const std::size_t end = PieceEnd(bytes, begin, length);
    const std::size_t count = end - begin;
    if (count > static_cast<std::size_t>(INT_MAX)) return false;
    WCHAR* units = small;
    if (count > std::size(small)) {
      if (large.size() < count) large.resize(count);
      units = large.data();
    }
    // No byte gives more than one unit, so a buffer of one unit per byte is written directly.
    const int decoded = MultiByteToWideChar(from, 0, source + begin, static_cast<int>(count), units,
                                            static_cast<int>(count));
    if (decoded <= 0 || !emit(units, decoded)) return false;
    begin = end;
  }
  return true;
}

int Convert(UINT from, UINT to, const char* source, char* destination, int destinationSize) {
  if (destination == nullptr || destinationSize < 1) return 0;
  destination[0] = 0;
  if (source == nullptr) return 0;
  const std::size_t room = static_cast<std::size_t>(destinationSize) - 1;  // the terminator's byte kept
  std::size_t written = 0;
  const bool done = DecodePieces(from, source, std::strlen(source), [&](const WCHAR* units, int count) {
    // A size of 0 would ask for the length instead of converting.
    if (written == room) return false;
    const int bytes = WideCharToMultiByte(to, 0, units, count, destination + written,
                                          static_cast<int>(room - written), nullptr, nullptr);
    if (bytes <= 0) return false;
    written += static_cast<std::size_t>(bytes);
    return true;
  });
  if (!done) {
    destination[0] = 0;
    return 0;
  }
  destination[written] = 0;
  return static_cast<int>(written);
}

}  // namespace

int ShiftJisToUtf8(const char* source, char* destination, int destinationSize) {
  return Convert(932, CP_UTF8, source, destination, destinationSize);
}

int Utf8ToShiftJis(const char* source, char* destination, int destinationSize) {
  return Convert(CP_UTF8, 932, source, destination, destinationSize);
}

int KoreanToUtf8(const char* source, char* destination, int destinationSize) {
  return Convert(949, CP_UTF8, source, destination, destinationSize);
}

namespace {

// Shift-JIS straight to UTF-8, read once from the platform's own converter so that the
// result is byte for byte what the UTF-16 route gives. An entry holds the UTF-8 bytes of a
// single byte or of a lead and the byte after it (low three bytes), how many UTF-8 bytes there
// are (bits 24-26), whether those are the usual three from all the bytes given (bit 27) and how
// many source bytes it takes (bits 28-30): a lead whose pair is
// undefined may take only itself, as the converter does. Bit 31 of a single byte's entry marks
// a lead byte. One word an entry, so that an entry is one load and its bytes one store.
class ShiftJisTable {
 public:
  static constexpr std::uint32_t kLead = 0x80000000u;
  // Set on an entry that gives three bytes and takes all it was given (a pair's two bytes).
  static constexpr std::uint32_t kThree = 0x08000000u;

  static const ShiftJisTable& Get() {
    static const ShiftJisTable table;
    return table;
  }

  bool ok() const { return ok_; }
  bool asciiIsIdentity() const { return asciiIdentity_; }
  std::uint32_t single(unsigned char c) const { return single_[c]; }
  std::uint32_t pair(unsigned char c, unsigned char d) const { return pairs_[static_cast<std::size_t>(c) << 8 | d]; }

  static std::size_t Length(std::uint32_t entry) { return entry >> 24 & 0x7; }
  static std::size_t Taken(std::uint32_t entry) { return entry >> 28 & 0x7; }

 private:
  ShiftJisTable() : pairs_(65536) {
    bool lead[256] = {};
    for (int c = 0; c < 256 && ok_; ++c) {
      const char one[1] = {static_cast<char>(c)};
      ok_ = Fill(single_[c], one, 1);
      lead[c] = IsDBCSLeadByteEx(932, static_cast<BYTE>(c)) != FALSE;
      if (lead[c]) single_[c] |= kLead;
      if (c < 0x80) asciiIdentity_ = asciiIdentity_ && single_[c] == (0x11000000u | static_cast<std::uint32_t>(c));
    }
    for (int c = 0; c < 256 && ok_; ++c) {
      if (!lead[c]) continue;
      for (int d = 0; d < 256 && ok_; ++d) {
        const char two[2] = {static_cast<char>(c), static_cast<char>(d)};
        ok_ = Fill(pairs_[static_cast<std::size_t>(c) << 8 | d], two, 2);
      }
    }
  }

  // The first unit that the converter makes of source, and how many bytes it took.
  static bool Fill(std::uint32_t& entry, const char* source, int count) {
    WCHAR units[2];
    const int made = MultiByteToWideChar(932, 0, source, count, units, 2);
    if (made <= 0) return false;
    // Two units from two bytes: the lead stood alone and its neighbour starts afresh.
    const std::uint32_t taken = made == 1 ? static_cast<std::uint32_t>(count) : 1;
    unsigned char bytes[3] = {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, units, 1, reinterpret_cast<char*>(bytes), 3, nullptr, nullptr);
    if (length <= 0 || length > 3) return false;
    entry = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
            static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(length) << 24 | taken << 28;
    if (length == 3 && taken == static_cast<std::uint32_t>(count)) entry |= kThree;
    return true;
  }

  bool ok_ = true;
  bool asciiIdentity_ = true;
  std::uint32_t single_[256] = {};
  std::vector<std::uint32_t> pairs_;
};

// Bytes the converter may write past what it keeps: whole words and sixteen-byte runs are
// stored at once.
constexpr std::size_t kSlack = 16;

// Converts s[0, length) into out, which has room for 3 * length + kSlack bytes; returns the
// bytes kept.
std::size_t ConvertShiftJis(const ShiftJisTable& table, const unsigned char* s, std::size_t length, char* out) {
  std::size_t k = 0, used = 0;
  while (k < length) {
    if (s[k] < 0x80) {
      // A run of ASCII is copied as it is, sixteen or eight bytes a step.
#if defined(__SSE2__)
      while (k + 16 <= length) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + used), v);
        const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));
        if (high != 0) {
          const std::size_t run = static_cast<std::size_t>(__builtin_ctz(high));
          k += run;
          used += run;
          break;
        }
        k += 16;
        used += 16;
      }
#endif
      while (k + 8 <= length) {
        std::uint64_t word;
        std::memcpy(&word, s + k, 8);
        std::memcpy(out + used, &word, 8);
        const std::uint64_t high = word & 0x8080808080808080u;
        if (high != 0) {
          const std::size_t run = static_cast<std::size_t>(__builtin_ctzll(high)) / 8;
          k += run;
          used += run;
          break;
        }
        k += 8;
        used += 8;
      }
      while (k < length && s[k] < 0x80) out[used++] = static_cast<char>(s[k++]);
      continue;
    }
    // Characters of two bytes and half-width katakana, one table entry each. The usual entry
    // (a whole pair or one byte giving three bytes) steps by constants, so that the next
    // character is read without waiting for this one's entry.
    do {
      const unsigned char c = s[k];
      std::uint32_t e = table.single(c);
      if ((e & ShiftJisTable::kLead) != 0 && k + 1 < length) {
        e = table.pair(c, s[k + 1]);
        std::memcpy(out + used, &e, 4);
        if ((e & ShiftJisTable::kThree) != 0) {
          used += 3;
          k += 2;
          continue;
        }
      } else {
        std::memcpy(out + used, &e, 4);
        if ((e & ShiftJisTable::kThree) != 0) {
          used += 3;
          k += 1;
          continue;
        }
      }
      used += ShiftJisTable::Length(e);
      k += ShiftJisTable::Taken(e);
    } while (k < length && s[k] >= 0x80);
  }
  return used;
}

// Bytes of 0x80 and above among s[0, n).
std::size_t HighBytes(const unsigned char* s, std::size_t n) {
  std::size_t high = 0, k = 0;
#if defined(__SSE2__)
  // Counted per byte lane, summed before a lane could pass 255.
  const __m128i zero = _mm_setzero_si128();
  while (k + 16 <= n) {
    __m128i lanes = zero;
    for (int i = 0; i < 255 && k + 16 <= n; ++i, k += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k));
      lanes = _mm_sub_epi8(lanes, _mm_cmplt_epi8(v, zero));
    }
    const __m128i sums = _mm_sad_epu8(lanes, zero);
    high += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) + static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
  }
#endif
  for (; k < n; ++k) high += s[k] >> 7;
  return high;
}

}  // namespace

bool AppendShiftJisAsUtf8(const char* source, std::size_t length, std::string& target) {
  if (source == nullptr) return length == 0;
  const ShiftJisTable& table = ShiftJisTable::Get();
  if (!table.ok() || !table.asciiIsIdentity()) return false;
  const auto* s = reinterpret_cast<const unsigned char*>(source);
  // A byte below 0x80 gives one byte and any other at most three, a pair taken together (lead
  // and trail) at most three too: room for that much means the text is never moved while it
  // grows, and untouched room costs no memory.
  // A caller that reserved for a whole text converted in parts is not made to count again.
  if (target.capacity() - target.size() < length) target.reserve(target.size() + length + 2 * HighBytes(s, length));

  // Converted a block at a time: straight into the target while its room holds a block's
  // most, else through a small buffer that stays in the cache. A block never ends between a
  // lead and its trail byte, or the pair would convert as two characters.
  constexpr std::size_t kBlock = 16 * 1024;
  char buffer[3 * kBlock + kSlack];
  for (std::size_t k = 0; k < length;) {
    std::size_t end = std::min(length, k + kBlock);
    if (end < length) {
      // Just after a byte below 0x40: such a byte is never a trail byte, so it stands alone and
      // a character starts after it.
      std::size_t cut = end;
      while (cut > k && s[cut - 1] >= 0x40) --cut;
      if (cut == k) {
        while (end < length && s[end - 1] >= 0x40) ++end;
      } else {
        end = cut;
      }
    }
    const std::size_t count = end - k;
    const std::size_t size = target.size();
    const std::size_t most = count + 2 * HighBytes(s + k, count) + kSlack;
    if (target.capacity() - size >= most) {
      // The room is zeroed first (the string's rule); the converter then writes over bytes
      // that are in the cache.
      target.resize(size + most);
      target.resize(size + ConvertShiftJis(table, s + k, count, target.data() + size));
    } else if (count <= kBlock) {
      target.append(buffer, ConvertShiftJis(table, s + k, count, buffer));
    } else {
      // A long stretch without such a byte.
      std::string spill(3 * count + kSlack, '\0');
      target.append(spill.data(), ConvertShiftJis(table, s + k, count, spill.data()));
    }
    k = end;
  }
  return true;
}
