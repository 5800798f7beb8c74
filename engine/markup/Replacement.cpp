#include "engine/markup/Replacement.h"

#include "engine/markup/ChikanTable.h"
#include "engine/markup/MarkupText.h"
#include "engine/markup/ReplaceRule.h"
#include "engine/requests/EngineGlobals.h"
#include "engine/requests/MultiByteString.h"

namespace {

constexpr char kBoundaryMarks[] = "()[]{}<>,.+-*/=~'\"\\|$%#!;:?";
constexpr char kReplaceEnd[] = "</REPLACE>";

struct RuleView {
  const char* source;
  const char* destination;
  int16_t match_case;
  int16_t match_width;
  int16_t wildcards;
  int16_t whole_word;
  int16_t macro;
};

// The [CHIKAN_TABLE] rules, read from the settings once for a whole pass.
struct TableRule {
  ChikanRule row;
  bool wildcardMarks;
};
using TableRules = std::vector<TableRule>;

bool HasWildcardMark(const char* pattern, int charset) {
  for (const char* p = pattern; *p;) {
    size_t n = CharBytes(p, charset);
    if (n == 1 && (*p == '*' || (*p == '@' && p[1] >= '0' && p[1] <= '9'))) return true;
    p += n;
  }
  return false;
}

// The rule's match at the start of text: its length, 0 when it does not apply.
int TryRule(const char* text, int extent, const RuleView& rule, bool wildcardMarks, bool boundaryBefore,
            bool listPass, int charset, std::string* replacement) {
  if (!rule.source[0]) return 0;
  if (rule.whole_word && !boundaryBefore) return 0;
  if (listPass && !rule.macro) return 0;

  int limit = wildcardMarks ? extent : static_cast<int>(std::strlen(rule.source));
  CaptureList captures;
  captures.count = 0;
  if (MatchPattern(text, rule.source, &limit, rule.match_case, rule.match_width, rule.wildcards,
                   &captures, charset) != 0) {
    return 0;
  }
  if (limit <= 0) return 0;  // an empty match would never move the walk on
  if (rule.whole_word) {
    char after = text[limit];
    if (static_cast<signed char>(after) > 32 && !IsBoundaryMark(after)) return 0;
  }

  // The destination is decoded on a copy at every use, so a rule gives the same text each time.
  std::string destination = rule.destination;
  std::vector<char> decoded(destination.begin(), destination.end());
  decoded.push_back(0);
  UnescapeText(decoded.data(), charset);

  if (captures.count > 0) {
    char expanded[kReplacementMax + 1];
    ExpandReplacement(text, decoded.data(), expanded, sizeof expanded, &captures, charset);
    *replacement = expanded;
  } else {
    *replacement = CutText(decoded.data(), kReplacementMax, charset);
  }
  return limit;
}

class StringSink : public ReplacementSink {
 public:
  explicit StringSink(const char* text) : text_(text), out_(kReplacedValueMax) {}
  void Replaced(size_t, size_t, const std::string& replacement) override {
    for (const std::string& ch : SplitCharacters(replacement)) out_.Append(ch.data(), ch.size());
  }
  void Kept(size_t pos, size_t bytes) override { out_.Append(text_ + pos, bytes); }
  std::string Take() { return std::move(out_.text); }

 private:
  const char* text_;
  BoundedText out_;
};

}  // namespace

bool IsBoundaryMark(char c) { return c != 0 && std::strchr(kBoundaryMarks, c) != nullptr; }

