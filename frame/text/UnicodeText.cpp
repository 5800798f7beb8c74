/*
 * Converts NUL-terminated text between UTF-8 and UTF-16. One template per direction does the work,
 * and the char16_t and uint16_t overloads only forward to it. Utf8TrailCount tells the UTF-8
 * reader how long each sequence is. Each converter writes a terminator before anything else, so
 * any early stop leaves a terminated, possibly empty, text.
 */
#include "frame/text/UnicodeText.h"

namespace {

// Subtracted after accumulating a sequence six bits per byte, by trail count.
constexpr uint32_t kUtf8Offsets[6] = {0x00000000u, 0x00003080u, 0x000E2080u,
                                      0x03C82080u, 0xFA082080u, 0x82082080u};

template <typename Unit>
int Utf8ToUtf16Impl(const char* source, Unit* destination, int capacity) {
  if (destination == nullptr || capacity < 1) return 0;
  destination[0] = 0;
  if (source == nullptr) return 0;
  const auto* s = reinterpret_cast<const unsigned char*>(source);
  int written = 0;
  while (*s != 0) {
    // Every trail byte is checked for the terminator before decoding, so a sequence cut short by
    // the end of the text ends the conversion instead of reading past it.
    int n = Utf8TrailCount(*s);
    bool cut = false;
    for (int k = 1; k <= n; ++k) {
      if (s[k] == 0) {
        cut = true;
        break;
      }
    }
    if (cut) break;
    uint32_t c = 0xFFFD;
    if (n <= 3) {
      uint32_t value = 0;
      // The tag bits are kept while accumulating and the offset removes them: C3 A9 gives
      // 0xC3*64+0xA9 = 0x3169, minus 0x3080 = 0xE9.
      for (int k = 0; k <= n; ++k) value = value * 64 + s[k];
      c = value - kUtf8Offsets[n];
    }
    // A value above U+10FFFF takes one unit, written as U+FFFD; the +1 below keeps room for the
    // terminator.
    int units = c <= 0xFFFF ? 1 : c < 0x110000 ? 2 : 1;
    if (written + units + 1 > capacity) break;
    if (c <= 0xFFFF) {
      destination[written++] = static_cast<Unit>(c);
    } else if (c < 0x110000) {
      // U+1F600 gives 0xD800+0x3D = 0xD83D, then 0xDC00+0x200 = 0xDE00.
      destination[written++] = static_cast<Unit>(0xD800 + ((c - 0x10000) >> 10));
      destination[written++] = static_cast<Unit>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      destination[written++] = static_cast<Unit>(0xFFFD);
    }
    s += n + 1;
  }
  destination[written] = 0;
  return written;
}

template <typename Unit>
int Utf16ToUtf8Impl(const Unit* source, char* destination, int destinationSize) {
  if (destination == nullptr || destinationSize < 1) return 0;
  destination[0] = 0;
  if (source == nullptr) return 0;
  int written = 0;
  for (const Unit* u = source; *u != 0; ++u) {
    uint32_t c = *u;
    if (c >= 0xD800 && c <= 0xDBFF) {
      // A high surrogate that is the last unit of the text reads the terminator here, which fails
      // the range test.
      uint32_t low = u[1];
      if (low < 0xDC00 || low > 0xDFFF) break;
      // 0x35FDC00 is (0xD800<<10) + 0xDC00 - 0x10000: D83D DE00 gives 0x1F600.
      c = (c << 10) + low - 0x35FDC00u;
      ++u;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      break;
    }
    unsigned char bytes[4];
    int n = 0;
    if (c < 0x80) {
      bytes[n++] = static_cast<unsigned char>(c);
    } else if (c < 0x800) {
      bytes[n++] = static_cast<unsigned char>(0xC0 | c >> 6);
      bytes[n++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    } else if (c <= 0xFFFF) {
      bytes[n++] = static_cast<unsigned char>(0xE0 | c >> 12);
      bytes[n++] = static_cast<unsigned char>(0x80 | (c >> 6 & 0x3F));
      bytes[n++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    } else if (c <= 0x10FFFF) {
      bytes[n++] = static_cast<unsigned char>(0xF0 | c >> 18);
      bytes[n++] = static_cast<unsigned char>(0x80 | (c >> 12 & 0x3F));
      bytes[n++] = static_cast<unsigned char>(0x80 | (c >> 6 & 0x3F));
      bytes[n++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    } else {
      continue;
    }
    // Checked after encoding, so a character that does not fit is left out whole.
    if (written + n + 1 > destinationSize) break;
    for (int k = 0; k < n; ++k) destination[written++] = static_cast<char>(bytes[k]);
  }
  destination[written] = 0;
  return written;
}

}  // namespace

int Utf8TrailCount(unsigned char byte) {
  // Continuation bytes 0x80-0xBF also give 0, so the UTF-8 reader takes a stray one as a character
  // of that value.
  if (byte < 0xC0) return 0;
  if (byte < 0xE0) return 1;
  if (byte < 0xF0) return 2;
  if (byte < 0xF8) return 3;
  if (byte < 0xFC) return 4;
  return 5;
}

int Utf8ToUtf16(const char* source, char16_t* destination, int capacity) {
  return Utf8ToUtf16Impl(source, destination, capacity);
}
int Utf8ToUtf16(const char* source, uint16_t* destination, int capacity) {
  return Utf8ToUtf16Impl(source, destination, capacity);
}
int Utf16ToUtf8(const char16_t* source, char* destination, int destinationSize) {
  return Utf16ToUtf8Impl(source, destination, destinationSize);
}
int Utf16ToUtf8(const uint16_t* source, char* destination, int destinationSize) {
  return Utf16ToUtf8Impl(source, destination, destinationSize);
}
