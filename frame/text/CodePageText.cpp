#include "frame/text/CodePageText.h"

#include <windows.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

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
// single byte or of a lead and the byte after it, and how many source bytes it takes: a lead
// whose pair is undefined may take only itself, as the converter does.
class ShiftJisTable {
 public:
  struct Entry {
    unsigned char length;  // UTF-8 bytes, 1 to 3
    unsigned char taken;   // source bytes, 1 or 2
    char bytes[3];
  };

  static const ShiftJisTable& Get() {
    static const ShiftJisTable table;
    return table;
  }

  bool ok() const { return ok_; }
  bool asciiIsIdentity() const { return asciiIdentity_; }
  bool lead(unsigned char c) const { return lead_[c]; }
  const Entry& single(unsigned char c) const { return single_[c]; }
  const Entry& pair(unsigned char c, unsigned char d) const { return pairs_[static_cast<std::size_t>(c) << 8 | d]; }

 private:
  ShiftJisTable() : pairs_(65536) {
    for (int c = 0; c < 256 && ok_; ++c) {
      const char one[1] = {static_cast<char>(c)};
      ok_ = Fill(single_[c], one, 1);
      lead_[c] = IsDBCSLeadByteEx(932, static_cast<BYTE>(c)) != FALSE;
      if (c < 0x80) asciiIdentity_ = asciiIdentity_ && single_[c].length == 1 && single_[c].bytes[0] == c;
    }
    for (int c = 0; c < 256 && ok_; ++c) {
      if (!lead_[c]) continue;
      for (int d = 0; d < 256 && ok_; ++d) {
        const char two[2] = {static_cast<char>(c), static_cast<char>(d)};
        ok_ = Fill(pairs_[static_cast<std::size_t>(c) << 8 | d], two, 2);
      }
    }
  }

  // The first unit that the converter makes of source, and how many bytes it took.
  static bool Fill(Entry& entry, const char* source, int count) {
    WCHAR units[2];
    const int made = MultiByteToWideChar(932, 0, source, count, units, 2);
    if (made <= 0) return false;
    // Two units from two bytes: the lead stood alone and its neighbour starts afresh.
    entry.taken = static_cast<unsigned char>(made == 1 ? count : 1);
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, units, 1, entry.bytes, 3, nullptr, nullptr);
    if (bytes <= 0 || bytes > 3) return false;
    entry.length = static_cast<unsigned char>(bytes);
    return true;
  }

  bool ok_ = true;
  bool asciiIdentity_ = true;
  bool lead_[256] = {};
  Entry single_[256] = {};
  std::vector<Entry> pairs_;
};

// Bytes below 0x80 in the eight bytes at p: their count from the start, 8 for all.
std::size_t AsciiPrefix(const unsigned char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  const std::uint64_t high = word & 0x8080808080808080u;
  return high == 0 ? 8 : static_cast<std::size_t>(__builtin_ctzll(high)) / 8;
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
  if (target.capacity() - target.size() < length) {
    std::size_t high = 0;
    for (std::size_t k = 0; k < length; ++k) high += s[k] >> 7;
    target.reserve(target.size() + length + 2 * high);
  }

  // Converted a block at a time into a small buffer that stays in the cache.
  constexpr std::size_t kBlock = 16 * 1024;
  char block[kBlock + 8];
  std::size_t used = 0;
  for (std::size_t k = 0; k < length;) {
    if (used > kBlock - 8) {
      target.append(block, used);
      used = 0;
    }
    if (s[k] < 0x80) {
      // A run of ASCII is copied as it is, eight bytes a step.
      std::size_t run = 1;
      if (k + 8 <= length) {
        run = AsciiPrefix(s + k);
        if (run == 8) {
          std::memcpy(block + used, s + k, 8);
          used += 8;
          k += 8;
          continue;
        }
      }
      std::memcpy(block + used, s + k, run);
      used += run;
      k += run;
      continue;
    }
    const ShiftJisTable::Entry& e =
        table.lead(s[k]) && k + 1 < length ? table.pair(s[k], s[k + 1]) : table.single(s[k]);
    std::memcpy(block + used, e.bytes, 3);
    used += e.length;
    k += e.taken;
  }
  target.append(block, used);
  return true;
}
