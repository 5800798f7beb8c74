#include "engine/markup/InlineBlocks.h"

#include "engine/markup/InlineTag.h"

// The width, number and character-form handlers rewrite the block's characters in
// InlineOutputList. Until they exist a block keeps the text emitted inside it unchanged.
void RunInlineBlockHandler(InlineState* state, InlineTagRecord* record, int writing_direction) {
  (void)state;
  (void)writing_direction;
  switch (record->code) {
    case kBlockWKintou:
    case kBlockWLeft:
    case kBlockWRight:
    case kBlockWCenter:
    case kBlockWSpace:
    case kBlockFixW:
    case kBlockMaxW:
    case kBlockRuleW:
    case kBlockKingaku:
    case kBlockSuuji:
    case kBlockSuujiK:
    case kBlockSuujiA:
    case kBlockZenkaku:
    case kBlockKumimoji:
    case kBlockSound:
    case kBlockSet:
    default:
      break;
  }
}
