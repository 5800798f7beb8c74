// Character stepping and bounded copies shared by the markup readers. Engine text is held in
// the engine charset; a multi-byte character is always taken whole.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstring>
#include <string>

#include "engine/requests/Charset.h"
#include "engine/requests/EngineGlobals.h"

// The engine charset, 0 (Shift-JIS) while no block exists.
inline int MarkupCharset() {
  EngineGlobals* g = Engine();
  return g ? g->charset : 0;
}

// Bytes of the character at p, never reaching past the terminating zero (1 at the terminator, so
// that callers that test for it first always move on).
inline size_t CharBytes(const char* p, int charset) {
  int n = CharacterLength(p, charset);
  return n > 0 ? static_cast<size_t>(n) : 1;
}

// Appends the character when the result stays within max bytes; false when it does not fit,
// so that long texts are cut at a character boundary.
inline bool AppendChar(std::string& out, const char* p, size_t bytes, size_t max) {
  if (out.size() + bytes > max) return false;
  out.append(p, bytes);
  return true;
}

// A text that takes whole characters up to max bytes and, once one did not fit, no more (so a
// long text is cut, never thinned out).
struct BoundedText {
  explicit BoundedText(size_t limit) : max(limit) {}
  void Append(const char* p, size_t bytes) {
    if (full) return;
    if (text.size() + bytes > max) {
      full = true;
      return;
    }
    text.append(p, bytes);
  }
  void Clear() {
    text.clear();
    full = false;
  }
  std::string text;
  size_t max;
  bool full = false;
};

// The text cut to at most max bytes at a character boundary.
inline std::string CutText(const char* text, size_t max, int charset) {
  std::string out;
  if (!text) return out;
  for (const char* p = text; *p;) {
    size_t n = CharBytes(p, charset);
    if (!AppendChar(out, p, n, max)) break;
    p += n;
  }
  return out;
}

// A decimal real: leading blanks, an optional sign, digits with an optional point and exponent;
// 0 when there is no number. Read the same whatever the process locale.
inline double ParseDecimalReal(const char* text) {
  if (!text) return 0.0;
  while (*text == ' ') ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  double value = 0.0;
  std::from_chars(text, text + std::strlen(text), value, std::chars_format::general);
  return negative ? -value : value;
}
