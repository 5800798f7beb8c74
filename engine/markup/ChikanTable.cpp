/*
 * Reads replacement rules from the [CHIKAN_TABLE] section of a settings text, one rule per call to
 * Next. Lines before the exact section header are skipped, and the next line starting with '['
 * ends the section. Each rule line is split into fields. The first two fields become source and
 * destination, cut to kChikanTextMax bytes. The next five become flags, and each missing flag
 * defaults to on. Once Next has returned false, done_ keeps every later call false. Each reader
 * made is counted for ChikanTableReadCount.
 */
#include "engine/markup/ChikanTable.h"

#include <vector>

#include "engine/markup/MarkupText.h"

namespace {

constexpr size_t kChikanLineMax = 1023;
constexpr char kSectionName[] = "[CHIKAN_TABLE]";

std::size_t gReads = 0;

// Fields split at commas outside quotes; quotes dropped; a backslash stays and makes a
// following quote or backslash plain.
std::vector<std::string> SplitRuleLine(const std::string& line, int charset) {
  // Starting with one empty field means fields[0] always exists, and Next reads it
  // unconditionally.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (const char* p = line.c_str(); *p;) {
    // Multi-byte characters are copied whole, so none of their bytes is taken for a comma, quote
    // or backslash.
    size_t n = CharBytes(p, charset);
    if (n == 1) {
      char c = *p;
      if (c == '\\') {
        fields.back().push_back(c);
        ++p;
        // For example, a\"b stays a\"b, and its quote does not toggle quoting.
        if (*p == '"' || *p == '\\') fields.back().push_back(*p++);
        continue;
      }
      if (c == '"') {
        quoted = !quoted;
        ++p;
        continue;
      }
      if (c == ',' && !quoted) {
        fields.emplace_back();
        ++p;
        continue;
      }
    }
    fields.back().append(p, n);
    p += n;
  }
  return fields;
}

int16_t FlagField(const std::vector<std::string>& fields, size_t index) {
  if (index >= fields.size()) return 1;  // a missing flag is on
  // Only the exact text "true" is on. "TRUE" or "1" gives 0, while a line "x,y" gives all five
  // flags 1.
  return fields[index] == "true" ? 1 : 0;
}

}  // namespace

ChikanTableReader::ChikanTableReader(const char* settingsText)
    : lines_(settingsText ? settingsText : "", kChikanLineMax, "") {
  ++gReads;
}

std::size_t ChikanTableReadCount() { return gReads; }

bool ChikanTableReader::Next(ChikanRule* rule) {
  while (!done_ && lines_.Next()) {
    const std::string& line = lines_.line();
    if (!inside_) {
      // The header line must equal the section name exactly; it is not itself a rule.
      inside_ = line == kSectionName;
      continue;
    }
    if (line[0] == '[') break;
    const int charset = MarkupCharset();
    std::vector<std::string> fields = SplitRuleLine(line, charset);
    rule->source = CutText(fields[0].c_str(), kChikanTextMax, charset);
    rule->destination = fields.size() > 1 ? CutText(fields[1].c_str(), kChikanTextMax, charset) : std::string();
    rule->match_case = FlagField(fields, 2);
    rule->match_width = FlagField(fields, 3);
    rule->wildcards = FlagField(fields, 4);
    rule->whole_word = FlagField(fields, 5);
    rule->macro = FlagField(fields, 6);
    return true;
  }
  // The end of the text and the next section both end the reader.
  done_ = true;
  return false;
}
