#include "datamerge/common/CsvRules.h"

#include "datamerge/common/CsvBlockFlags.h"

#include <algorithm>
#include <cstdint>

namespace datamerge {

namespace {

using Byte = unsigned char;

Byte At(std::string_view s, std::size_t k) { return static_cast<Byte>(s[k]); }

// Bytes of the UTF-8 sequence at k, cut by the end of the text.
std::size_t UnitLength(std::string_view s, std::size_t k) {
  return std::min(Utf8SequenceLength(At(s, k)), s.size() - k);
}

}  // namespace

CsvSpecialSearch::CsvSpecialSearch(std::string_view text, Kind kind, std::size_t readable)
    : text_(text), readable_(std::max(readable, text.size())) {
  if (kind == kRecord) {
    a_ = '"', b_ = '\\', c_ = '\r', d_ = '\n';
  } else {
    a_ = '"', b_ = '\\', c_ = ',', d_ = ',';
  }
}

// A byte d places back reaches a byte when its sequence is longer than d: 0xC0 and above one
// place back, 0xE0 two, 0xF0 three, 0xF8 four, 0xFC five.
constexpr Byte kReach[6] = {0, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};

static_assert(CsvBlockClassifier::kBlock == 64, "the search keeps one block's flags in 64 bits");

void CsvSpecialSearch::FlagBlock(std::size_t block) {
  // Next tells the bytes a lead byte holds itself: the block's own flags are all it needs.
  CsvBlockClassifier classifier;
  const CsvBlockFlags f = classifier.Next(text_.data() + block, std::min(CsvBlockClassifier::kBlock, text_.size() - block),
                                          readable_ - block);
  block_ = block;
  flags_ = f.quote | f.backslash | (c_ == ',' ? f.comma : f.lineBreak);
}

std::size_t CsvSpecialSearch::Held(std::size_t k, std::size_t p) const {
  const std::string_view s = text_;
  bool held = false;
  for (std::size_t d = 1; d <= 5 && p >= k + d; ++d) held |= At(s, p - d) >= kReach[d];
  if (!held) return p;
  while (k < s.size()) {
    if (At(s, k) >= 0xC0) {
      k += UnitLength(s, k);
      continue;
    }
    if (IsSpecial(s[k])) return k;
    ++k;
  }
  return s.size();
}

CsvRecordSpan ScanCsvRecord(std::string_view text, std::size_t pos) {
  CsvSpecialSearch search(text, CsvSpecialSearch::kRecord);
  return ScanCsvRecord(search, pos);
}

CsvRecordSpan ScanCsvRecord(CsvSpecialSearch& search, std::size_t pos) {
  const std::string_view text = search.Text();
  const std::size_t n = text.size();
  bool quoted = false;
  std::size_t k = pos;
  for (;;) {
    k = search.Next(k);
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
  CsvSpecialSearch search(raw, CsvSpecialSearch::kCell);
  return SplitCsvCell(search, pos, value);
}

namespace {

// SplitCsvCell's work, made twice: the split of a whole record asks for no values, and then
// every test of value is gone.
template <bool kWithValue>
inline CsvCellSpan SplitCell(CsvSpecialSearch& search, std::size_t pos, std::string* value) {
  const std::string_view raw = search.Text();
  const std::size_t n = raw.size();
  bool quoted = false;
  // Whether the value is the raw bytes with nothing taken out but the quotes that open and
  // close the cell.
  bool decoded = false;
  std::size_t toggles = 0, lastToggle = 0;
  auto put = [&](char c) {
    if constexpr (kWithValue) value->push_back(c);
  };
  auto form = [&](std::size_t end) {
    if (decoded) return CsvCellSpan::kDecoded;
    if (toggles == 0) return CsvCellSpan::kVerbatim;
    if (toggles == 2 && raw[pos] == '"' && lastToggle + 1 == end) return CsvCellSpan::kInQuotes;
    return CsvCellSpan::kDecoded;
  };
  std::size_t k = pos;
  for (;;) {
    const std::size_t p = search.Next(k);
    if constexpr (kWithValue) value->append(raw.data() + k, p - k);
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

}  // namespace

CsvCellSpan SplitCsvCell(CsvSpecialSearch& search, std::size_t pos, std::string* value) {
  return value != nullptr ? SplitCell<true>(search, pos, value) : SplitCell<false>(search, pos, nullptr);
}

namespace {

// Up to three of the bits of x: the forms of a cell tell apart no more quotes than that.
inline std::size_t CountToThree(std::uint64_t x) {
  std::size_t count = 0;
  for (; x != 0 && count < 3; x &= x - 1) ++count;
  return count;
}

// The cells of a record, written over those of the record before: the vector only grows, so
// that splitting one record after another neither clears nor grows it each time.
class CellSink {
 public:
  explicit CellSink(std::vector<CsvCellSpan>& cells) : cells_(cells) {}
  void Add(const CsvCellSpan& cell) {
    if (count_ == cells_.size()) cells_.resize(count_ * 2 + 16);
    cells_[count_++] = cell;
  }
  std::size_t Count() const { return count_; }
  void Restart() { count_ = 0; }

 private:
  std::vector<CsvCellSpan>& cells_;
  std::size_t count_ = 0;
};

// SplitCsvCells by 64-byte blocks: with no backslash in the record and no special byte that a
// lead byte may hold, a comma splits cells unless an odd number of quotes stands before it in
// its cell, however the quotes pair up; and a value is its bytes with each run of quotes
// halved. False (cells left partly made) where that does not hold.
bool SplitCellsByBlocks(std::string_view raw, CellSink& cells, std::size_t readable) {
  const std::size_t n = raw.size();
  readable = std::max(readable, n);
  CsvBlockClassifier classifier;
  std::uint64_t open = 0;  // every bit set while a quote is open at the block's start
  std::size_t pos = 0, quotes = 0;  // where the cell starts; quotes in it so far, up to three
  auto form = [&](std::size_t end) {
    if (quotes == 0) return CsvCellSpan::kVerbatim;
    if (quotes == 2 && end - pos >= 3 && raw[pos] == '"' && raw[end - 1] == '"') return CsvCellSpan::kInQuotes;
    return CsvCellSpan::kQuotesHalved;
  };
  for (std::size_t block = 0; block < n; block += CsvBlockClassifier::kBlock) {
    const CsvBlockFlags f =
        classifier.Next(raw.data() + block, std::min(CsvBlockClassifier::kBlock, n - block), readable - block);
    if ((f.backslash | ((f.quote | f.comma) & f.held)) != 0) return false;
    const std::uint64_t inside = PrefixParity(f.quote) ^ open;
    open = std::uint64_t{0} - (inside >> 63);
    std::uint64_t unread = f.quote;  // quotes of this block not yet given to a cell
    for (std::uint64_t ends = f.comma & ~inside; ends != 0; ends &= ends - 1) {
      const std::uint64_t before = (ends & (std::uint64_t{0} - ends)) - 1;
      const std::size_t k = block + static_cast<std::size_t>(__builtin_ctzll(ends));
      quotes = std::min<std::size_t>(3, quotes + CountToThree(unread & before));
      unread &= ~before;
      cells.Add({pos, k, k + 1, form(k)});
      pos = k + 1;
      quotes = 0;
    }
    quotes = std::min<std::size_t>(3, quotes + CountToThree(unread));
  }
  if (pos < n) cells.Add({pos, n, n, form(n)});
  return true;
}

}  // namespace

std::size_t SplitCsvCells(std::string_view raw, std::vector<CsvCellSpan>& cells, std::size_t readable) {
  CellSink sink(cells);
  if (SplitCellsByBlocks(raw, sink, readable)) return sink.Count();
  sink.Restart();
  CsvSpecialSearch search(raw, CsvSpecialSearch::kCell, readable);
  for (std::size_t pos = 0; pos < raw.size();) {
    const CsvCellSpan cell = SplitCell<false>(search, pos, nullptr);
    sink.Add(cell);
    pos = cell.next;
  }
  return sink.Count();
}

void AppendCsvQuotesHalved(std::string_view raw, std::string& value) {
  for (std::size_t k = 0; k < raw.size();) {
    const std::size_t quote = std::min(raw.find('"', k), raw.size());
    value.append(raw.data() + k, quote - k);
    std::size_t run = quote;
    while (run < raw.size() && raw[run] == '"') ++run;
    value.append((run - quote) / 2, '"');
    k = run;
  }
}

std::vector<std::string> SplitCsvRecord(std::string_view raw) {
  std::vector<std::string> cells;
  CsvSpecialSearch search(raw, CsvSpecialSearch::kCell);
  for (std::size_t pos = 0; pos < raw.size();) {
    std::string value;
    pos = SplitCsvCell(search, pos, &value).next;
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
