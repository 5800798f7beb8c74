#include "datamerge/common/TextEncoding.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "frame/text/CodePageText.h"

namespace datamerge {

namespace {

using Byte = unsigned char;

std::string_view UpToNul(std::string_view text) {
  std::size_t nul = text.find('\0');
  return nul == std::string_view::npos ? text : text.substr(0, nul);
}

bool InRange(Byte c, Byte low, Byte high) { return c >= low && c <= high; }

// Steps k over whole eight-byte runs of ASCII. Every test below takes an ASCII byte met at
// the start of a character alone and moves on by one, so it may skip such runs at once.
std::size_t SkipAscii(std::string_view t, std::size_t k) {
  while (k + 8 <= t.size()) {
    std::uint64_t word;
    std::memcpy(&word, t.data() + k, 8);
    if (word & 0x8080808080808080u) break;
    k += 8;
  }
  return k;
}

bool StartsWith(std::string_view text, std::size_t at, std::string_view what) {
  return text.substr(at, what.size()) == what;
}

// EUC-JP never holds the bytes 0x80-0x8D and 0x90-0xA0, nor a lead byte without its trail
// bytes; Shift_JIS text uses those all the time (its lead bytes 0x81-0x9F, a half-width
// katakana before ASCII). Such a text is no EUC-JP, however its pairs score. A sequence cut
// by the end of the text is let pass.
bool IsWellFormedEucJp(std::string_view t) {
  std::size_t n = t.size();
  for (std::size_t k = 0; k < n;) {
    Byte c = static_cast<Byte>(t[k]);
    if (c < 0x80) {
      k = SkipAscii(t, k + 1);
      continue;
    }
    std::size_t need;
    if (c == 0x8E) {
      need = 1;
      if (k + 1 < n && !InRange(static_cast<Byte>(t[k + 1]), 0xA1, 0xDF)) return false;
    } else if (c == 0x8F) {
      need = 2;
    } else if (InRange(c, 0xA1, 0xFE)) {
      need = 1;
    } else {
      return false;
    }
    if (c != 0x8E) {
      for (std::size_t i = 1; i <= need && k + i < n; ++i) {
        if (!InRange(static_cast<Byte>(t[k + i]), 0xA1, 0xFE)) return false;
      }
    }
    k += need + 1;
  }
  return true;
}

// Bytes of 0x80 and above that start no UTF-8 sequence of one lead and its continuation
// bytes: half-width katakana of Shift_JIS mostly stand alone like this. A sequence cut by
// the end of the text is let pass.
long MalformedUtf8Count(std::string_view t) {
  std::size_t n = t.size();
  long bad = 0;
  for (std::size_t k = 0; k < n;) {
    Byte c = static_cast<Byte>(t[k]);
    std::size_t trail = c < 0x80 ? 0 : c < 0xC0 ? 99 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : c < 0xF8 ? 3 : 99;
    if (trail == 0) {
      k = SkipAscii(t, k + 1);
      continue;
    }
    bool ok = trail != 99;
    for (std::size_t i = 1; ok && i <= trail && k + i < n; ++i) {
      ok = InRange(static_cast<Byte>(t[k + i]), 0x80, 0xBF);
    }
    if (ok) {
      k += trail + 1;
    } else {
      ++bad;
      ++k;
    }
  }
  return bad;
}

}  // namespace

int DetectTextEncoding(std::string_view text) {
  const std::string_view t = UpToNul(text);
  const std::size_t n = t.size();
  auto at = [&](std::size_t k) { return static_cast<Byte>(t[k]); };

  // Without early exits, so that the compiler can take many bytes a step.
  const auto* bytes = reinterpret_cast<const Byte*>(t.data());
  Byte control = 0, highOrEscape = 0;
  for (std::size_t k = 0; k < n; ++k) {
    Byte c = bytes[k];
    control |= static_cast<Byte>(static_cast<Byte>(c - 0x01) < 6) | static_cast<Byte>(c == 0x7F) |
               static_cast<Byte>(c == 0xFF);
    highOrEscape |= static_cast<Byte>(c == 0x1B) | static_cast<Byte>(c >= 0x80);
  }
  if (control) return kEncodingNonText;
  if (!highOrEscape) return kEncodingAscii;

  for (std::size_t k = t.find('\x1B'); k != std::string_view::npos && k + 2 < n; k = t.find('\x1B', k + 1)) {
    if (StartsWith(t, k, "\x1B$@") || StartsWith(t, k, "\x1B$B") || StartsWith(t, k, "\x1B(B") ||
        StartsWith(t, k, "\x1B(J") || StartsWith(t, k, "\x1B(I")) {
      return kEncodingIso2022Jp;
    }
    if (k + 3 < n && StartsWith(t, k, "\x1B$(D")) return kEncodingIso2022Jp;
    if (k + 5 < n && StartsWith(t, k, "\x1B&@\x1B$B")) return kEncodingIso2022Jp;
  }

  long sjis = 0;
  for (std::size_t k = 0; k + 1 < n;) {
    Byte c = at(k), d = at(k + 1);
    if (IsShiftJisLeadByte(c) &&
        (InRange(d, 0x40, 0x7E) || InRange(d, 0x80, 0xFC))) {
      sjis += 2;
      k += 2;
    } else {
      k = c < 0x80 ? SkipAscii(t, k + 1) : k + 1;
    }
  }

  long euc = 0;
  for (std::size_t k = 0; k + 1 < n;) {
    Byte c = at(k), d = at(k + 1);
    if ((InRange(c, 0xA1, 0xFE) && InRange(d, 0xA1, 0xFE)) || (c == 0x8E && InRange(d, 0xA1, 0xDF))) {
      euc += 2;
      k += 2;
    } else if (k + 2 < n && c == 0x8F && InRange(d, 0xA1, 0xFE) && InRange(at(k + 2), 0xA1, 0xFE)) {
      euc += 3;
      k += 3;
    } else {
      k = c < 0x80 ? SkipAscii(t, k + 1) : k + 1;
    }
  }
  if (euc > 0 && !IsWellFormedEucJp(t)) euc = 0;

  long utf8 = 0;
  for (std::size_t k = 0; k + 1 < n;) {
    Byte c = at(k), d = at(k + 1);
    if (InRange(c, 0xC0, 0xDF) && InRange(d, 0x80, 0xBF)) {
      utf8 += 2;
      k += 2;
    } else if (k + 2 < n && InRange(c, 0xE0, 0xEF) && InRange(d, 0x80, 0xBF) &&
               InRange(at(k + 2), 0x80, 0xBF)) {
      utf8 += 3;
      k += 3;
    } else {
      k = c < 0x80 ? SkipAscii(t, k + 1) : k + 1;
    }
  }
  utf8 -= 2 * MalformedUtf8Count(t);

  if (euc > sjis && euc > utf8) return kEncodingEucJp;
  if (sjis > euc && sjis > utf8) return kEncodingShiftJis;
  if (utf8 > euc && utf8 > sjis) return kEncodingUtf8;
  return kEncodingUndecided;
}

uint16_t JisToShiftJis(uint16_t code) {
  unsigned j1 = HighByte(code), j2 = LowByte(code);
  unsigned lead = ((j1 - 0x21u) & 0xFFu) / 2 + 0x81u;
  if (lead > 0x9F) lead += 0x40;
  unsigned trail;
  if (j1 % 2 == 0) {
    trail = j2 + 0x7E;
  } else {
    trail = j2 < 0x60 ? j2 + 0x1F : j2 + 0x20;
  }
  return MakeWord16(lead, trail);
}

std::string EucJpToShiftJis(std::string_view source) {
  const std::string_view s = UpToNul(source);
  std::string out;
  out.reserve(s.size());
  for (std::size_t k = 0; k < s.size();) {
    Byte c1 = static_cast<Byte>(s[k]);
    if (c1 < 0x80) {
      out.push_back(static_cast<char>(c1));
      ++k;
      continue;
    }
    if (k + 1 >= s.size()) break;  // a first byte without its second ends the text
    Byte c2 = static_cast<Byte>(s[k + 1]);
    if (c1 == 0x8E) {
      out.push_back(static_cast<char>(c2));
      k += 2;
      continue;
    }
    if (c1 == 0x8F) {
      // JIS X 0212 has no Shift_JIS form. Taken as a pair, its third byte would swallow
      // the next byte, a comma or a line break among them, so the three become one mark.
      if (k + 2 >= s.size()) break;
      out.push_back('?');
      k += 3;
      continue;
    }
    Byte first, second;
    if (c1 % 2 == 1) {
      first = static_cast<Byte>(c1 / 2 + (c1 < 0xDE ? 0x31 : 0x71));
      second = static_cast<Byte>(c2 < 0xE0 ? c2 - 0x61 : c2 - 0x60);
    } else {
      first = static_cast<Byte>(c1 / 2 + (c1 < 0xE0 ? 0x30 : 0x70));
      second = static_cast<Byte>(c2 - 2);
    }
    out.push_back(static_cast<char>(first));
    out.push_back(static_cast<char>(second));
    k += 2;
  }
  return out;
}

std::string Iso2022JpToShiftJis(std::string_view source) {
  const std::string_view s = UpToNul(source);
  enum Mode { kSingle, kDouble, kKana } mode = kSingle;
  std::string out;
  out.reserve(s.size());
  for (std::size_t k = 0; k < s.size();) {
    // The escape sequences that the encoding test accepts as JIS also switch the mode here:
    // ESC $ @ (the older JIS C 6226) and ESC ( J (JIS Roman) as well as ESC $ B and ESC ( B.
    if (StartsWith(s, k, "\x1B$B") || StartsWith(s, k, "\x1B$@")) {
      mode = kDouble;
      k += 3;
      continue;
    }
    if (StartsWith(s, k, "\x1B(B") || StartsWith(s, k, "\x1B(J")) {
      mode = kSingle;
      k += 3;
      continue;
    }
    if (StartsWith(s, k, "\x1B(I")) {
      mode = kKana;
      k += 3;
      continue;
    }
    Byte c = static_cast<Byte>(s[k]);
    if (mode == kDouble && c > 0x20 && c != 0x7F) {
      if (k + 1 >= s.size()) break;
      uint16_t sj = JisToShiftJis(MakeWord16(c, static_cast<Byte>(s[k + 1])));
      out.push_back(static_cast<char>(HighByte(sj)));
      out.push_back(static_cast<char>(LowByte(sj)));
      k += 2;
      continue;
    }
    if (mode == kKana && InRange(c, 0x21, 0x5F)) {
      out.push_back(static_cast<char>(c + 0x80));
      ++k;
      continue;
    }
    out.push_back(static_cast<char>(c));
    ++k;
  }
  return out;
}

}  // namespace datamerge

