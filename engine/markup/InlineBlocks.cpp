/*
 * Hands a closed block's record to the handler its code names. Alignment and width tags go to the
 * width-fitting handlers, number tags to the number formatters, and the form tags to FormBlocks.
 * Only KUMIMOJI receives the markup state, which it needs for the tag positions that split its
 * runs. SOUND and SET take no writing direction, and FIXW, MAXW and RULEW share one handler. Any
 * other code leaves the block untouched.
 */
#include "engine/markup/InlineBlocks.h"

#include "engine/markup/FormBlocks.h"
#include "engine/markup/InlineTag.h"
#include "engine/markup/NumberBlocks.h"
#include "engine/markup/WidthFitting.h"

void RunInlineBlockHandler(InlineState* state, InlineTagRecord* record, int writing_direction) {
  switch (record->code) {
    case kBlockWKintou:
      JustifyBlockLines(record, writing_direction);
      break;
    case kBlockWLeft:
      AlignBlockLeft(record, writing_direction);
      break;
    case kBlockWRight:
      AlignBlockRight(record, writing_direction);
      break;
    case kBlockWCenter:
      AlignBlockCenter(record, writing_direction);
      break;
    case kBlockWSpace:
      SpaceBlockCharacters(record, writing_direction);
      break;
    case kBlockFixW:
    case kBlockMaxW:
    case kBlockRuleW:
      FitBlockWidth(record, writing_direction);
      break;
    case kBlockKingaku:
      FormatKingaku(record, writing_direction);
      break;
    case kBlockSuuji:
      FormatSuuji(record, writing_direction);
      break;
    case kBlockSuujiK:
      FormatSuujiKanji(record, writing_direction);
      break;
    case kBlockSuujiA:
      FormatSuujiDigits(record, writing_direction);
      break;
    case kBlockZenkaku:
      ToFullWidthBlock(record, writing_direction);
      break;
    case kBlockKumimoji:
      ComposeKumimoji(state, record, writing_direction);
      break;
    case kBlockSound:
      AttachRuby(record);
      break;
    case kBlockSet:
      StoreSetVariable(record);
      break;
    default:
      break;
  }
}
