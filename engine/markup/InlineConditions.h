// The conditions of IF and ELIF tags: terms comparing a "^" reference's value with a text,
// a number, a line count or a width, joined strictly left to right by & and |.
#pragma once

#include <cstdint>
#include <string>

#include "engine/markup/MarkupText.h"

// The last condition reference resolved, with its value: spares the resolution of a reference
// tested by several conditions in a row.
struct ConditionCache {
  bool valid = false;
  int32_t input = 0;
  int32_t key = 0;
  std::string token;
  std::string slice_start;
  std::string slice_length;
  std::string value;
};

// Operands keep at most this many bytes; a longer value is not cached.
inline constexpr size_t kConditionOperandMax = 2047;
inline constexpr size_t kConditionCacheMax = 2051;

// One term of a condition as read: its operands (blanks outside quotes dropped, a quoted text
// kept with its opening quote) and its operator.
struct ConditionTerm {
  BoundedText left{kConditionOperandMax};
  BoundedText right{kConditionOperandMax};
  std::string op;
  bool reading_right = false;
  BoundedText& Operand() { return reading_right ? right : left; }
};

// Reads the term that begins at p, in the given charset; next becomes the connective after it
// (& or |), or 0 when the condition ends with it. Returns where the next term begins.
const char* ReadConditionTerm(const char* p, int charset, ConditionTerm& term, char& next);

// The truth of a condition text (what follows IF or ELIF).
bool EvaluateInlineCondition(const char* text, ConditionCache& cache);

// The value of a reference read by ParseDataReference: resolved (spaceFlag for running text),
// run through the replacement rules of values and sliced. No value is the empty text.
std::string ResolveInlineValue(int32_t input, int32_t key, const std::string& token, const char* slice_start,
                               const char* slice_length, bool space_flag);
