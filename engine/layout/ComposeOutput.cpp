/*
 * Walks the element list once in order and hands each element to the output seam's drawing call
 * for its kind. Consecutive text elements share one open point-text run, which is finished when a
 * text element is followed by a non-text one, and once more after the loop. A group or ruby is
 * drawn straight after its base character, at the last glyph origin the host reports for that run.
 */
#include "engine/layout/ComposeOutput.h"

#include <cfloat>

#include "engine/layout/BreakLines.h"
#include "engine/layout/GlyphOrigins.h"
#include "engine/layout/LayoutElements.h"
#include "engine/layout/LayoutOutput.h"
#include "engine/layout/TextRunFinish.h"
#include "engine/requests/EngineGlobals.h"
#include "frame/Suites.h"

namespace {

// A group or ruby is placed over the glyph the host has just set for its base.
void DrawGroupOrRuby(int16_t k) {
  const LayoutElement& e = Element(k);
  const EngineGlobals* g = Engine();
  if (g == nullptr || g->TextRunState.point_text == nullptr) return;
  // Syncing first makes the host's glyph positions reflect the character just drawn.
  if (sAIDocument != nullptr) sAIDocument->SyncDocument();
  // DBL_MAX is a sentinel: if GetLastGlyphOrigin leaves either coordinate unset, nothing is drawn.
  RealPoint origin{DBL_MAX, DBL_MAX};
  GetLastGlyphOrigin(g->TextRunState.point_text, &origin);
  if (origin.h == DBL_MAX || origin.v == DBL_MAX) return;
  LayoutOutputSeam& out = LayoutOutputCalls();
  if (e.text.group_count > 0) {
    // The line spacing is taken off the element's asked height. When writing_direction is 1, width
    // and height swap roles, so the reduced height becomes the width.
    double w = e.asked_width, h = e.asked_height - g->linespacing;
    if (g->writing_direction == 1) {
      w = e.asked_height - g->linespacing;
      h = e.asked_width;
    }
    out.DrawCombinedChars(g->TextRunState.point_text, e.text.group_start, e.text.group_count, e.text.group_kind, w,
                          h, &origin);
  } else {
    out.DrawRubyText(g->TextRunState.point_text, e.text.ruby_start, e.text.ruby_count, e.text.ruby_spacing,
                     e.text.ruby_offset, e.asked_width, e.asked_height, &origin);
  }
}

}  // namespace

void DrawComposedElements(ArtHandle group, ArtHandle frame, bool frameKept) {
  LayoutOutputSeam& out = LayoutOutputCalls();
  for (int32_t i = 0; i < LayoutElements.count; ++i) {
    const int16_t k = static_cast<int16_t>(i);
    // Ends the run when the text stretch ends, so non-text output does not land inside an open
    // point text.
    if (k > 0 && Element(k - 1).kind == kElementText && Element(k).kind != kElementText) FinishTextRun();
    LayoutElement& e = Element(k);
    switch (e.kind) {
      case kElementText:
        // Control characters such as breaks and tabs only shape the layout and get no glyph.
        if (static_cast<unsigned char>(e.text.character[0]) < 32) break;
        out.DrawTextElement(group, k);
        if (Element(k).text.group_count > 0 || Element(k).text.ruby_count > 0) DrawGroupOrRuby(k);
        break;
      case kElementBody:
        out.DrawBackgroundBox(group, k, frame, frameKept);
        break;
      case kElementObject:
        out.PlaceInlineObject(group, k);
        // The object's body is released once it has been placed.
        ReleaseObjectBody(&Element(k).object);
        break;
      case kElementTable:
        out.DrawTableBorder(group, k);
        break;
      case kElementCell:
        // A cell with no parent is skipped.
        if (const int16_t table = FindParentElement(k); table >= 0) out.DrawTableCell(group, table, k);
        break;
      case kElementRule:
        out.DrawHorizontalRule(group, k);
        break;
      default:
        break;
    }
  }
  FinishTextRun();
}
