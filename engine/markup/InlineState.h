// The inline interpreter's state for one frame, shared with the tag parser, the block handlers
// and nested runs over referenced values.
#pragma once

#include <cstdint>

#include "engine/markup/ValueStacks.h"

// Style flags that the inline style tags push on flags_stack.
constexpr int32_t kFlagBold = 8;
constexpr int32_t kFlagStrong = 16;
constexpr int32_t kFlagItalic = 32;
constexpr int32_t kFlagTeletype = 256;
constexpr int32_t kFlagSup = 0x200;
constexpr int32_t kFlagSub = 0x400;
constexpr int32_t kFlagHeading = 0x800;
constexpr int32_t kFlagFont = 4096;
constexpr int32_t kFlagAsciiFont = 8192;

struct InlineState {
  int16_t if_depth;          // open conditional blocks
  int16_t html_nesting;      // HTML tags opened and not closed
  int16_t open_blocks;       // block tags opened and not closed
  int16_t kumimoji_nesting;
  int16_t tag_position_count;
  int32_t* tag_positions;    // output positions of tags met inside a KUMIMOJI block
  ColorStack* color_stack;
  IntStack* flags_stack;
  IntStack* face_stack;
  IntStack* size_stack;
  int16_t value_nesting;     // referenced values now being interpreted as markup
  int32_t value_bytes;       // bytes of the values met inside values in the frame
};

// Appends an output position to the tag-position list; dropped when the list is full.
void AddTagPosition(InlineState* state, int32_t position);

// Frees the tag-position list and the four stacks and zeroes the state.
void FreeInlineState(InlineState* state);