namespace datamerge {

namespace {

bool SjisToUtf8(const std::string& sjis, std::string& target) {
  target.clear();
  if (sjis.empty()) return true;
  // Shift_JIS grows at most threefold as UTF-8 (a half-width katakana byte becomes three
  // bytes); a text whose UTF-8 form could pass what an int counts is refused.
  if (sjis.size() > (static_cast<std::size_t>(INT_MAX) - 1) / 3) return false;
  // The converted text ends at the first NUL; the converters put one there for an
  // undefined pair.
  const std::string_view text = UpToNul(sjis);
  if (text.empty()) return false;
  if (!AppendShiftJisAsUtf8(text.data(), text.size(), target)) {
    target.clear();
    return false;
  }
  return true;
}

}  // namespace

bool EucJpToUtf8(std::string_view source, std::string& target) {
  return SjisToUtf8(EucJpToShiftJis(source), target);
}

bool Iso2022JpToUtf8(std::string_view source, std::string& target) {
  return SjisToUtf8(Iso2022JpToShiftJis(source), target);
}

int DecodeToUtf8(std::string& text) {
  std::size_t nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  int code = DetectTextEncoding(text);
  std::string utf8;
  bool ok = true;
  switch (code) {
    case kEncodingAscii:
      return code;
    case kEncodingUtf8:
      // A byte-order mark would stick to the first column title.
      if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
      return code;
    case kEncodingShiftJis:
      ok = SjisToUtf8(text, utf8);
      break;
    case kEncodingIso2022Jp:
      ok = Iso2022JpToUtf8(text, utf8);
      break;
    case kEncodingEucJp:
      ok = EucJpToUtf8(text, utf8);
      break;
    default:
      return code;
  }
  if (!ok) return kEncodingUndecided;
  text = std::move(utf8);
  return code;
}

}  // namespace datamerge
