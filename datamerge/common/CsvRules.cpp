#include "datamerge/common/CsvRules.h"

#include <algorithm>

namespace datamerge {

namespace {

using Byte = unsigned char;

Byte At(std::string_view s, std::size_t k) { return static_cast<Byte>(s[k]); }

// Bytes of the UTF-8 sequence at k, cut by the end of the text.
std::size_t UnitLength(std::string_view s, std::size_t k) {
  return std::min(Utf8SequenceLength(At(s, k)), s.size() - k);
}

}  // namespace

CsvRecordSpan ScanCsvRecord(std::string_view text, std::size_t pos) {
  const std::size_t n = text.size();
  bool quoted = false;
  std::size_t k = pos;
  while (k < n) {
    char c = text[k];
    if (!quoted && c == '\n') return {pos, k, k + 1};
    if (!quoted && c == '\r') return {pos, k, (k + 1 < n && text[k + 1] == '\n') ? k + 2 : k + 1};
    if (At(text, k) >= 0xC0) {
      k += UnitLength(text, k);
      continue;
    }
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
  std::size_t k = pos;
  auto put = [&](char c) {
    if (value) value->push_back(c);
  };
  while (k < n) {
    char c = raw[k];
    if (At(raw, k) >= 0xC0) {
      std::size_t len = UnitLength(raw, k);
      if (value) value->append(raw.substr(k, len));
      k += len;
      continue;
    }
    if (c == '"') {
      if (k + 1 < n && raw[k + 1] == '"') {
        put('"');
        k += 2;
      } else {
        quoted = !quoted;
        ++k;
      }
      continue;
    }
    if (c == '\\' && k + 1 < n) {
      char decoded = 0;
      switch (raw[k + 1]) {
        case 'r': decoded = '\r'; break;
        case 'n': decoded = '\n'; break;
        case 't': decoded = '\t'; break;
        case '\\': decoded = '\\'; break;
        case '"': decoded = '"'; break;
        default: break;
      }
      if (decoded) {
        put(decoded);
        k += 2;
        continue;
      }
    }
    if (c == ',' && !quoted) return {pos, k, k + 1};
    put(c);
    ++k;
  }
  return {pos, n, n};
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
