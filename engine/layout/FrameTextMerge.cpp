#include "engine/layout/FrameTextMerge.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/layout/FrameStraightening.h"
#include "engine/layout/MergeFrameCopy.h"
#include "engine/layout/MergeNeedsPreparation.h"
#include "engine/layout/MergeTextRead.h"
#include "engine/layout/MergeTextWrite.h"
#include "engine/layout/MergedGroupsRuby.h"
#include "engine/markup/InlineChars.h"
#include "engine/markup/InlineInterpreter.h"
#include "engine/markup/InlineState.h"
#include "engine/markup/OpenConditions.h"
#include "engine/markup/ReplaceRule.h"
#include "engine/markup/ValueStacks.h"
#include "engine/requests/ArtServices.h"
#include "engine/requests/ComposeFrames.h"
#include "engine/requests/EngineGlobals.h"
#include "engine/requests/FieldReferences.h"
#include "frame/Alerts.h"
#include "frame/FrameScript.h"
#include "frame/Suites.h"
#include "frame/text/CodePageText.h"

namespace {

bool HasScriptTag(ArtHandle art) {
  char value[2];
  return sAITag->GetTag(art, kScriptTag, kTagTypeString, value, sizeof value) == 0;
}

// Line length and cross size: the bounds of the text path, 0 for point text; in vertical
// writing the width is still the extent along the lines.
void FrameExtent(ArtHandle art, bool vertical, double* width, double* height) {
  *width = *height = 0;
  int16_t kind = kPointTextType;
  ArtHandle path = nullptr;
  RealRect bounds{};
  if (sAITextFrame->GetType(art, &kind) != 0 || kind == kPointTextType) return;
  if (sAITextFrame->GetPathObject(art, &path) != 0 || sAIArt->GetArtBounds(path, &bounds) != 0) return;
  *width = std::fabs(bounds.right - bounds.left);
  *height = std::fabs(bounds.bottom - bounds.top);
  if (vertical) std::swap(*width, *height);
}

// Blanks and every multi-byte character count as printable.
bool HasPrintable() {
  for (int32_t i = 0; i < InlineOutputList.count; ++i) {
    if (static_cast<unsigned char>(InlineOutputList.entries[i].character[0]) >= 32) return true;
  }
  return false;
}

void Interpret(ArtHandle art, CharEntry* list, int16_t count, double width, double height) {
  InlineState state;
  std::memset(static_cast<void*>(&state), 0, sizeof state);
  state.color_stack = NewColorStack();
  state.flags_stack = NewIntStack();
  state.face_stack = NewIntStack();
  state.size_stack = NewIntStack();
  ConditionLevels levels;
  InterpretInlineMarkup(&state, list, count, width, height, &levels);
  // A watching debugger learns which conditions the script left open and whether each was
  // composed: what this run did, which no second reading of the script can know for sure.
  TellOpenConditions(LowHandleBits(art), state.if_depth, levels);
  FreeInlineState(&state);
}

void ShowTooLongAlert(const char* message) {
  char text[256] = {};
  Utf8ToShiftJis(message, text, sizeof text);
  ShowErrorAlert(text);
}

void ShowStoryTooLongAlert() { ShowTooLongAlert("テキストが長すぎるため、組版できないフレームがあります(32767文字まで)。"); }

void ShowScriptTooLongAlert() { ShowTooLongAlert("スクリプトが長すぎるため、組版できないフレームがあります(2000バイトまで)。"); }

void Dispose(ArtHandle art) {
  if (art != nullptr) sAIArt->DisposeArt(art);
}

}  // namespace

ArtHandle MergeFrameText(ArtHandle art, int16_t firstRule, int16_t ruleCount) {
  EngineGlobals* g = Engine();
  if (g == nullptr || art == nullptr) return art;
  if (g->fxtg != 0 && g->fxcr != 0 && !ApplyFrameScript(art, g->fxcr)) {
    ShowScriptTooLongAlert();
    return art;
  }

  ResetInlineTables();
  const FrameStraightening straightening = StraightenFrame(art);
  int16_t orientation = kHorizontalText;
  sAITextFrame->GetOrientation(art, &orientation);
  g->writing_direction = orientation;
  uint8_t linked = 0;
  const bool threaded = sAITextFrame->PartOfLinkedText(art, &linked) == 0 && linked != 0;

  int16_t count = 0;
  bool tooLong = false;
  CharEntry* list = ReadFrameCharacters(art, threaded, g->charset, &count, &tooLong);
  if (tooLong) {
    // Merging the part that was read would drop the rest with the source frame.
    std::free(list);
    FreeInlineTables();
    RestoreFrame(art, straightening);
    ShowStoryTooLongAlert();
    return art;
  }
  double width = 0, height = 0;
  FrameExtent(art, orientation == kVerticalText, &width, &height);
  const bool script = HasScriptTag(art);
  if (list == nullptr || !TextNeedsPreparation(list, count, script)) {
    std::free(list);
    FreeInlineTables();
    RestoreFrame(art, straightening);
    return art;
  }

  // Replacement pre-pass with the rules in force where the frame was written.
  if (ruleCount != 0) {
    LoadActiveRulesFromStore(firstRule, ruleCount);
  } else {
    ClearActiveRules();
  }
  ApplyReplacements(list, count);
  ClearActiveRules();

  // REPLACE tags met by the interpreter fill the active table afresh.
  Interpret(art, list, count, width, height);
  std::free(list);
  ClearActiveRules();

  if (!HasPrintable()) {
    FreeInlineTables();
    if (script) {
      RestoreFrame(art, straightening);
      return nullptr;
    }
    DisposeFrameAndFollowers(*g, art, threaded);
    return nullptr;
  }

  ArtHandle merged = NewFrameLike(art, art);
  if (merged == nullptr) {
    FreeInlineTables();
    RestoreFrame(art, straightening);
    return art;
  }
  CopyStringTags(merged, art);

  // The followers of a thread are made before anything is given up, so that one the host
  // refuses leaves the old thread whole.
  std::vector<ArtHandle> followers;
  if (threaded) {
    ArtHandle below = merged;
    for (int i = 1; i < kFrameTableSize; ++i) {
      ArtHandle old = g->ThreadFrameTable[i];
      if (old == nullptr) continue;
      ArtHandle follower = NewFrameLike(old, below);
      if (follower == nullptr) {
        for (ArtHandle made : followers) Dispose(made);
        Dispose(merged);
        FreeInlineTables();
        RestoreFrame(art, straightening);
        return art;
      }
      followers.push_back(follower);
      below = follower;
    }
  }

  MergeMarks groups, ruby;
  WriteMergedText(merged, g->charset, &groups, &ruby);
  // Groups and ruby are placed over the merged frame alone, before the text flows on.
  PlaceMergedGroupsAndRuby(merged, groups, ruby);

  if (threaded) {
    bool sourceListed = false;
    for (int i = 0; i < kFrameTableSize; ++i) {
      if (g->ThreadFrameTable[i] == art) sourceListed = true;
      Dispose(g->ThreadFrameTable[i]);
      g->ThreadFrameTable[i] = nullptr;
    }
    if (!sourceListed) Dispose(art);
    g->ThreadFrameTable[0] = merged;
    ArtHandle previous = merged;
    for (size_t k = 0; k < followers.size(); ++k) {
      g->ThreadFrameTable[k + 1] = followers[k];
      sAITextFrame->Link(previous, followers[k]);
      previous = followers[k];
    }
  } else {
    Dispose(art);
  }

  RestoreFrame(merged, straightening);
  FreeInlineTables();
  return merged;
}