namespace {

TableRules ReadTableRules(const EngineGlobals& g) {
  TableRules rules;
  ChikanTableReader table(g.kumihan_text);
  ChikanRule row;
  while (table.Next(&row)) {
    const bool marks = HasWildcardMark(row.source.c_str(), g.charset);
    rules.push_back(TableRule{std::move(row), marks});
  }
  return rules;
}

// The first match at text, which extent bytes of the text may take (up to a "</REPLACE>").
int MatchAt(const EngineGlobals& g, const TableRules& table, const char* text, int extent, bool boundaryBefore,
            bool listPass, std::string* replacement) {
  replacement->clear();
  const int charset = g.charset;
  for (const TableRule& t : table) {
    const ChikanRule& row = t.row;
    RuleView rule{row.source.c_str(), row.destination.c_str(), row.match_case, row.match_width,
                  row.wildcards,      row.whole_word,          row.macro};
    if (int n = TryRule(text, extent, rule, t.wildcardMarks, boundaryBefore, listPass, charset, replacement))
      return n;
  }
  // Then the REPLACE rules in force, the oldest first (REPLACE tags change them as a list
  // pass meets them).
  for (int32_t i = 0; i < g.active_rule_count; ++i) {
    const ReplaceRule& r = g.active_rules[i];
    RuleView rule{r.source, r.destination, r.match_case, r.match_width, r.wildcards, r.whole_word, r.macro};
    if (int n = TryRule(text, extent, rule, HasWildcardMark(r.source, charset), boundaryBefore, listPass, charset,
                        replacement))
      return n;
  }
  replacement->clear();
  return 0;
}

}  // namespace

int MatchReplacement(const char* text, std::string* replacement, bool boundaryBefore, bool listPass) {
  replacement->clear();
  EngineGlobals* g = Engine();
  if (!g || !text || !*text) return 0;
  int end = FindSubstring(text, kReplaceEnd, 1, g->charset);
  const int extent = end < 0 ? static_cast<int>(std::strlen(text)) : end;
  return MatchAt(*g, ReadTableRules(*g), text, extent, boundaryBefore, listPass, replacement);
}

void WalkReplacements(const char* text, bool listPass, ReplacementSink& sink) {
  if (!text) return;
  EngineGlobals* g = Engine();
  const int charset = MarkupCharset();
  // The settings are read once for the pass; the text is walked once, and so is the search for
  // the next "</REPLACE>" that ends what a wildcard may take.
  const TableRules table = g != nullptr ? ReadTableRules(*g) : TableRules();
  const size_t length = std::strlen(text);
  size_t nextEnd = 0;
  bool endKnown = false;
  bool boundary = true;
  std::string replacement;
  for (size_t pos = 0; text[pos];) {
    const char* p = text + pos;
    const size_t n = CharBytes(p, charset);
    int matched = 0;
    if (g != nullptr) {
      if (!endKnown || (nextEnd != length && nextEnd < pos)) {
        const int found = FindSubstring(p, kReplaceEnd, 1, g->charset);
        nextEnd = found < 0 ? length : pos + static_cast<size_t>(found);
        endKnown = true;
      }
      matched = MatchAt(*g, table, p, static_cast<int>(nextEnd - pos), boundary, listPass, &replacement);
    }
    // The next position's boundary flag comes from the character here (after a match, the first
    // matched one). The list pass counts every multi-byte character as a boundary.
    boundary = IsBoundaryMark(*p) ||
               (listPass ? static_cast<signed char>(*p) < 33 : static_cast<unsigned char>(*p) <= 32);
    if (matched > 0) {
      sink.Replaced(pos, static_cast<size_t>(matched), replacement);
      pos += static_cast<size_t>(matched);
      continue;
    }
    if (listPass && *p == '<') {
      if (int tag = ParseReplaceTag(p + 1)) {
        sink.Kept(pos, static_cast<size_t>(tag) + 1);
        pos += static_cast<size_t>(tag) + 1;
        continue;
      }
    }
    sink.Kept(pos, n);
    pos += n;
  }
}

std::string ApplyReplacementsToString(const std::string& text) {
  StringSink sink(text.c_str());
  WalkReplacements(text.c_str(), false, sink);
  return sink.Take();
}

std::vector<std::string> SplitCharacters(const std::string& text) {
  std::vector<std::string> chars;
  const int charset = MarkupCharset();
  for (const char* p = text.c_str(); *p;) {
    size_t n = CharBytes(p, charset);
    chars.emplace_back(p, n);
    p += n;
  }
  return chars;
}
