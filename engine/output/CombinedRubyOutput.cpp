/*
 * Draws combined characters and ruby readings from the sub-run list as new point text above the
 * base's point text. Each entry point clips the asked range to the list and moves origin from the
 * base glyph origin to the new text's anchor. It then pairs tume across the range by asked widths,
 * scales the sub-run elements in place and appends their characters through a PointTextWriter.
 * Combined characters are grouped into runs of equal style and centred horizontally. Ruby
 * characters are appended one at a time, with a horizontally scaled spacer between them when the
 * spacing is above 1.
 */
#include "engine/output/CombinedRubyOutput.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/layout/LayoutElements.h"
#include "engine/layout/PointTextWriter.h"
#include "engine/output/ElementFeatures.h"
#include "engine/output/OutputPaths.h"
#include "engine/requests/EngineGlobals.h"

namespace {

LayoutElement& SubRun(int32_t i) { return LayoutSubRuns.entries[i]; }

// The part of [first, first + count) that lies in the sub-run list; false when none does.
bool SubRunRange(int16_t first, int16_t count, int32_t* begin, int32_t* end) {
  // With 8 entries, first 5 and count 10 gives [5, 8). A negative first, a count of 0 or less, or
  // a first at or past the end gives nothing.
  if (first < 0 || count <= 0 || first >= LayoutSubRuns.count) return false;
  *begin = first;
  *end = std::min<int32_t>(first + count, LayoutSubRuns.count);
  return true;
}

const ParaStyleRecord* ParaOf(const LayoutElement& e) {
  const int16_t i = e.text.para_style;
  return i >= 0 && i < LayoutParaStyles.count ? &LayoutParaStyles.records[i] : nullptr;
}

bool Drawable(const LayoutElement& e) {
  // The first byte is read unsigned, so multi-byte lead bytes above 0x7F count as drawable;
  // spaces, control bytes and non-text elements do not.
  return e.kind == kElementText && static_cast<unsigned char>(e.text.character[0]) > 0x20;
}

// Consecutive sub-run characters pair by the widths they asked for: they never get a W.
void PairRange(int32_t begin, int32_t end) {
  // Pairs go left to right, so a tume change made by one pair is seen by the next.
  for (int32_t i = begin; i + 1 < end; ++i) {
    LayoutElement& e = SubRun(i);
    LayoutElement& n = SubRun(i + 1);
    if (e.kind == kElementText) PairTume(e, n, e.asked_width, n.asked_width);
  }
}

// Both the scale factors and the asked size are multiplied. Scaling the same range again
// multiplies again.
void Scale(LayoutElement& e, double sx, double sy) {
  e.text.h_factor = static_cast<float>(e.text.h_factor * sx);
  e.asked_width = static_cast<float>(e.asked_width * sx);
  e.text.v_factor = static_cast<float>(e.text.v_factor * sy);
  e.asked_height = static_cast<float>(e.asked_height * sy);
}

// A fit factor: the room over the size, at most 1; 1 when there is nothing to fit.
double Fit(double room, double size) { return size > 0 && std::isfinite(room / size) ? std::min(room / size, 1.0) : 1.0; }

}  // namespace

