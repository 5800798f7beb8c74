#include "frame/text/CodePageText.h"

#include <windows.h>

#include <climits>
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

bool AppendShiftJisAsUtf8(const char* source, std::size_t length, std::string& target) {
  if (source == nullptr) return length == 0;
  // A byte below 0x80 gives one byte and any other at most three, a pair taken together
  // (lead and trail) at most three too: room for that much means the text is never moved while
  // it grows, and untouched room costs no memory.
  std::size_t high = 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(source);
  for (std::size_t k = 0; k < length; ++k) high += bytes[k] >> 7;
  target.reserve(target.size() + length + 2 * high);
  std::vector<char> utf8;
  return DecodePieces(932, source, length, [&](const WCHAR* units, int count) {
    // No unit of the page gives more than three bytes.
    const std::size_t most = static_cast<std::size_t>(count) * 3;
    if (most > static_cast<std::size_t>(INT_MAX)) return false;
    if (utf8.size() < most) utf8.resize(most);
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, units, count, utf8.data(), static_cast<int>(most),
                                          nullptr, nullptr);
    if (bytes <= 0) return false;
    target.append(utf8.data(), static_cast<std::size_t>(bytes));
    return true;
  });
}
