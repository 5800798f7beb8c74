/*
 * Sets combined-character groups and ruby readings as separate point texts, placed from the glyph
 * origins of base characters recorded while the merged text was written. PlaceMergedGroupsAndRuby
 * takes each mark and finds the base's entry in InlineOutputList and its style. It asks the host
 * for the glyph origin, then passes the entry's slice of InlineAuxList to PlaceKumimojiText or
 * PlaceRubyText. Both copy the aux entries' styles, rescale the copies and append them through a
 * PointTextWriter created above the frame.
 */
#include "engine/layout/MergedGroupsRuby.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/layout/GlyphOrigins.h"
#include "engine/layout/LayoutElements.h"
#include "engine/layout/PointTextWriter.h"
#include "engine/markup/InlineChars.h"
#include "engine/markup/InlineFonts.h"
#include "engine/requests/Charset.h"
#include "engine/requests/EngineGlobals.h"
#include "frame/Suites.h"

namespace {

constexpr int32_t kJustifyLeft = 0;
constexpr int32_t kJustifyCenter = 2;

// Null for any index outside InlineAuxList, which lets callers reject a bad start before reading
// entries.
const CharEntry* AuxEntry(int32_t i) {
  return i >= 0 && i < InlineAuxList.count ? &InlineAuxList.entries[i] : nullptr;
}
const InlineStyleRecord* StyleOf(const CharEntry& e) {
  return e.style >= 0 && e.style < InlineStyleTable.count ? &InlineStyleTable.records[e.style] : nullptr;
}
const InlineParaRecord* ParaOf(const CharEntry& e) {
  return e.paragraph >= 0 && e.paragraph < InlineParaTable.count ? &InlineParaTable.records[e.paragraph] : nullptr;
}
std::string TextOf(const CharEntry& e) { return std::string(e.character, strnlen(e.character, sizeof e.character)); }

// A byte copy, so the padding matches the source as well and rescaled copies still compare equal
// in the feature cache when their values match.
InlineStyleRecord Copy(const InlineStyleRecord& s) {
  InlineStyleRecord c;
  std::memcpy(&c, &s, sizeof c);
  return c;
}

// A coordinate of DBL_MAX in either axis is taken as an origin the host left unset.
bool Unset(const RealPoint& p) { return p.h == DBL_MAX || p.v == DBL_MAX; }

}  // namespace

void PlaceKumimojiText(ArtHandle frame, int32_t groupStart, int32_t groupCount, int32_t groupKind,
                       double lineExtent, double crossExtent, RealPoint origin) {
  if (groupCount <= 0 || AuxEntry(groupStart) == nullptr) return;
  // Worked in horizontal terms: for a base 10 high, a plain group is moved up 8.5 and back down
  // 8.5, ending at the origin's height. An enclosure kind shrinks the box to 7 and ends 8.5 − 1.5
  // − 5.95 = 1.05 above the origin.
  double w = lineExtent, h = crossExtent;
  double x = origin.h, y = origin.v;
  const bool enclosure = groupKind >= 1 && groupKind <= 4;
  if (Engine()->writing_direction != 1) {
    x += w / 2;
    y += 0.85 * h;
  }
  if (enclosure) {
    y -= 0.15 * h;
    w *= 0.7;
    h *= 0.7;
  }
  y -= 0.85 * h;

  // Clamped to the list, so a group count that runs past the end places only the entries that
  // exist.
  const int32_t end = std::min<int32_t>(groupStart + groupCount, InlineAuxList.count);
  double width = 0, cross = 0;
  for (int32_t i = groupStart; i < end; ++i) {
    const InlineStyleRecord* s = StyleOf(InlineAuxList.entries[i]);
    if (s == nullptr) continue;
    // The group's natural width sums size × horizontal scale × glyph advance, and its cross extent
    // is the largest size × vertical scale; entries without a style add nothing.
    width += s->size * s->horizontal_scale * InlineGlyphAdvance(s->font_key, InlineAuxList.entries[i].character);
    cross = std::max(cross, static_cast<double>(s->size * s->vertical_scale));
  }
  // A group with nothing to measure keeps its scale rather than dividing by zero.
  const double fitH = width > 0 ? std::min(w / width, 1.0) : 1.0;
  // The fit only shrinks: a box 10 wide over text 25 wide gives 0.4, while text 8 wide keeps 1.
  const double fitV = cross > 0 ? std::min(h / cross, 1.0) : 1.0;

  PointTextWriter out(kPlaceAbove, frame, kHorizontalText, {x, y});
  if (!out.ok()) return;
  for (int32_t i = groupStart; i < end;) {
    const CharEntry& first = InlineAuxList.entries[i];
    int32_t j = i + 1;
    std::string text = TextOf(first);
    // Consecutive entries with equal style and paragraph indexes go out as one Append.
    while (j < end && InlineAuxList.entries[j].style == InlineAuxList.entries[j - 1].style &&
           InlineAuxList.entries[j].paragraph == InlineAuxList.entries[j - 1].paragraph) {
      text += TextOf(InlineAuxList.entries[j]);
      ++j;
    }
    // A run whose first entry has no style is dropped whole, since its text would have no features
    // to carry.
    if (const InlineStyleRecord* s = StyleOf(first)) {
      InlineStyleRecord style = Copy(*s);
      style.horizontal_scale = static_cast<float>(style.horizontal_scale * fitH);
      style.vertical_scale = static_cast<float>(style.vertical_scale * fitV);
      // Kinds 2 and 4 get fill and stroke replaced by a gray colour record with gray 0.
      if (groupKind == 2 || groupKind == 4) {
        FxColor gray{};
        gray.kind = kGrayColor;
        gray.gray = 0;
        style.fill_color = gray;
        style.stroke_color = gray;
      }
      out.Append(text, style, PointTextParagraph(ParaOf(first), kJustifyCenter));
    }
    i = j;
  }
}

