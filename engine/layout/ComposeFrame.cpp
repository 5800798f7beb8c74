#include "engine/layout/ComposeFrame.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/layout/BoxSizes.h"
#include "engine/layout/BreakLines.h"
#include "engine/layout/ComposeOutput.h"
#include "engine/layout/FrameStraightening.h"
#include "engine/layout/LayoutElements.h"
#include "engine/layout/MarkupWalk.h"
#include "engine/layout/MergeFrameCopy.h"
#include "engine/layout/MergeTextRead.h"
#include "engine/layout/StyleContexts.h"
#include "engine/layout/TableLayout.h"
#include "engine/output/InlineMeasure.h"
#include "engine/output/TextRunOutput.h"
#include "engine/requests/ComposeFrames.h"
#include "engine/requests/EngineGlobals.h"
#include "frame/FrameScript.h"
#include "frame/Suites.h"

namespace {

constexpr char kComposedGroupTag[] = "folix2_group";
constexpr char kSourceFrameTag[] = "folix2_frame";
// Tags of the source frame that the result group carries on.
constexpr const char* kCopiedTags[] = {"qudl_object_type", "vrn_object_type"};
constexpr int32_t kCopiedTagBytes = 80;

// The characters of the frame with the story offsets they came from.
struct FrameCharacters {
  std::vector<LayoutCharEntry> chars;
  std::vector<int32_t> offsets;
  std::vector<int32_t> units;
  bool whole = true;
};

FrameCharacters ReadCharacters(ArtHandle art, bool threaded, int charset) {
  FrameCharacters f;
  f.whole = ReadStoryCharacters(art, threaded, charset, [&f](const StoryCharacter& c) {
    const int16_t style = InternCharStyle(c.style);
    const int16_t para = InternParaStyle(c.para);
    if (c.text[0] != '\0' && style >= 0 && para >= 0) {
      LayoutCharEntry e{};
      e.char_style = style;
      e.para_style = para;
      std::memcpy(e.character, c.text, std::min(std::strlen(c.text), sizeof e.character - 1));
      f.chars.push_back(e);
      f.offsets.push_back(c.offset);
      f.units.push_back(c.units);
    }
    return static_cast<int32_t>(f.chars.size()) < kLayoutListMax;
  });
  return f;
}

// Cells spanning past the last column or row are cut to it.
void CutSpans() {
  for (int32_t i = 0; i < LayoutElements.count; ++i) {
    LayoutElement& cell = Element(i);
    if (cell.kind != kElementCell) continue;
    const int16_t parent = FindParentElement(static_cast<int16_t>(i));
    if (parent < 0 || Element(parent).kind != kElementTable) continue;
    const TableElementData& t = Element(parent).table;
    if (cell.cell.colspan > 1 && cell.cell.column + cell.cell.colspan - 1 > t.columns)
      cell.cell.colspan = static_cast<int16_t>(std::max(1, t.columns - cell.cell.column + 1));
    if (cell.cell.rowspan > 1 && cell.cell.row + cell.cell.rowspan - 1 > t.rows)
      cell.cell.rowspan = static_cast<int16_t>(std::max(1, t.rows - cell.cell.row + 1));
  }
}

void RemoveStoryRange(ArtHandle art, int32_t from, int32_t to) {
  TextRangeRef frameRange = nullptr;
  if (to <= from || sAITextFrame->GetTextRange(art, &frameRange) != 0) return;
  StoryRef story = nullptr;
  const bool got = sATETextRange->GetStory(frameRange, &story) == 0 && story != nullptr;
  sATETextRange->Release(frameRange);
  if (!got) return;
  TextRangeRef range = nullptr;
  if (sATEStory->GetTextRangeAt(story, from, to, &range) == 0) {
    sATETextRange->Remove(range);
    sATETextRange->Release(range);
  }
  sATEStory->Release(story);
}

void RemoveAllText(ArtHandle art) {
  TextRangeRef range = nullptr;
  if (sAITextFrame->GetTextRange(art, &range) != 0) return;
  sATETextRange->Remove(range);
  sATETextRange->Release(range);
}

bool HasTag(ArtHandle art, const char* name) {
  char value[2];
  return sAITag->GetTag(art, name, kTagTypeString, value, sizeof value) == 0;
}

// The group above the frame, with the frame's type tags and, for a scripted frame, an emptied
// copy of it that lets the composition be undone. Null when it cannot be made.
ArtHandle MakeResultGroup(ArtHandle art) {
  ArtHandle group = nullptr;
  if (sAIArt->NewArt(kGroupArt, kPlaceAbove, art, &group) != 0 || group == nullptr) return nullptr;
  for (const char* name : kCopiedTags) {
    char value[kCopiedTagBytes] = {};
    if (sAITag->GetTag(art, name, kTagTypeString, value, sizeof value) == 0) {
      value[kCopiedTagBytes - 1] = '\0';
      sAITag->SetTag(group, name, kTagTypeString, value);
    }
  }
  if (HasTag(art, kScriptTag)) {
    ArtHandle copy = nullptr;
    if (sAIArt->DuplicateArt(art, kPlaceInsideOnTop, group, &copy) == 0 && copy != nullptr) {
      RemoveAllText(copy);
      sAITag->SetTag(group, kComposedGroupTag, kTagTypeString, "true");
      sAITag->SetTag(copy, kSourceFrameTag, kTagTypeString, "true");
    }
  }
  return group;
}

// The art just behind art, null when there is none.
ArtHandle ArtBelow(ArtHandle art) {
  ArtHandle below = nullptr;
  return sAIArt->GetArtSibling(art, &below) == 0 ? below : nullptr;
}

// The composition's own rotation, then the frame's matrix again.
void PutBack(ArtHandle art, const FrameStraightening& s, RealPoint centre, int16_t rotation) {
  if (art == nullptr) return;
  if (rotation != 0) RotateArtAbout(art, centre, rotation);
  RestoreFrame(art, s);
}

}  // namespace

