#include "engine/markup/DataFormat.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "engine/markup/DataReference.h"
#include "engine/markup/MarkupText.h"
#include "engine/requests/EngineGlobals.h"
#include "engine/requests/MultiByteString.h"
#include "frame/SettingsLine.h"

namespace {

constexpr size_t kDataFormatLineMax = 8191;
constexpr size_t kCsvFieldMax = 2046;
constexpr char kSectionName[] = "[DATA_FORMAT]";

enum class FormatLine { kOther, kCircumflex, kRecord, kAltRecord };

FormatLine KindOf(const std::string& line) {
  switch (line[0]) {
    case '^': return FormatLine::kCircumflex;
    case '(': return FormatLine::kRecord;
    case '{': return FormatLine::kAltRecord;
    default: return FormatLine::kOther;
  }
}

// Walks the lines of the [DATA_FORMAT] section; fn(line) returns false to stop.
template <class Fn>
void ForEachFormatLine(const char* text, Fn fn) {
  if (!text) return;
  SettingsLineReader reader(text, kDataFormatLineMax, "");
  bool inside = false;
  while (reader.Next()) {
    const std::string& line = reader.line();
    if (!inside) {
      inside = line == kSectionName;
      continue;
    }
    if (line[0] == '[') return;
    if (!fn(line)) return;
  }
}

// The column names of a header, record or trailer line, each with its circumflex.
std::vector<std::string> FormatItems(const std::string& line, int charset) {
  std::vector<std::string> items(1);
  for (const char* p = line.c_str(); *p;) {
    size_t n = CharBytes(p, charset);
    char c = *p;
    if (n == 1 && (c == ')' || c == '}')) return items;
    if (n == 1 && c == ',') {
      items.emplace_back();
    } else if (!(n == 1 && (c == '(' || c == '{' || c == ' ' || c == '\t'))) {
      items.back().append(p, n);
    }
    p += n;
  }
  return items;
}

int CountCommas(const std::string& line, int charset) {
  int commas = 0;
  for (const char* p = line.c_str(); *p;) {
    size_t n = CharBytes(p, charset);
    if (n == 1 && *p == ',') ++commas;
    p += n;
  }
  return commas;
}

int ItemIndex(const std::vector<std::string>& items, const char* token) {
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i] == token) return static_cast<int>(i);
  }
  return -1;
}

// Length of the line end at p (LF, CR, CR LF or LF CR), 0 when p is no line end.
size_t LineEndAt(const char* p) {
  if (*p == '\r') return p[1] == '\n' ? 2 : 1;
  if (*p == '\n') return p[1] == '\r' ? 2 : 1;
  return 0;
}

// Steps over one character of a CSV line: a backslash takes the character after it along (so
// an escaped quote or comma is plain), a quote toggles quoting. comma tells whether the step
// was a comma outside quotes. The index and the field reader both step this way, so that they
// agree on where fields begin.
size_t StepCsvChar(const char* p, bool& quoted, bool& comma, int charset) {
  comma = false;
  size_t n = CharBytes(p, charset);
  if (n != 1) return n;
  if (*p == '\\' && p[1] && !LineEndAt(p + 1)) return 1 + CharBytes(p + 1, charset);
  if (*p == '"') quoted = !quoted;
  comma = *p == ',' && !quoted;
  return 1;
}

bool HasInput(const EngineGlobals* g, int32_t input) {
  return g && input >= 0 && input < kCsvInputCount && g->csv_text[input];
}

// The line of the record with that key, -1 when the input has no such record.
int32_t RecordLine(const EngineGlobals* g, int32_t input, int32_t key) {
  if (!HasInput(g, input) || key < 1) return -1;
  const CsvRecordIndex* index = g->csv_record_index[input];
  if (!index) return -1;
  for (const CsvRecordPair& pair : index->pairs) {
    if (pair.record == 0) break;
    if (pair.record == key) return pair.line;
  }
  return -1;
}

void IndexOneInput(const char* text, CsvRecordIndex* index, int recordCommas, int headerCount,
                   int charset) {
  index->first_line = 0;
  index->last_line = 0;
  for (CsvRecordPair& pair : index->pairs) pair = {-1, 0};

  int found = 0;
  int32_t lineIndex = 0;
  const char* p = text;
  while (*p) {
    int commas = 0;
    bool quoted = false;
    while (*p && !LineEndAt(p)) {
      bool comma = false;
      p += StepCsvChar(p, quoted, comma, charset);
      if (comma) ++commas;
    }
    p += LineEndAt(p);

    bool record = commas == recordCommas && lineIndex >= headerCount && found < kCsvIndexPairs;
    if (record) {
      if (found == 0) index->first_line = lineIndex;
      index->last_line = lineIndex;
      index->pairs[found] = {lineIndex, found + 1};
      ++found;
    } else if (found > 0) {
      return;  // the records of an input are one run of lines
    }
    ++lineIndex;
  }
}

}  // namespace

