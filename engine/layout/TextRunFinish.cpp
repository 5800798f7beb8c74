/*
 * Closes the point-text run kept in the engine globals. When the run's first and last text
 * elements share a centre (1) or right (2) alignment and their y values differ by less than 0.1,
 * the run's point text is rebuilt about an anchor taken from their boxes. The run's indices and
 * pending shift are reset every time an engine exists.
 */
#include "engine/layout/TextRunFinish.h"

#include <cmath>

#include "engine/layout/LayoutElements.h"
#include "engine/layout/LayoutOutput.h"
#include "engine/requests/EngineGlobals.h"

void FinishTextRun() {
  EngineGlobals* g = Engine();
  if (g == nullptr) return;
  TextRunStateData& run = g->TextRunState;
  const int16_t first = run.first_element, last = run.last_text_element;
  if (first >= 0 && last >= 0 && first < LayoutElements.count && last < LayoutElements.count) {
    const LayoutElement& a = Element(first);
    const LayoutElement& b = Element(last);
    const int16_t align = b.alignment;
    if ((align == 1 || align == 2) && align == a.alignment && std::fabs(a.y - b.y) < 0.1) {
      RealPoint anchor;
      // Centre uses the midpoint of the two x positions plus half of b's width; right uses b's
      // right edge.
      anchor.h = align == 1 ? (a.x + b.x) / 2.0 + b.w / 2.0 : b.x + b.w;
      const double f = g->writing_direction == 1 ? 0.5 : 0.85;
      anchor.v = (a.y + b.y) / 2.0 - ((a.h - g->linespacing) * f + g->linespacing / 2);
      LayoutOutputCalls().ToDocumentPoint(&anchor);
      // A run that cannot be made again stays as it was drawn.
      if (ArtHandle rebuilt = LayoutOutputCalls().RebuildPointTextAligned(run.point_text, align, anchor))
        run.point_text = rebuilt;
    }
  }
  // The reset happens even when no rebuild took place, so the next run starts empty.
  run.first_element = -1;
  run.last_text_element = -1;
  run.pending_shift = 0;
}
