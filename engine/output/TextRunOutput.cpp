/*
 * Writes laid-out text elements as host point text, grouping neighbouring characters into runs
 * held in the engine's TextRunState. For each element, DrawTextElement first lets PairTume see it
 * with its next text sibling. It then checks position and height to decide whether the element
 * continues the last run. If not, it closes that run, rebuilding it centred or right-aligned when
 * its first and last elements share that alignment and the new element sits on another line.
 * BeginTextOutput empties that state, so a frame never continues a run from an earlier one.
 * Underline and strike lines are separate paths, added before the character.
 */
#include "engine/output/TextRunOutput.h"

#include <cmath>

#include "engine/layout/LayoutElements.h"
#include "engine/layout/PointTextWriter.h"
#include "engine/output/AlignedPointText.h"
#include "engine/output/DocumentPoint.h"
#include "engine/output/ElementFeatures.h"
#include "engine/output/TextAnchor.h"
#include "engine/requests/EngineGlobals.h"
#include "frame/Suites.h"

namespace {

// Index 0 and negative indices count as no element, so the -1 of an empty state never matches.
bool IsTextElement(int32_t i) {
  return i > 0 && i < LayoutElements.count && Element(i).kind == kElementText;
}

// Positions and heights within 0.1 layout units count as equal.
bool Near(double a, double b) { return std::fabs(a - b) < 0.1; }

// The finished run of p, begun at s, made again about its middle (centre) or its end (right).
void RebuildFinishedRun(TextRunStateData& run, const LayoutElement& s, const LayoutElement& p) {
  const EngineGlobals* g = Engine();
  const double f = g->writing_direction == 1 ? 0.5 : 0.85;
  RealPoint anchor;
  // Centre (alignment 1) takes the middle of the run's left edge and its last element's right
  // edge; e.g. s.x 10, p.x 30, p.w 10 gives 20 + 5 = 25, halfway between 10 and 40. Right takes
  // p.x + p.w = 40.
  anchor.h = p.alignment == 1 ? (s.x + p.x) / 2.0 + p.w / 2.0 : p.x + p.w;
  // Same vertical formula as TextAnchor, on the mean y of the first and last elements and the
  // first element's height.
  anchor.v = (s.y + p.y) / 2.0 - ((s.h - g->linespacing) * f + g->linespacing / 2);
  ToDocumentPoint(&anchor);
  RebuildPointTextAligned(run.point_text, p.alignment, anchor);
}

// One line for underline or strike-through (half height when struck), stroked in the fill.
void DrawTextLine(ArtHandle group, const LayoutElement& e, const CharStyleRecord& style) {
  // A strike line lies half the element height above y, an underline a full height; e.g. y 100, h
  // 12 gives 94 struck, 88 underlined.
  const double k = (e.text.flags & kStyleStrike) ? 0.5 : 1.0;
  ArtHandle path = nullptr;
  // If the path can't be made, the line is skipped without error.
  if (sAIArt->NewArt(kPathArt, kPlaceInsideOnTop, group, &path) != 0 || path == nullptr) return;
  const RealPoint a = DocumentPointOf(e.x, e.y - e.h * k);
  const RealPoint b = DocumentPointOf(e.x + e.w, e.y - e.h * k);
  const PathSegment segments[2] = {{a, a, a, 1}, {b, b, b, 1}};
  PathStyle line{};
  // The stroke colour is set in every case, but it is painted only when the style has a fill.
  line.strokePaint = style.fill != 0 ? 1 : 0;
  line.stroke.color = style.fill_color;
  line.stroke.width = 0.5;
  line.stroke.miterLimit = 4.0;
  // Any failure after the path exists disposes it, so no half-made line is left in the group.
  if (sAIPath->SetPathSegments(path, 0, 2, segments) != 0 || sAIPath->SetPathClosed(path, 0) != 0 ||
      sAIPathStyle->SetPathStyle(path, &line) != 0)
    sAIArt->DisposeArt(path);
}

}  // namespace

