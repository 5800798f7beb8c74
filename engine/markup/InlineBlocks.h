// The one dispatch point from a closing block tag to its handler.
#pragma once

struct InlineState;
struct InlineTagRecord;

// Runs the handler of the block that the record (its code 501..516) describes; the record's
// first output position and character count cover the characters emitted inside the block.
void RunInlineBlockHandler(InlineState* state, InlineTagRecord* record, int writing_direction);
