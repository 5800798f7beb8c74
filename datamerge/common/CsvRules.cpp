#include "datamerge/common/CsvRules.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace datamerge {

namespace {

using Byte = unsigned char;

Byte At(std::string_view s, std::size_t k) { return static_cast<Byte>(s[k]); }

// Bytes of the UTF-8 sequence at k, cut by the end of the text.
std::size_t UnitLength(std::string_view s, std::size_t k) {
  return std::min(Utf8SequenceLength(At(s, k)), s.size() - k);
}

}  // namespace

namespace {

// The bytes of the word at p that equal b, flagged in their high bits; the lowest flag is
// always a true match, which is all the search below reads.
inline std::uint64_t Matches(std::uint64_t word, std::uint64_t b) {
  const std::uint64_t x = word ^ b;
  return (x - 0x0101010101010101u) & ~x & 0x8080808080808080u;
}

constexpr std::uint64_t Broadcast(char c) { return 0x0101010101010101u * static_cast<Byte>(c); }

// The bytes that change how a record or a cell is read; every other byte is copied as it is.
struct Specials {
  char a, b, c, d;
  bool Has(char x) const { return x == a || x == b || x == c || x == d; }
};
constexpr Specials kRecordSpecials{'"', '\\', '\r', '\n'};
constexpr Specials kCellSpecials{'"', '\\', ',', ','};

// The first special byte at or after k, sixteen or eight bytes a step; n when there is none.
std::size_t FindSpecial(std::string_view s, std::size_t k, const Specials& sp) {
  const std::size_t n = s.size();
#if defined(__SSE2__)
  const __m128i va = _mm_set1_epi8(sp.a), vb = _mm_set1_epi8(sp.b), vc = _mm_set1_epi8(sp.c),
                vd = _mm_set1_epi8(sp.d);
  for (; k + 16 <= n; k += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + k));
    const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb)),
                                     _mm_or_si128(_mm_cmpeq_epi8(v, vc), _mm_cmpeq_epi8(v, vd)));
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
    if (mask != 0) return k + static_cast<std::size_t>(__builtin_ctz(mask));
  }
#endif
  const std::uint64_t a = Broadcast(sp.a), b = Broadcast(sp.b), c = Broadcast(sp.c), d = Broadcast(sp.d);
  for (; k + 8 <= n; k += 8) {
    std::uint64_t word;
    std::memcpy(&word, s.data() + k, 8);
    const std::uint64_t hit = Matches(word, a) | Matches(word, b) | Matches(word, c) | Matches(word, d);
    if (hit != 0) return k + static_cast<std::size_t>(__builtin_ctzll(hit)) / 8;
  }
  for (; k < n; ++k) {
    if (sp.Has(s[k])) return k;
  }
  return n;
}

// The first special byte at or after k (a character start) that starts a character, as a
// reading from k one character at a time meets it: a byte of 0xC0 and above takes the bytes
// after it with it whatever they are. Found by the fast search and checked against the
// characters that could hold it; only a sequence that swallows ASCII sends it the slow way.
std::size_t NextSpecial(std::string_view s, std::size_t k, const Specials& sp) {
  const std::size_t p = FindSpecial(s, k, sp);
  if (p >= s.size()) return p;
  // A byte d places back reaches p when its sequence is longer than d: 0xC0 and above one
  // place back, 0xE0 two, 0xF0 three, 0xF8 four, 0xFC five.
  constexpr Byte kReach[6] = {0, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};
  bool held = false;
  for (std::size_t d = 1; d <= 5 && p >= k + d; ++d) held |= At(s, p - d) >= kReach[d];
  if (!held) return p;
  while (k < s.size()) {
    if (At(s, k) >= 0xC0) {
      k += UnitLength(s, k);
      continue;
    }
    if (sp.Has(s[k])) return k;
    ++k;
  }
  return k;
}

}  // namespace

CsvRecordSpan ScanCsvRecord(std::string_view text, std::size_t pos) {
  const std::size_t n = text.size();
  bool quoted = false;
  std::size_t k = pos;
  for (;;) {
    k = NextSpecial(text, k, kRecordSpecials);
    if (k >= n) break;
    char c = text[k];
    if (!quoted && c == '\n') return {pos, k, k + 1};
    if (!quoted && c == '\r') return {pos, k, (k + 1 < n && text[k + 1] == '\n') ? k + 2 : k + 1};
    if (k + 1 < n && ((c == '"' && text[k + 1] == '"') || (c == '\\' && text[k + 1] == '"'))) {
      k += 2;
      continue;
    }
    // An escaped backslash is one unit, as the cell split reads it: otherwise the backslash
    // that ends a value like C:\dir\ would escape the closing quote and the quoted state
    // would run on into the following records.
    if (k + 1 < n && c == '\\' && text[k + 1] == '\\') {
      k += 2;
      continue;
    }
    if (c == '"') quoted = !quoted;
    ++k;
  }
  return {pos, n, n};
}