void BeginTextOutput() {
  // -1 for both indices means no last and no first element.
  if (EngineGlobals* g = Engine()) g->TextRunState = {-1, nullptr, -1, 0.0};
  ForgetClassFonts();
}

void DrawTextElement(ArtHandle group, int16_t element) {
  EngineGlobals* g = Engine();
  // A missing engine or a non-text element draws nothing and leaves the run state unchanged.
  if (g == nullptr || !IsTextElement(element)) return;
  LayoutElement& e = Element(element);
  TextRunStateData& run = g->TextRunState;

  // This runs before the continuation test below, which reads e.x and e.w.
  if (IsTextElement(e.next_sibling)) {
    LayoutElement& n = Element(e.next_sibling);
    PairTume(e, n, e.w, n.w);
  }

  const bool hasLast = IsTextElement(run.last_text_element);
  bool continues = false;
  if (hasLast) {
    const LayoutElement& p = Element(run.last_text_element);
    // Tume 2 or 3 always starts a new run. Otherwise the element must begin at the last one's
    // right edge, on the same y and with the same height, and a point text must exist. E.g. p.x 50
    // and p.w 12 accept e.x 62.05.
    continues = e.text.tume != 2 && e.text.tume != 3 && Near(e.x, p.x + p.w) && Near(e.y, p.y) && Near(e.h, p.h) &&
                run.point_text != nullptr;
  }
  if (!continues) {
    if (hasLast && IsTextElement(run.first_element) && run.point_text != nullptr) {
      const LayoutElement& p = Element(run.last_text_element);
      const LayoutElement& s = Element(run.first_element);
      // Only alignment 1 or 2, shared by the first and last elements, and only when the new
      // element is on another line. A run broken on the same line keeps its left anchoring.
      if ((p.alignment == 1 || p.alignment == 2) && s.alignment == p.alignment && !Near(s.y, e.y))
        RebuildFinishedRun(run, s, p);
    }
    // The finished run's text (disposed when rebuilt) takes no more characters, nor combined
    // characters or ruby of one whose point text can't be made.
    run.point_text = nullptr;
    run.first_element = -1;
    run.pending_shift = 0;
    // A run opened by tume 2 starts one advance earlier, tume 3 half an advance; e.g. advance 10
    // gives -10 or -5. The value stays for every character of the run.
    if (e.text.tume == 2) run.pending_shift = -e.text.advance;
    if (e.text.tume == 3) run.pending_shift = -e.text.advance / 2.0;
  }

  const CharStyleRecord style = ElementCharStyle(e);
  if (e.text.flags & (kStyleUnderline | kStyleStrike)) DrawTextLine(group, e, style);

  // Writing direction 1 makes vertical point text; any other value makes horizontal.
  const int16_t orientation = g->writing_direction == 1 ? kVerticalText : kHorizontalText;
  PointTextWriter out = continues ? PointTextWriter(run.point_text)
                                  : PointTextWriter(kPlaceInsideOnTop, group, orientation,
                                                    [&] {
                                                      RealPoint a = TextAnchor(e.x, e.y, e.h);
                                                      ToDocumentPoint(&a);
                                                      return a;
                                                    }());
  // On failure the state is not updated. After a fresh start point_text stays null, so the next
  // element starts another run.
  if (!out.ok()) return;
  // An out-of-range paragraph style index passes a null record.
  const ParaStyleRecord* record =
      e.text.para_style >= 0 && e.text.para_style < LayoutParaStyles.count ? &LayoutParaStyles.records[e.text.para_style]
                                                                          : nullptr;
  ParaStyleRecord paragraph = PointTextParagraph(record, kLeftJustify);
  paragraph.first_line_indent = static_cast<float>(run.pending_shift);
  // Every other indent and spacing is zeroed, so only the pending shift moves the character.
  paragraph.start_indent = 0;
  paragraph.end_indent = 0;
  paragraph.space_before = 0;
  paragraph.space_after = 0;
  out.Append(e.text.character, style, paragraph);

  run.last_text_element = element;
  run.point_text = out.art();
  // first_element is set only by the element that opens a run.
  if (run.first_element < 0) run.first_element = element;
}