// The anchor is offset from the base's origin by half the lead reading character's size, scaled by
// its horizontal scale. Each reading character then goes out at half size, with padding between
// characters when the spacing exceeds 1.
void PlaceRubyText(ArtHandle frame, int32_t rubyStart, int32_t rubyCount, double spacing, double offset,
                   double baseWidth, double baseHeight, RealPoint origin) {
  (void)baseWidth;
  const CharEntry* first = AuxEntry(rubyStart);
  if (rubyCount <= 0 || first == nullptr || StyleOf(*first) == nullptr) return;
  // One reading character over several bases comes with an endless spacing and no offset.
  if (!std::isfinite(spacing)) spacing = 1;
  if (!std::isfinite(offset)) offset = 0;
  const InlineStyleRecord& lead = *StyleOf(*first);
  // With size 12 and horizontal scale 1, f is 6; in horizontal text an offset of 1.5 moves the
  // anchor 9 along the line.
  const double f = 0.5 * lead.size * lead.horizontal_scale;
  const bool vertical = Engine()->writing_direction == 1;
  RealPoint anchor = origin;
  if (vertical) {
    anchor.h += 0.5 * baseHeight + 0.5 * f;
    anchor.v -= f * offset;
  } else {
    anchor.v += 0.85 * baseHeight + 0.15 * f;
    anchor.h += f * offset;
  }

  PointTextWriter out(kPlaceAbove, frame, vertical ? kVerticalText : kHorizontalText, anchor);
  if (!out.ok()) return;
  const int32_t end = std::min<int32_t>(rubyStart + rubyCount, InlineAuxList.count);
  for (int32_t i = rubyStart; i < end; ++i) {
    const CharEntry& e = InlineAuxList.entries[i];
    const InlineStyleRecord* s = StyleOf(e);
    if (s == nullptr) continue;
    InlineStyleRecord style = Copy(*s);
    style.size = static_cast<float>(style.size * 0.5);
    // Spacing below 1 narrows the characters; at 1.5 each keeps its scale and a filler of half its
    // width follows, except after the last.
    style.horizontal_scale = static_cast<float>(style.horizontal_scale * std::min(spacing, 1.0));
    out.Append(TextOf(e), style, PointTextParagraph(ParaOf(e), kJustifyLeft));
    if (spacing > 1 && i + 1 < end) {
      InlineStyleRecord space = Copy(style);
      space.horizontal_scale = static_cast<float>(style.horizontal_scale * (spacing - 1));
      out.Append(GroupFrameCharacter(0), space, PointTextParagraph(ParaOf(e), kJustifyLeft));
    }
  }
}

namespace {

// The recorded base's entry, style and glyph origin; false when the host did not set it.
bool BaseOf(ArtHandle frame, const MergeMark& m, const CharEntry** entry, const InlineStyleRecord** style,
            RealPoint* origin) {
  // The mark's entry index must lie within InlineOutputList; its char_index only selects which
  // glyph origin the host reports.
  if (m.entry < 0 || m.entry >= InlineOutputList.count) return false;
  *entry = &InlineOutputList.entries[m.entry];
  *style = StyleOf(**entry);
  if (*style == nullptr) return false;
  GetGlyphOriginAt(frame, m.char_index, origin);
  return !Unset(*origin);
}

}  // namespace

// In vertical writing (direction 1) the extents swap, so the distance along the line is size ×
// vertical scale. All groups are placed first, then all ruby, each in the order recorded; e, s and
// origin are overwritten for each mark.
void PlaceMergedGroupsAndRuby(ArtHandle frame, const MergeMarks& groups, const MergeMarks& ruby) {
  const bool vertical = Engine()->writing_direction == 1;
  const CharEntry* e = nullptr;
  const InlineStyleRecord* s = nullptr;
  RealPoint origin{};
  for (const MergeMark& m : groups) {
    if (!BaseOf(frame, m, &e, &s, &origin)) continue;
    const double across = s->size * s->horizontal_scale, down = s->size * s->vertical_scale;
    PlaceKumimojiText(frame, e->group_start, e->group_count, e->group_kind, vertical ? down : across,
                      vertical ? across : down, origin);
  }
  for (const MergeMark& m : ruby) {
    if (!BaseOf(frame, m, &e, &s, &origin)) continue;
    PlaceRubyText(frame, e->ruby_start, e->ruby_count, e->ruby_spacing, e->ruby_offset, s->size * s->horizontal_scale,
                  s->size * s->vertical_scale, origin);
  }
}
