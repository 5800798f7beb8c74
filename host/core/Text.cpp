/*
 * Converts text between the system code page ("platform" bytes), UTF-16 and UTF-8, and measures
 * how much of a string fits a buffer of a given size. When FOLIX_HOST_WINSHIM is defined, platform
 * conversions use the Windows code-page calls; otherwise only ASCII counts as representable. UTF-8
 * and UTF-16 are converted by hand, with malformed input becoming U+FFFD, and the platform/UTF-8
 * pair goes through UTF-16. The Fit functions leave room for a terminator without splitting a
 * character, and CopyPlatformOut copies the prefix that FitPlatform allows and adds a NUL.
 */
#include "host/core/Text.h"

#include <algorithm>
#include <cstdint>

#ifdef FOLIX_HOST_WINSHIM
#include <windows.h>
#endif

namespace host {

std::u16string PlatformToUtf16(std::string_view bytes) {
  if (bytes.empty()) return {};
#ifdef FOLIX_HOST_WINSHIM
  // The first call, with a null output, returns the number of UTF-16 units needed. The second call
  // fills a string of exactly that size.
  int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  if (n <= 0) return {};
  std::u16string out(static_cast<std::size_t>(n), u'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()),
                      reinterpret_cast<LPWSTR>(out.data()), n);
  return out;
#else
  std::u16string out;
  for (unsigned char c : bytes) out.push_back(c < 0x80 ? c : u'\uFFFD');
  return out;
#endif
}

std::string Utf16ToPlatform(std::u16string_view text, bool* usedDefault) {
  // Cleared first so that *usedDefault reads false on every early return, including empty input
  // and a failed conversion.
  if (usedDefault) *usedDefault = false;
  if (text.empty()) return {};
#ifdef FOLIX_HOST_WINSHIM
  BOOL used = FALSE;
  auto src = reinterpret_cast<LPCWSTR>(text.data());
  int len = static_cast<int>(text.size());
  int n = WideCharToMultiByte(CP_ACP, 0, src, len, nullptr, 0, nullptr, &used);
  if (n <= 0) return {};
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, src, len, out.data(), n, nullptr, &used);
  if (usedDefault) *usedDefault = used != FALSE;
  return out;
#else
  std::string out;
  for (char16_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('?');
      if (usedDefault) *usedDefault = true;
    }
  }
  return out;
#endif
}

std::u16string Utf8ToUtf16(std::string_view bytes) {
  std::u16string out;
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  while (i < n) {
    unsigned char c = at(i);
    uint32_t cp;
    std::size_t len;
    if (c < 0x80) {
      cp = c;
      len = 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
      cp = c & 0x1F;
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      cp = c & 0x0F;
      len = 3;
    } else if (c >= 0xF0 && c <= 0xF4) {
      cp = c & 0x07;
      len = 4;
    } else {
      out.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    std::size_t k = 1;
    // The loop stops at the first byte that is not a continuation byte, or at the end of the
    // input. k then counts the bytes consumed, so E2 82 41 stops with k = 2.
    for (; k < len && i + k < n && (at(i + k) & 0xC0) == 0x80; ++k) cp = (cp << 6) | (at(i + k) & 0x3F);
    bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    // Several cases become a single U+FFFD covering the k bytes read: a truncated sequence, an
    // overlong form (E0 80 80 decodes to 0), a value past U+10FFFF, or a surrogate. Decoding then
    // resumes at the byte that broke the sequence.
    if (k < len || overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(u'\uFFFD');
      i += k;  // the bytes read so far form one bad sequence
      continue;
    }
    if (cp >= 0x10000) {
      // For U+1F600, subtracting 0x10000 gives 0xF600. The high unit is 0xD800 + 0x3D = 0xD83D and
      // the low unit is 0xDC00 + 0x200 = 0xDE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    uint32_t cp = text[i];
    // A valid pair uses both units. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

// Walks whole characters and stops before the first one that would go past max - 1 bytes. With max
// 4 the room is 3, so a two-byte DBCS character at index 2 gives 2 + 2 > 3 and the walk stops at
// 2.
std::size_t FitPlatform(std::string_view bytes, std::size_t max) {
  if (max == 0) return 0;
  std::size_t room = max - 1, i = 0;
  while (i < bytes.size()) {
    std::size_t len = 1;
#ifdef FOLIX_HOST_WINSHIM
    if (IsDBCSLeadByte(static_cast<BYTE>(bytes[i])) && i + 1 < bytes.size()) len = 2;
#endif
    if (i + len > room) break;
    i += len;
  }
  return i;
}

// The cut at max - 1 moves back to the start of the character that straddles it. For 61 E2 82 AC
// with max 3, end 2 lands on 82 and steps back to 1.
std::size_t FitUtf8(std::string_view bytes, std::size_t max) {
  if (max == 0) return 0;
  std::size_t end = std::min(bytes.size(), max - 1);
  if (end == bytes.size()) return end;
  // Step back over continuation bytes so the cut falls before a lead byte.
  while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) --end;
  return end;
}

// For "a" followed by D83D DE00 with max 3, the cut at 2 would separate the pair, so the function
// returns 1.
std::size_t FitUtf16(std::u16string_view text, std::size_t max) {
  if (max == 0) return 0;
  std::size_t end = std::min(text.size(), max - 1);
  if (end < text.size() && end > 0 && text[end] >= 0xDC00 && text[end] <= 0xDFFF &&
      text[end - 1] >= 0xD800 && text[end - 1] <= 0xDBFF)
    --end;
  return end;
}

std::size_t CopyPlatformOut(std::string_view bytes, char* buffer, std::size_t max) {
  std::size_t n = FitPlatform(bytes, max);
  std::copy_n(bytes.data(), n, buffer);
  buffer[n] = '\0';
  return n;
}

// Rejects where Utf8ToUtf16 replaces. Leads are matched by bit pattern, so C0 80 fails the minimum
// check and F5..F7 fail the 0x10FFFF limit.
bool ValidUtf8(std::string_view s) {
  size_t i = 0, n = s.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len;
    uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4, cp = c & 0x07;
    } else {
      return false;
    }
    if (i + len > n) return false;
    for (size_t k = 1; k < len; ++k) {
      unsigned char t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (t & 0x3F);
    }
    uint32_t minimum = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

// Utf8ToPlatform turns malformed UTF-8 into U+FFFD first, and the platform step may then replace
// that with its default character.
std::string PlatformToUtf8(std::string_view bytes) { return Utf16ToUtf8(PlatformToUtf16(bytes)); }

std::string Utf8ToPlatform(std::string_view bytes) { return Utf16ToPlatform(Utf8ToUtf16(bytes)); }

}  // namespace host
