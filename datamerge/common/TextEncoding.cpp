#include "datamerge/common/TextEncoding.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "datamerge/common/EncodingScan.h"
#include "frame/text/CodePageText.h"

namespace datamerge {

namespace {

using Byte = unsigned char;

std::string_view UpToNul(std::string_view text) {
  std::size_t nul = text.find('\0');
  return nul == std::string_view::npos ? text : text.substr(0, nul);
}

bool InRange(Byte c, Byte low, Byte high) { return c >= low && c <= high; }

bool StartsWith(std::string_view text, std::size_t at, std::string_view what) {
  return text.substr(at, what.size()) == what;
}

}  // namespace

int DetectTextEncoding(std::string_view text) {
  EncodingScan scan;
  scan.Feed(text, true);
  return scan.Verdict();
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

std::size_t EucJpToShiftJisPiece(std::string_view s, bool last, std::string& out) {
  std::size_t k = 0;
  while (k < s.size()) {
    Byte c1 = static_cast<Byte>(s[k]);
    if (c1 < 0x80) {
      out.push_back(static_cast<char>(c1));
      ++k;
      continue;
    }
    // A sequence the text ends inside waits for the next piece; at the end it ends the text.
    const std::size_t length = c1 == 0x8F ? 3 : 2;
    if (k + length > s.size()) return last ? s.size() : k;
    Byte c2 = static_cast<Byte>(s[k + 1]);
    if (c1 == 0x8E) {
      out.push_back(static_cast<char>(c2));
      k += 2;
      continue;
    }
    if (c1 == 0x8F) {
      // JIS X 0212 has no Shift_JIS form. Taken as a pair, its third byte would swallow
      // the next byte, a comma or a line break among them, so the three become one mark.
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
  return k;
}

std::size_t Iso2022JpToShiftJisPiece(std::string_view s, bool last, Iso2022JpMode& mode, std::string& out) {
  // Before the end, the last two bytes wait: they may begin an escape sequence or a pair.
  const std::size_t stop = last ? s.size() : (s.size() > 2 ? s.size() - 2 : 0);
  std::size_t k = 0;
  while (k < stop) {
    // The escape sequences that the encoding test accepts as JIS also switch the mode here:
    // ESC $ @ (the older JIS C 6226) and ESC ( J (JIS Roman) as well as ESC $ B and ESC ( B.
    if (StartsWith(s, k, "\x1B$B") || StartsWith(s, k, "\x1B$@")) {
      mode = Iso2022JpMode::kDouble;
      k += 3;
      continue;
    }
    if (StartsWith(s, k, "\x1B(B") || StartsWith(s, k, "\x1B(J")) {
      mode = Iso2022JpMode::kSingle;
      k += 3;
      continue;
    }
    if (StartsWith(s, k, "\x1B(I")) {
      mode = Iso2022JpMode::kKana;
      k += 3;
      continue;
    }
    Byte c = static_cast<Byte>(s[k]);
    if (mode == Iso2022JpMode::kDouble && c > 0x20 && c != 0x7F) {
      if (k + 1 >= s.size()) return s.size();  // only at the end: a first byte alone ends the text
      uint16_t sj = JisToShiftJis(MakeWord16(c, static_cast<Byte>(s[k + 1])));
      out.push_back(static_cast<char>(HighByte(sj)));
      out.push_back(static_cast<char>(LowByte(sj)));
      k += 2;
      continue;
    }
    if (mode == Iso2022JpMode::kKana && InRange(c, 0x21, 0x5F)) {
      out.push_back(static_cast<char>(c + 0x80));
      ++k;
      continue;
    }
    out.push_back(static_cast<char>(c));
    ++k;
  }
  return k;
}

std::string EucJpToShiftJis(std::string_view source) {
  const std::string_view s = UpToNul(source);
  std::string out;
  out.reserve(s.size());
  EucJpToShiftJisPiece(s, true, out);
  return out;
}

std::string Iso2022JpToShiftJis(std::string_view source) {
  const std::string_view s = UpToNul(source);
  std::string out;
  out.reserve(s.size());
  Iso2022JpMode mode = Iso2022JpMode::kSingle;
  Iso2022JpToShiftJisPiece(s, true, mode, out);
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
  const std::size_t mark = ByteOrderMarkLength(text);
  std::string utf8;
  bool ok = true;
  switch (code) {
    case kEncodingAscii:
    case kEncodingUtf8:
      text.erase(0, mark);
      DropEndOfFileMark(text);
      return code;
    case kEncodingShiftJis:
      ok = SjisToUtf8(text.substr(mark), utf8);
      break;
    case kEncodingIso2022Jp:
      ok = Iso2022JpToUtf8(std::string_view(text).substr(mark), utf8);
      break;
    case kEncodingEucJp:
      ok = EucJpToUtf8(std::string_view(text).substr(mark), utf8);
      break;
    default:
      return code;
  }
  if (!ok) return kEncodingUndecided;
  text = std::move(utf8);
  DropEndOfFileMark(text);
  return code;
}

}  // namespace datamerge