CsvCellSpan SplitCsvCell(std::string_view raw, std::size_t pos, std::string* value) {
  const std::size_t n = raw.size();
  bool quoted = false;
  // Whether the value is the raw bytes with nothing taken out but the quotes that open and
  // close the cell.
  bool decoded = false;
  std::size_t toggles = 0, lastToggle = 0;
  auto put = [&](char c) {
    if (value) value->push_back(c);
  };
  auto form = [&](std::size_t end) {
    if (decoded) return CsvCellSpan::kDecoded;
    if (toggles == 0) return CsvCellSpan::kVerbatim;
    if (toggles == 2 && raw[pos] == '"' && lastToggle + 1 == end) return CsvCellSpan::kInQuotes;
    return CsvCellSpan::kDecoded;
  };
  std::size_t k = pos;
  for (;;) {
    const std::size_t p = NextSpecial(raw, k, kCellSpecials);
    if (value) value->append(raw.data() + k, p - k);
    k = p;
    if (k >= n) break;
    char c = raw[k];
    if (c == '"') {
      if (k + 1 < n && raw[k + 1] == '"') {
        put('"');
        decoded = true;
        k += 2;
      } else {
        quoted = !quoted;
        ++toggles;
        lastToggle = k;
        ++k;
      }
      continue;
    }
    if (c == '\\' && k + 1 < n) {
      char unescaped = 0;
      switch (raw[k + 1]) {
        case 'r': unescaped = '\r'; break;
        case 'n': unescaped = '\n'; break;
        case 't': unescaped = '\t'; break;
        case '\\': unescaped = '\\'; break;
        case '"': unescaped = '"'; break;
        default: break;
      }
      if (unescaped) {
        put(unescaped);
        decoded = true;
        k += 2;
        continue;
      }
    }
    if (c == ',' && !quoted) return {pos, k, k + 1, form(k)};
    put(c);
    ++k;
  }
  return {pos, n, n, form(n)};
}

std::vector<std::string> SplitCsvRecord(std::string_view raw) {
  std::vector<std::string> cells;
  for (std::size_t pos = 0; pos < raw.size();) {
    std::string value;
    pos = SplitCsvCell(raw, pos, &value).next;
    cells.push_back(std::move(value));
  }
  return cells;
}

std::optional<std::vector<std::string>> FirstCsvRecordCells(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    CsvRecordSpan span = ScanCsvRecord(text, pos);
    if (span.RawLength() > kCsvRecordLimit) return std::nullopt;
    if (span.RawLength() > 0) return SplitCsvRecord(text.substr(span.begin, span.RawLength()));
    pos = span.next;
  }
  return std::nullopt;
}

CsvLineBreak ChooseCsvLineBreak(std::string_view text) {
  if (text.find("\r\n") != std::string_view::npos) return kCsvCrLf;
  if (text.find('\r') != std::string_view::npos) return kCsvCr;
  if (text.find('\n') != std::string_view::npos) return kCsvLf;
  return kCsvCrLf;
}

std::string CsvEscapeField(std::string_view value, int style) {
  std::string out;
  out.reserve(value.size() + value.size() / 8 + 2);
  // A value made of double quotes only would merge with the enclosing quotes when doubled
  // ("" between quotes reads as two quotes), so its quotes are written as \" instead.
  if (!value.empty() && value.find_first_not_of('"') == std::string_view::npos) {
    for (std::size_t i = 0; i < value.size(); ++i) out += "\\\"";
    return out;
  }
  const std::string_view styleBreak = style == kCsvCr ? "\r" : style == kCsvLf ? "\n" : "\r\n";
  const std::size_t n = value.size();
  for (std::size_t k = 0; k < n;) {
    char c = value[k];
    if (At(value, k) >= 0xC0) {
      std::size_t len = UnitLength(value, k);
      out.append(value.substr(k, len));
      k += len;
      continue;
    }
    if (c == '\r' || c == '\n') {
      std::size_t len = (c == '\r' && k + 1 < n && value[k + 1] == '\n') ? 2 : 1;
      std::string_view lineBreak = value.substr(k, len);
      if (lineBreak == styleBreak) {
        out.append(lineBreak);
      } else {
        // Kept as an escape: a raw break of another style would change the file's style.
        for (char b : lineBreak) out += b == '\r' ? "\\r" : "\\n";
      }
      k += len;
      continue;
    }
    if (c == '"') {
      out += "\"\"";
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out += c;
    }
    ++k;
  }
  return out;
}

bool IsStorableCsvValue(std::string_view value) {
  if (value.find('\0') != std::string_view::npos) return false;
  for (std::size_t k = 0; k < value.size();) {
    std::size_t len = Utf8SequenceLength(At(value, k));
    if (k + len > value.size()) return false;
    k += len;
  }
  return true;
}

}  // namespace datamerge
