// The inline markup interpreter: turns a frame's character list into InlineOutputList.
#pragma once

#include <string_view>

#include "engine/markup/ConditionLevels.h"
#include "engine/markup/InlineChars.h"
#include "engine/markup/InlineState.h"

// Open block tags that one run keeps; deeper ones are counted but their handlers do not run.
inline constexpr int kInlineTagStack = 20;
// Referenced values holding markup are interpreted at most this deep (deeper, a value is written
// as plain text), and values met inside other values give at most this many bytes in one frame
// (beyond, such a reference is written as plain text), so a value that refers to itself, or
// values that fan out into each other, end quickly with a bounded output.
inline constexpr int kInlineValueNesting = 8;
inline constexpr int kInlineValueBytes = 16384;

// list holds count entries followed by one all-zero entry. width and height are the frame's
// line length and cross size in points; the width is the base of percentage widths. left, when
// given, receives the run's conditional levels as its text ended: with state->if_depth, those
// that no /IF closed and whether each was composed.
void InterpretInlineMarkup(InlineState* state, const CharEntry* list, int count, double width, double height,
                           ConditionLevels* left = nullptr);

// What a tag text (between '<' and '>') is to the conditions: IF and ELIF open a level with a
// condition (the text after the keyword), ELSE opens one without, exactly "/IF" closes one.
enum class ConditionTag { kNone, kIf, kElif, kElse, kEnd };
ConditionTag ConditionTagOf(std::string_view text);
// The condition text of an IF or ELIF tag: what follows its keyword.
std::string_view ConditionTextOf(std::string_view text, ConditionTag kind);
