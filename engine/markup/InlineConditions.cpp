/*
 * Evaluates the condition text of IF and ELIF tags. ReadTerm scans one term at a time: its left
 * operand, its operator, its right operand and the connective after it. EvaluateTerm resolves the
 * term's "^" reference through the caller's one-entry ConditionCache and compares the value as
 * text, number, line count or width. EvaluateInlineCondition folds the term results strictly left
 * to right with & and |, with no precedence. The cache outlives a single condition, so a reference
 * tested by successive conditions is resolved once while its parse stays the same.
 */
#include "engine/markup/InlineConditions.h"

#include <cstring>

#include "engine/markup/AttributeValues.h"
#include "engine/markup/DataReference.h"
#include "engine/markup/MarkupText.h"
#include "engine/markup/Replacement.h"
#include "engine/requests/MultiByteString.h"
#include "engine/requests/NumberFormat.h"

namespace {

// Turns a three-way result (negative, zero, positive) into the operator's truth. For example,
// strcmp giving -3 with "<" is true. An unknown operator gives false.
bool Compare(int cmp, const std::string& op) {
  if (op == "=" || op == "==") return cmp == 0;
  if (op == "!=") return cmp != 0;
  if (op == ">") return cmp > 0;
  if (op == "<") return cmp < 0;
  if (op == ">=") return cmp >= 0;
  if (op == "<=") return cmp <= 0;
  return false;
}

// Checked before any reference is resolved, so a term with no operator, or with a pair such as
// "=!", costs no lookup and is false.
bool IsKnownOperator(const std::string& op) {
  return op == "=" || op == "==" || op == "!=" || op == ">" || op == "<" || op == ">=" || op == "<=";
}

// Uses comparisons rather than a - b, so extreme long long values cannot overflow.
int Sign(long long a, long long b) { return a < b ? -1 : (a > b ? 1 : 0); }

// The returned reference points into the cache and holds only until the next call replaces the
// cached value. A hit needs input, key, token and both slice texts to match the last resolution
// exactly.
const std::string& TermValue(const std::string& left, ConditionCache& cache) {
  int32_t input = 0, key = 0;
  char slice_start[kSliceTextMax + 1] = {};
  char slice_length[kSliceTextMax + 1] = {};
  ParseDataReference(left.c_str(), &input, &key, slice_start, slice_length);
  std::string token = ReferenceTokenAt(left.c_str());
  if (cache.valid && cache.input == input && cache.key == key && cache.token == token &&
      cache.slice_start == slice_start && cache.slice_length == slice_length) {
    return cache.value;
  }
  std::string value = ResolveInlineValue(input, key, token, slice_start, slice_length, false);
  // An oversized value is still stored and returned. It is marked invalid so that the next call
  // resolves it again instead of reusing it.
  cache.valid = value.size() <= kConditionCacheMax;
  cache.input = input;
  cache.key = key;
  cache.token = token;
  cache.slice_start = slice_start;
  cache.slice_length = slice_length;
  cache.value = std::move(value);
  return cache.value;
}

bool EvaluateTerm(const ConditionTerm& term, ConditionCache& cache) {
  const std::string& left = term.left.text;
  const std::string& right = term.right.text;
  // The left operand must be a caret reference. "ABC=\"x\"" or an empty term is simply false.
  if (left.empty() || left[0] != '^' || !IsKnownOperator(term.op)) return false;
  const std::string& value = TermValue(left, cache);

  // ReadTerm keeps the opening quote and drops the closing one, so substr(1) is the literal.
  // Besides the byte-wise strcmp, = and == are also true when any item that GetListItem yields for
  // n = 0, 1, ... equals the literal.
  if (!right.empty() && right[0] == '"') {
    std::string text = right.substr(1);
    if (Compare(std::strcmp(value.c_str(), text.c_str()), term.op)) return true;
    if (term.op == "=" || term.op == "==") {
      std::string item;
      for (int n = 0; GetListItem(value.c_str(), n, &item); ++n) {
        if (item == text) return true;
      }
    }
    return false;
  }
  // Numeric comparison. For example, value "12" against "#9" with ">" gives Sign(12, 9) = 1, which
  // is true.
  if (!right.empty() && right[0] == '#') {
    return Compare(Sign(ParseInt(value.c_str()), ParseInt(right.c_str() + 1)), term.op);
  }
  // A count followed by L compares the value's line count, as in "3L". A lone "L" has size 1 and
  // falls through to the width comparison.
  if (right.size() >= 2 && right.back() == 'L') {
    std::string number = right.substr(0, right.size() - 1);
    return Compare(Sign(CountLines(value.c_str()), ParseInt(number.c_str())), term.op);
  }
  // The remaining case is width in half units. A trailing C is dropped first, then a trailing T
  // turns on tume. For example, "10TC" becomes number "10" with tume true.
  std::string number = right;
  if (!number.empty() && number.back() == 'C') number.pop_back();
  bool tume = false;
  if (!number.empty() && number.back() == 'T') {
    number.pop_back();
    tume = true;
  }
  EngineGlobals* g = Engine();
  // Without engine globals the tume sets stay empty.
  TumeSets sets{"", "", ""};
  if (g != nullptr) sets = TumeSets{g->tume_left, g->tume_right, g->tume_center};
  int width = TextWidthInHalfUnits(value.c_str(), tume, sets, MarkupCharset());
  return Compare(Sign(width, ParseInt(number.c_str())), term.op);
}

// The reader of a term, kept inline in the evaluation of every condition.
[[gnu::always_inline]] inline const char* ReadTerm(const char* p, int charset, ConditionTerm& term, char& next) {
  next = 0;
  for (;;) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c < 32) return p;
    if (c == ' ') {
      ++p;
    } else if (c == '!' || c == '=' || c == '\\') {
      if (term.reading_right) return p;  // no connective: the condition ends with this term
      // A backslash escapes < and > so they can serve as operators inside a tag. A following '='
      // or '!' makes the two-character form, so "\>=" reads as ">=".
      if (c == '\\' && (p[1] == '<' || p[1] == '>')) {
        term.op.push_back(p[1]);
        p += 2;
      } else {
        term.op.push_back(static_cast<char>(c));
        ++p;
      }
      if (*p == '!' || *p == '=') term.op.push_back(*p++);
      term.reading_right = true;
    } else if (c == '"') {
      BoundedText& operand = term.Operand();
      operand.Append(p++, 1);
      while (*p && *p != '"') {
        size_t n = CharBytes(p, charset);
        operand.Append(p, n);
        p += n;
      }
      if (*p == '"') ++p;
    } else if (c == '&' || c == '|') {
      // Both single and doubled connectives are accepted, so "&&" and "&" mean the same.
      next = static_cast<char>(c);
      ++p;
      if (*p == next) ++p;
      return p;
    } else {
      size_t n = CharBytes(p, charset);
      term.Operand().Append(p, n);
      p += n;
    }
  }
}

}  // namespace