void DrawCombinedChars(ArtHandle pointText, int16_t first, int16_t count, int16_t kind, double boxWidth,
                       double boxHeight, RealPoint* origin) {
  const EngineGlobals* g = Engine();
  int32_t begin = 0, end = 0;
  if (g == nullptr || origin == nullptr || !SubRunRange(first, count, &begin, &end)) return;
  double bw = boxWidth, bh = boxHeight;
  // In vertical writing origin is kept as given. Otherwise it moves to the box's horizontal centre
  // and 0.85 of the box down.
  if (g->writing_direction != 1) {
    origin->h += bw / 2;
    origin->v += 0.85 * bh;
  }
  // Kinds 1 to 4 are the enclosures: the box shrinks to 70% and origin moves back by 0.15 of the
  // full box.
  const bool enclosed = kind >= 1 && kind <= 4;
  if (enclosed) {
    origin->v -= 0.15 * bh;
    bw *= 0.7;
    bh *= 0.7;
  }
  // For a 10 by 10 box the plain case nets v +8.5 -8.5 = 0 and h +5. An enclosed one nets v +8.5
  // -1.5 -5.95 = +1.05.
  origin->v -= 0.85 * bh;

  while (end > begin && !Drawable(SubRun(end - 1))) --end;
  if (end == begin) return;
  double sum = 0, tallest = 0;
  for (int32_t i = begin; i < end; ++i) {
    sum += SubRun(i).asked_width;
    tallest = std::max(tallest, SubRun(i).asked_height - g->linespacing);
  }
  // Three characters of asked width 10 in a 10-wide box give sx = 10 / 30, about 0.333.
  const double sx = Fit(bw, sum), sy = Fit(bh, tallest);

  PointTextWriter out(kPlaceAbove, pointText, kHorizontalText, *origin);
  if (!out.ok()) return;
  // Pairing runs before scaling, so its absolute 0.1 width tolerance applies to the unscaled
  // widths.
  PairRange(begin, end);
  for (int32_t i = begin; i < end; ++i) Scale(SubRun(i), sx, sy);
  // Consecutive text elements with the same character style, paragraph style and flags are joined
  // into one append; any difference, or a non-text element, starts a new group.
  for (int32_t i = begin; i < end;) {
    const LayoutElement& e = SubRun(i);
    std::string text = e.text.character;
    int32_t j = i + 1;
    for (; j < end; ++j) {
      const TextElementData& n = SubRun(j).text;
      if (SubRun(j).kind != kElementText || n.char_style != e.text.char_style || n.para_style != e.text.para_style ||
          n.flags != e.text.flags)
        break;
      text += n.character;
    }
    CharStyleRecord style = ElementCharStyle(e);
    // Kinds 2 and 4 force a GrayColour(0) fill over the element's own colour.
    if (kind == 2 || kind == 4) {
      style.fill = 1;
      style.fill_color = GrayColour(0);
    }
    out.Append(text, style, PointTextParagraph(ParaOf(e), kCenterJustify));
    i = j;
  }
}

void DrawRubyText(ArtHandle pointText, int16_t first, int16_t count, double spacing, double offset,
                  double baseWidth, double baseHeight, RealPoint* origin) {
  (void)baseWidth;
  const EngineGlobals* g = Engine();
  int32_t begin = 0, end = 0;
  if (g == nullptr || origin == nullptr || !SubRunRange(first, count, &begin, &end)) return;
  // One reading character over several bases comes with an endless spacing and no offset.
  if (!std::isfinite(spacing)) spacing = 1;
  if (!std::isfinite(offset)) offset = 0;
  const LayoutElement& lead = SubRun(begin);
  // Both half sizes come from the first reading character only.
  const double wr = lead.asked_width / 2.0, hr = (lead.asked_height - g->linespacing) / 2.0;
  const bool vertical = g->writing_direction == 1;
  // Horizontal case, for a base height of 12, a line spacing of 2 and a lead asked height of 8: hr
  // is 3 and v moves by 8.5 + 0.45 = 8.95.
  if (vertical) {
    origin->h += 0.5 * (baseHeight - g->linespacing) + 0.5 * hr;
    origin->v -= wr * offset;
  } else {
    origin->v += 0.85 * (baseHeight - g->linespacing) + 0.15 * hr;
    origin->h += wr * offset;
  }
  // A spacing of 0.6 gives a width factor of 0.3 and a spacing of 3 gives 0.5; the height factor
  // is always half.
  const double fh = std::min(spacing / 2, 0.5), fv = 0.5;

  PointTextWriter out(kPlaceAbove, pointText, vertical ? kVerticalText : kHorizontalText, *origin);
  if (!out.ok()) return;
  PairRange(begin, end);
  for (int32_t i = begin; i < end; ++i) {
    LayoutElement& e = SubRun(i);
    Scale(e, fh, fv);
    const CharStyleRecord style = ElementCharStyle(e);
    const ParaStyleRecord paragraph = PointTextParagraph(ParaOf(e), kLeftJustify);
    out.Append(e.text.character, style, paragraph);
    // With a spacing of 2.5 the spacer after each character but the last gets 1.5 times that
    // character's horizontal scale.
    if (spacing > 1 && i + 1 < end) {
      CharStyleRecord space = style;
      space.horizontal_scale = static_cast<float>(style.horizontal_scale * (spacing - 1));
      out.Append(GroupFrameCharacter(0), space, paragraph);
    }
  }
}
