/*
 * Grows the KUMIMOJI tag-position list one entry per call and releases everything an InlineState
 * owns.
 */
#include "engine/markup/InlineState.h"

#include <cstdint>

#include "engine/requests/EngineMemory.h"

void AddTagPosition(InlineState* state, int32_t position) {
  // The count is an int16_t, so the list stops growing at INT16_MAX. A failed reallocation keeps
  // the old list and drops the position.
  if (state->tag_position_count < 0 || state->tag_position_count >= INT16_MAX) return;
  void* grown = ReallocMemory(state->tag_positions, sizeof(int32_t) * (state->tag_position_count + 1));
  if (grown == nullptr) return;
  state->tag_positions = static_cast<int32_t*>(grown);
  state->tag_positions[state->tag_position_count++] = position;
}

void FreeInlineState(InlineState* state) {
  FreeMemory(state->tag_positions);
  FreeColorStack(state->color_stack);
  FreeIntStack(state->flags_stack);
  FreeIntStack(state->face_stack);
  FreeIntStack(state->size_stack);
  *state = InlineState{};
}