// Replacements run on the whole resolved value before slicing, so slice offsets count characters
// of the replaced text.
std::string ResolveInlineValue(int32_t input, int32_t key, const std::string& token, const char* slice_start,
                               const char* slice_length, bool space_flag) {
  std::optional<std::string> resolved = ResolveDataReference(input, key, token.c_str(), space_flag);
  std::string value = resolved ? *resolved : std::string();
  value = ApplyReplacementsToString(value);
  SliceReferenceValue(value, slice_start, slice_length);
  return value;
}

// Out-of-line entry to the reader that the evaluation loop keeps inline.
const char* ReadConditionTerm(const char* p, int charset, ConditionTerm& term, char& next) {
  return ReadTerm(p, charset, term, next);
}

// No short-circuit and no precedence: every term is read and evaluated, and "A | B & C" means (A |
// B) & C. An empty text yields one empty term, which gives false.
bool EvaluateInlineCondition(const char* text, ConditionCache& cache) {
  const int charset = MarkupCharset();
  const char* p = text;
  bool result = false;
  char connective = 0;  // none before the first term
  for (;;) {
    ConditionTerm term;
    char next = 0;
    p = ReadTerm(p, charset, term, next);
    bool value = EvaluateTerm(term, cache);
    if (connective == 0) {
      result = value;
    } else if (connective == '&') {
      result = result && value;
    } else {
      result = result || value;
    }
    // The connective read after this term applies to the next term; none means the condition has
    // ended.
    if (next == 0) return result;
    connective = next;
  }
}