void LayOutComposedElements(double width, double height) {
  for (int32_t i = 0; i < LayoutElements.count; ++i) {
    Element(i).w = Element(i).asked_width;
    Element(i).h = Element(i).asked_height;
  }
  CutSpans();
  PlaceInlineElements(0, width, height);
  TableMeasurePass();
  RootTableWidthPass(width);
  TableRowPass();
  BreakLines(0, 0, 0, width);
  ApplyCellVAlign(0);
}

int32_t ComposeFrame(ArtHandle art, int32_t, int16_t rotation) {
  EngineGlobals* g = Engine();
  if (g == nullptr || art == nullptr) return 0;
  FreeLayoutLists();
  FreeStyleContexts();

  const FrameStraightening straightening = StraightenFrame(art);
  LayerHandle layer = nullptr;
  if (sAIArt->GetLayerOfArt(art, &layer) == 0 && layer != nullptr) sAILayer->SetCurrentLayer(layer);
  const RealRect bounds = TextFrameBounds(art);
  const RealPoint centre{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
  double width = std::fabs(bounds.right - bounds.left);
  double height = std::fabs(bounds.bottom - bounds.top);
  g->compose_rotation = rotation;
  int16_t orientation = kHorizontalText;
  sAITextFrame->GetOrientation(art, &orientation);
  g->writing_direction = orientation;
  if (orientation == kVerticalText) std::swap(width, height);
  uint8_t linked = 0;
  const bool threaded = sAITextFrame->PartOfLinkedText(art, &linked) == 0 && linked != 0;

  const FrameCharacters text = ReadCharacters(art, threaded, g->charset);
  // A story longer than the list can count is left as it stands.
  const MarkupWalkResult walk =
      text.whole ? WalkMarkup(text.chars.data(), static_cast<int32_t>(text.chars.size()), rotation, width, height)
                 : MarkupWalkResult{-1, -1, false};

  ArtHandle group = nullptr;
  ArtHandle background = nullptr;
  bool kept = true;
  if (LayoutElements.count > 0) {
    LayOutComposedElements(width, height);
    // The group first: when it cannot be made, the frame keeps its whole text.
    group = MakeResultGroup(art);
    if (group != nullptr) {
      if (!walk.markup_only && walk.html_start >= 0) {
        const size_t last = static_cast<size_t>(walk.html_end);
        RemoveStoryRange(art, text.offsets[static_cast<size_t>(walk.html_start)],
                         text.offsets[last] + text.units[last]);
      }
      BeginTextOutput();
      g->frame_bounds = bounds;
      // A background drawn for a frame that stays lies just below it, upright like the frame
      // until both are put back.
      const ArtHandle below = ArtBelow(art);
      DrawComposedElements(group, art, !walk.markup_only);
      if (!walk.markup_only && ArtBelow(art) != below) background = ArtBelow(art);
      if (walk.markup_only) {
        DisposeFrameAndFollowers(*g, art, threaded);
        kept = false;
      }
    }
  }

  // Objects the measuring made for a group that could not be made.
  DisposeUnplacedInlineArt();
  // BODY's ROTATE turns the composition; the frame only gets back the turn the run took off it.
  PutBack(group, straightening, centre, g->compose_rotation);
  if (kept) PutBack(art, straightening, centre, rotation);
  if (kept) PutBack(background, straightening, centre, rotation);
  if (sAIDocument != nullptr) sAIDocument->SyncDocument();
  FreeLayoutLists();
  FreeStyleContexts();
  return 0;
}