void ReadDataFormatHeader() {
  EngineGlobals* g = Engine();
  if (!g) return;
  g->data_format_header_count = 0;
  g->data_format_record_commas = 0;
  g->data_format_alt_commas = 0;
  int charset = g->charset;
  bool recordSeen = false;
  ForEachFormatLine(g->data_format_text, [&](const std::string& line) {
    switch (KindOf(line)) {
      case FormatLine::kCircumflex:
        if (!recordSeen) ++g->data_format_header_count;
        break;
      case FormatLine::kRecord:
        recordSeen = true;
        g->data_format_record_commas = static_cast<int16_t>(CountCommas(line, charset));
        break;
      case FormatLine::kAltRecord:
        g->data_format_alt_commas = static_cast<int16_t>(CountCommas(line, charset));
        break;
      case FormatLine::kOther:
        break;
    }
    return true;
  });
}

void IndexCsvRecords(int recordCommaCount) {
  EngineGlobals* g = Engine();
  if (!g) return;
  for (int i = 0; i < kCsvInputCount; ++i) {
    if (g->csv_text[i] && g->csv_record_index[i]) {
      IndexOneInput(g->csv_text[i], g->csv_record_index[i], recordCommaCount,
                    g->data_format_header_count, g->charset);
    }
  }
}

int FindDataFormatColumn(int32_t input, int32_t key, const char* token, int32_t* line,
                         int32_t* column) {
  EngineGlobals* g = Engine();
  if (!g || !token) return 0;
  const int charset = g->charset;
  const int32_t h = g->data_format_header_count;
  int found = 0;
  int headerLine = 0;       // header lines met so far
  int trailerLine = 0;      // trailer lines met after the record line
  bool recordSeen = false;
  int pendingHeader = -1;   // a header item matched while the input holds several records
  int pendingColumn = 0;

  ForEachFormatLine(g->data_format_text, [&](const std::string& text) {
    FormatLine kind = KindOf(text);
    if (kind == FormatLine::kOther) return true;
    if (kind == FormatLine::kRecord || kind == FormatLine::kAltRecord) {
      if (pendingHeader >= 0) {
        const CsvRecordIndex* index = g->csv_record_index[input];
        *line = index->first_line - h + pendingHeader;
        *column = pendingColumn;
        found = 1;
        return false;
      }
      if (kind == FormatLine::kRecord) recordSeen = true;
      int at = ItemIndex(FormatItems(text, charset), token);
      if (at < 0) return true;
      int32_t recordLine = RecordLine(g, input, key);
      if (recordLine < 0) return false;
      *line = recordLine;
      *column = at;
      found = 1;
      return false;
    }
    // A circumflex line: a header before the record line, a trailer after it.
    int number = recordSeen ? ++trailerLine : headerLine++;
    if (pendingHeader >= 0) return true;
    int at = ItemIndex(FormatItems(text, charset), token);
    if (at < 0) return true;
    if (!HasInput(g, input)) return false;
    const CsvRecordIndex* index = g->csv_record_index[input];
    if (recordSeen) {
      *line = (index ? index->last_line : 0) + number;
      *column = at;
      found = 1;
      return false;
    }
    if (!index || index->first_line == index->last_line) {
      *line = number;
      *column = at;
      found = 1;
      return false;
    }
    pendingHeader = number;
    pendingColumn = at;
    return true;
  });
  return found;
}

std::optional<std::string> GetCsvField(int32_t input, int32_t line, int32_t column) {
  EngineGlobals* g = Engine();
  if (!HasInput(g, input) || line < 0 || column < 0) return std::nullopt;
  const int charset = g->charset;
  const char* p = g->csv_text[input];
  int32_t curLine = 0;
  int32_t curColumn = 0;
  bool quoted = false;
  while (curLine != line || curColumn != column) {
    if (curLine > line || !*p) return std::nullopt;
    if (size_t end = LineEndAt(p)) {
      p += end;
      ++curLine;
      curColumn = 0;
      quoted = false;
      continue;
    }
    bool comma = false;
    p += StepCsvChar(p, quoted, comma, charset);
    if (comma) ++curColumn;
  }

  std::string value;
  quoted = false;
  while (*p && !LineEndAt(p)) {
    size_t n = CharBytes(p, charset);
    if (n == 1) {
      char c = *p;
      if (c == ',' && !quoted) break;
      if (c == '"') {
        quoted = !quoted;
        ++p;
        continue;
      }
      if (c == '\\' && p[1] && !LineEndAt(p + 1)) {
        const char decoded = DecodeEscape(p[1]);
        if (decoded) {
          if (!AppendChar(value, &decoded, 1, kCsvFieldMax)) break;
          p += 2;
          continue;
        }
        // A backslash before any other character stays, and makes that character plain (a comma
        // after it does not end the field, as the index counted it).
        size_t pair = 1 + CharBytes(p + 1, charset);
        if (!AppendChar(value, p, pair, kCsvFieldMax)) break;
        p += pair;
        continue;
      }
    }
    if (!AppendChar(value, p, n, kCsvFieldMax)) break;
    p += n;
  }
  return value;
}

std::optional<std::string> GetRecordField(int32_t input, int32_t key, int32_t column) {
  int32_t recordLine = RecordLine(Engine(), input, key);
  if (recordLine < 0) return std::nullopt;
  return GetCsvField(input, recordLine, column);
}
