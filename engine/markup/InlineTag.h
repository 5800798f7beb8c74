// The tag reader of the inline side: block tags, inline style tags, REPLACE, HTML nesting and
// the inline objects met inside HTML.
#pragma once

#include <cstddef>
#include <cstdint>

struct InlineState;

// Opening block codes; the closing tag's code is the opening code + 1000.
enum InlineBlockCode : int16_t {
  kBlockWKintou = 501,
  kBlockWLeft = 502,
  kBlockWRight = 503,
  kBlockWCenter = 504,
  kBlockKingaku = 505,
  kBlockSuuji = 506,
  kBlockSuujiK = 507,
  kBlockSuujiA = 508,
  kBlockZenkaku = 509,
  kBlockKumimoji = 510,
  kBlockSound = 511,
  kBlockFixW = 512,
  kBlockMaxW = 513,
  kBlockRuleW = 514,
  kBlockSet = 515,
  kBlockWSpace = 516,
};
inline constexpr int16_t kBlockCloseOffset = 1000;

// One parsed inline tag, zero-filled for every tag.
struct InlineTagRecord {
  int16_t code;          // 0 no block tag, 501..516 opening, +1000 closing
  int16_t kind;          // code 510: 0 KUMIMOJI, 1 WROUND, 2 BROUND, 3 WSQUARE, 4 BSQUARE
  double width;          // W or WIDTH, points
  double unused;
  int16_t line_count;    // L or LINE
  int16_t digits;        // D or DIGIT
  int32_t first_output;  // InlineOutputList count when the tag was read
  int32_t char_count;    // characters emitted inside the block, set when it closes
  int32_t value;         // V or VALUE of SET
  char text[64];         // R or RULE of RULEW, VAL or VALUE of SOUND
};

// Room that GetInlineAttribute callers give a value: at most 2047 bytes and a zero byte, as
// attribute values with their references resolved are cut.
inline constexpr size_t kInlineAttributeSize = 2048;

// 1 when the tag is consumed, 0 when the interpreter writes it out as text. tag is the text
// between '<' and '>'; width is the frame's line length, the base of percentage widths.
int ParseInlineTag(InlineState* state, const char* tag, int32_t output_position,
                   InlineTagRecord* record, double width);

// Finds the attribute in the tag's attribute text; every '^' reference in its value is replaced
// by the referenced value. The value is cut at size - 1 bytes, on a character boundary.
// Non-zero when the attribute was found.
int GetInlineAttribute(const char* attributes, const char* name, char* value, size_t size);

// A length in points: digits and full stops of the text; "%" takes that share of base, "MM"
// and "INCH" convert (with the request's unit factors). Never negative.
float ParseLength(const char* text, double base);
