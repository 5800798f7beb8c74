/*
 * Lays out a text frame's story on demand. glyphsOf turns each code point into a Glyph carrying
 * its effective features, advance, baseline shift and manual kern, and one of three layouts then
 * places those glyphs. Point text breaks only after CR and aligns each line about the anchor. Area
 * text wraps inside the bounds of the frame's path and hands the glyph index where it stopped to
 * the next frame of the thread. Path text walks the arc length of the flattened path, makeLine
 * groups the placed glyphs into runs, and layoutFrame chooses the layout by frame kind.
 */
#include "host/doc/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "host/doc/Geometry.h"

namespace host::doc {

namespace {

// Returns the fallback both when the feature is absent and when it holds another alternative than
// T, so a Real stored where an int32_t is asked for reads as the fallback.
template <class T>
T get(const FeatureSet& f, int32_t id, T fallback) {
  if (const FeatureValue* v = f.find(id))
    if (auto p = std::get_if<T>(v)) return *p;
  return fallback;
}

// One code point of the story: [start, end) is one unit, or two for a surrogate pair; size,
// advance, shift and kern are in points.
struct Glyph {
  int32_t start, end;  // units
  uint32_t cp;
  FeatureSet features;
  Real size, advance, shift, kern;
};

// Joins a high surrogate with a following low surrogate, e.g. 0xD83D 0xDE00 gives 0x10000 + (0x3D
// << 10) + 0x200 = 0x1F600 with len 2; an unpaired surrogate is returned as its own unit with len
// 1.
uint32_t codePointAt(const std::u16string& t, int32_t i, int32_t* len) {
  char16_t u = t[static_cast<size_t>(i)];
  if (u >= 0xD800 && u <= 0xDBFF && i + 1 < static_cast<int32_t>(t.size())) {
    char16_t l = t[static_cast<size_t>(i) + 1];
    if (l >= 0xDC00 && l <= 0xDFFF) {
      *len = 2;
      return 0x10000 + ((u - 0xD800u) << 10) + (l - 0xDC00u);
    }
  }
  *len = 1;
  return u;
}

// Walks the story from unit `from` to its end, one Glyph per code point; only the attributes of a
// code point's first unit are read.
std::vector<Glyph> glyphsOf(const Document& doc, const Story& story, int32_t from) {
  std::vector<Glyph> out;
  const auto& cfg = doc.store().config;
  // Neighbours that share local features share their effective set too.
  const FeatureSet* lastLocal = nullptr;
  FeatureSet lastEffective;
  for (int32_t i = from; i < story.size();) {
    int32_t len = 1;
    uint32_t cp = codePointAt(story.text(), i, &len);
    Glyph g;
    g.start = i;
    g.end = i + len;
    g.cp = cp;
    const FeatureSet& local = story.chars()[static_cast<size_t>(i)].local;
    // effectiveChar is called again only when this character's local values do not share with the
    // last ones seen; otherwise the cached effective set is reused.
    if (lastLocal == nullptr || !local.values.shares(lastLocal->values)) {
      lastEffective = story.effectiveChar(i, doc.charDefaults);
      lastLocal = &local;
    }
    g.features = lastEffective;
    g.size = get<Real>(g.features, kCharSize, 12);
    g.advance = glyphAdvancePoints(cfg, g.features, cp);
    g.shift = get<Real>(g.features, kCharBaselineShift, 0);
    auto [type, value] = story.kerning(i);
    // Manual kerning is in thousandths of the size: value 50 at 12 points gives 0.6 points. Any
    // other kern type adds nothing here.
    g.kern = type == kManualKern ? value * g.size / 1000 : 0;
    out.push_back(std::move(g));
    i += len;
  }
  return out;
}

// With auto leading on (the default) the pitch is 1.2 times the largest size, e.g. sizes 10 and 12
// give 14.4; with it off, the first glyph's leading is used. An empty range gives 0.
Real pitchOf(const std::vector<Glyph>& gs, size_t a, size_t b) {
  Real largest = 0;
  for (size_t i = a; i < b; ++i) largest = std::max(largest, gs[i].size);
  if (a < b && !get<bool>(gs[a].features, kCharAutoLeading, true))
    return get<Real>(gs[a].features, kCharLeading, largest * 1.2);
  return 1.2 * largest;
}

Real largestSize(const std::vector<Glyph>& gs, size_t a, size_t b) {
  Real largest = 0;
  for (size_t i = a; i < b; ++i) largest = std::max(largest, gs[i].size);
  return largest;
}

// Splits a laid-out line into runs at feature changes and around control characters.
LineLayout makeLine(const std::vector<Glyph>& gs, size_t a, size_t b, const std::vector<RealPoint>& pos,
                    const RealMatrix& m) {
  LineLayout line;
  // An empty range yields start = end = 0 and no runs.
  line.start = a < b ? gs[a].start : 0;
  line.end = a < b ? gs[b - 1].end : 0;
  for (size_t i = a; i < b; ++i) {
    // A control character always opens its own run, and the character after it opens another,
    // because extend also needs the previous glyph to be printable.
    bool control = gs[i].cp < 0x20;
    // A run is also extended only when the glyph follows it with no gap in units and has identical
    // features.
    bool extend = !line.runs.empty() && !control && line.runs.back().end == gs[i].start &&
                  gs[i - 1].cp >= 0x20 && line.runs.back().features == gs[i].features;
    if (!extend) {
      GlyphRunLayout r;
      r.start = gs[i].start;
      r.features = gs[i].features;
      line.runs.push_back(std::move(r));
    }
    auto& r = line.runs.back();
    r.end = gs[i].end;
    // Positions are in the caller's space and are mapped through m here; pos is indexed relative
    // to a.
    r.origins.push_back(apply(m, pos[i - a]));
    r.advances.push_back(gs[i].advance);
  }
  return line;
}

// Point text: lines break only after CR. Each line is given to emit as the glyphs [a, b) and their
// positions in text space.
template <class Emit>
void layPointLines(const Art& f, const std::vector<Glyph>& gs, Emit&& emit) {
  const Story& story = *f.text.thread->story;
  bool vertical = f.text.orientation == kVerticalText;
  Real across = 0;  // distance of the current line from the anchor
  size_t a = 0;
  std::vector<RealPoint> pos;
  while (a < gs.size()) {
    size_t b = a;
    while (b < gs.size() && gs[b].cp != u'\r') ++b;
    if (b < gs.size()) ++b;  // the CR belongs to its line
    Real w = 0;
    // The width leaves out CR advances but counts every other glyph's kern, including the first
    // one's.
    for (size_t i = a; i < b; ++i)
      if (gs[i].cp != u'\r') w += gs[i].advance + gs[i].kern;
    // The paragraph is taken from the line's first glyph.
    const FeatureSet para = story.effectivePara(story.paragraphOf(gs[a].start), f.doc->paraDefaults);
    int32_t just = get<int32_t>(para, kParaJustification, 0);
    // Every line of point text begins a paragraph: the first-line indent (negative pulls the
    // line back) widens the line before it is justified.
    Real indent = get<Real>(para, kParaFirstLineIndent, 0);
    Real extent = w + indent;
    // Left justification starts at the indent; centred and right shift the indented extent back.
    // With w = 100 and indent 10, centring gives extent 110 and start -45, so the glyphs span -45
    // to 55.
    Real start = (just == kCenterJustify ? -extent / 2 : just == kRightJustify ? -extent : 0) + indent;
    pos.clear();
    Real along = start;
    for (size_t i = a; i < b; ++i) {
      // The first glyph's kern is not applied to its position.
      if (i > a) along += gs[i].kern;
      // Vertical text runs down (-along) with lines stepping left; horizontal lines step down. The
      // baseline shift is added across the line in both cases.
      if (vertical) pos.push_back({-across + gs[i].shift, -along});
      else pos.push_back({along, -across + gs[i].shift});
      along += gs[i].advance;
    }
    emit(a, b, pos);
    // The next line moves by the pitch of the line just emitted.
    across += pitchOf(gs, a, b);
    a = b;
  }
}

FrameLayout layoutPoint(const Art& f) {
  FrameLayout fl;
  const Story& story = *f.text.thread->story;
  auto gs = glyphsOf(*f.doc, story, 0);
  fl.start = 0;
  // Point text always shows the whole story.
  fl.end = story.size();
  layPointLines(f, gs, [&](size_t a, size_t b, const std::vector<RealPoint>& pos) {
    fl.lines.push_back(makeLine(gs, a, b, pos, f.text.matrix));
  });
  return fl;
}

// Area text inside the path object's bounds (in text space); the rest goes on.
FrameLayout layoutArea(const Art& f, const std::vector<Glyph>& gs, size_t& next) {
  FrameLayout fl;
  BoundsAccumulator acc;
  // The path's bounds are taken in text space by undoing the frame matrix; when the matrix cannot
  // be inverted, the segments are used as they are.
  if (f.text.pathObject) {
    auto segs = f.text.pathObject->segments;
    RealMatrix inv = f.text.matrix;
    if (invert(inv)) transformSegments(segs, inv);
    addPathBounds(segs, f.text.pathObject->closed, acc);
  }
  RealRect box = acc.result();
  bool vertical = f.text.orientation == kVerticalText;
  Real extent = vertical ? box.top - box.bottom : box.right - box.left;
  Real used = 0;  // across the lines
  // A frame that starts after every glyph begins and ends at the end of the last glyph.
  fl.start = next < gs.size() ? gs[next].start : (gs.empty() ? 0 : gs.back().end);
  fl.end = fl.start;
  bool first = true;
  while (next < gs.size()) {
    size_t a = next, b = a;
    Real w = 0;
    while (b < gs.size()) {
      if (gs[b].cp == u'\r') {
        ++b;
        break;
      }
      // Breaks before the glyph whose advance would overflow the extent, but always keeps at least
      // one glyph on a line. The check counts the advance but not that glyph's kern.
      if (b > a && w + gs[b].advance > extent) break;
      w += gs[b].advance + (b > a ? gs[b].kern : 0);
      ++b;
    }
    Real size = largestSize(gs, a, b);
    // The first baseline sits 0.8 of the largest size below the top, and later ones one pitch
    // below the previous baseline.
    Real baseline = first ? 0.8 * size : used + pitchOf(gs, a, b);
    Real room = vertical ? box.right - box.left : box.top - box.bottom;
    // The line's 0.2 × size descent must fit. In a room of 30 with 12-point text: 9.6 + 2.4 fits,
    // 24 + 2.4 fits, and 38.4 stops the frame, leaving `next` at the first glyph not set.
    if (baseline + 0.2 * size > room + 1e-9) break;  // the rest is overset or flows on
    std::vector<RealPoint> pos;
    Real along = 0;
    for (size_t i = a; i < b; ++i) {
      if (i > a) along += gs[i].kern;
      if (vertical) pos.push_back({box.right - baseline + gs[i].shift, box.top - along});
      else pos.push_back({box.left + along, box.top - baseline + gs[i].shift});
      along += gs[i].advance;
    }
    fl.lines.push_back(makeLine(gs, a, b, pos, f.text.matrix));
    fl.end = gs[b - 1].end;
    used = baseline;
    first = false;
    // next is the caller's counter, so the following frame of the thread resumes here.
    next = b;
  }
  return fl;
}

// Path text: glyph origins by arc length along the path object, from the start
// parameter to the end parameter (segment index plus the fraction within it);
// each curve counts as 16 chords. Glyphs that pass the end are not set.
FrameLayout layoutOnPath(const Art& f) {
  FrameLayout fl;
  const Story& story = *f.text.thread->story;
  auto gs = glyphsOf(*f.doc, story, 0);
  const Art* path = f.text.pathObject;
  if (!path || path->segments.size() < 2) return fl;
  const auto& segs = path->segments;
  // A closed path adds a piece from the last segment back to the first.
  size_t pieces = path->closed ? segs.size() : segs.size() - 1;
  constexpr int kChords = 16;
  std::vector<RealPoint> pts;
  for (size_t k = 0; k < pieces; ++k) {
    const PathSegment& a = segs[k];
    const PathSegment& b = segs[(k + 1) % segs.size()];
    // Each cubic piece gives 16 chords; pieces after the first skip c = 0 so join points are not
    // repeated.
    for (int c = (k == 0 ? 0 : 1); c <= kChords; ++c) {
      Real u = static_cast<Real>(c) / kChords, v = 1 - u;
      pts.push_back({v * v * v * a.p.h + 3 * v * v * u * a.out.h + 3 * v * u * u * b.in.h + u * u * u * b.p.h,
                     v * v * v * a.p.v + 3 * v * v * u * a.out.v + 3 * v * u * u * b.in.v + u * u * u * b.p.v});
    }
  }
  // len[i] is the arc length from the first point to point i.
  std::vector<Real> len(pts.size(), 0);
  for (size_t i = 1; i < pts.size(); ++i)
    len[i] = len[i - 1] + std::hypot(pts[i].h - pts[i - 1].h, pts[i].v - pts[i - 1].v);
  auto lengthAt = [&](Real param) {
    // Parameter to point index: 1.5 with 16 chords gives x = 24, point 24, the middle of the
    // second piece; values are clamped to [0, pieces].
    Real x = std::clamp(param, 0.0, static_cast<Real>(pieces)) * kChords;
    size_t i = std::min(static_cast<size_t>(x), pts.size() - 1);
    Real frac = x - static_cast<Real>(i);
    return i + 1 < pts.size() ? len[i] + frac * (len[i + 1] - len[i]) : len[i];
  };
  auto pointAt = [&](Real s) {
    // Finds the first point farther along than s and interpolates linearly on the chord before it;
    // lengths outside the path snap to its ends.
    size_t i = static_cast<size_t>(std::upper_bound(len.begin(), len.end(), s) - len.begin());
    if (i == 0) return pts.front();
    if (i >= pts.size()) return pts.back();
    Real d = len[i] - len[i - 1], u = d > 0 ? (s - len[i - 1]) / d : 0;
    return RealPoint{pts[i - 1].h + u * (pts[i].h - pts[i - 1].h), pts[i - 1].v + u * (pts[i].v - pts[i - 1].v)};
  };
  Real from = lengthAt(f.text.onPathStart);
  // An end parameter not greater than the start means the end of the path.
  Real to = f.text.onPathEnd > f.text.onPathStart ? lengthAt(f.text.onPathEnd) : len.back();
  Real at = from;
  size_t n = 0;
  std::vector<RealPoint> pos;
  // A glyph is set only if its whole advance ends before `to`. After each glyph the next glyph's
  // kern is added, so the first glyph's kern is never used.
  while (n < gs.size() && at + gs[n].advance <= to + 1e-9) {
    pos.push_back(pointAt(at));
    at += gs[n].advance + (n + 1 < gs.size() ? gs[n + 1].kern : 0);
    ++n;
  }
  fl.end = n > 0 ? gs[n - 1].end : 0;
  // The points come straight from the path's segments, so no further matrix is applied.
  if (n > 0) fl.lines.push_back(makeLine(gs, 0, n, pos, RealMatrix{1, 0, 0, 1, 0, 0}));
  return fl;
}

}  // namespace

Real glyphAdvancePoints(const HostConfig& config, const FeatureSet& f, uint32_t cp) {
  uint64_t key = get<uint64_t>(f, kCharFont, 0);
  const Font* font = config.font(key);
  // A font key the config does not know falls back to a default-constructed Font.
  Real em = font ? glyphAdvance(*font, cp) : glyphAdvance(Font{}, cp);
  Real size = get<Real>(f, kCharSize, 12);
  Real h = get<Real>(f, kCharHorizontalScale, 1);
  int32_t tracking = get<int32_t>(f, kCharTracking, 0);
  // em advance × size × horizontal scale, plus tracking in thousandths of the size. For example,
  // 0.5 × 12 × 1 + 100 × 12 / 1000 = 7.2.
  return em * size * h + tracking * size / 1000;
}

void forEachPointGlyph(const Art& f, const std::function<void(RealPoint, Real, Real)>& visit) {
  // Only point text (kind 0) with a thread is visited, at the same positions layoutPoint gives,
  // mapped through the frame matrix.
  if (f.type != kTextFrameArt || !f.text.thread || f.text.kind != 0) return;
  auto gs = glyphsOf(*f.doc, *f.text.thread->story, 0);
  layPointLines(f, gs, [&](size_t a, size_t b, const std::vector<RealPoint>& pos) {
    for (size_t i = a; i < b; ++i) visit(apply(f.text.matrix, pos[i - a]), gs[i].advance, gs[i].size);
  });
}

FrameLayout layoutFrame(const Art& f) {
  if (f.type != kTextFrameArt || !f.text.thread) return {};
  if (f.text.kind == 0) return layoutPoint(f);
  const Thread& t = *f.text.thread;
  if (f.text.kind == 2) {
    // Path text: the first frame shows the story along its path.
    if (!t.frames.empty() && t.frames[0] != &f) {
      FrameLayout fl;
      fl.start = fl.end = t.story->size();
      return fl;
    }
    return layoutOnPath(f);
  }
  // Area text: every frame of the thread up to f is laid out in order from glyph 0, so f's start
  // depends on how much the earlier frames took. Frames that are not area text take no glyphs.
  auto gs = glyphsOf(*f.doc, *t.story, 0);
  size_t next = 0;
  for (const Art* frame : t.frames) {
    FrameLayout fl = frame->text.kind == 1 ? layoutArea(*frame, gs, next) : FrameLayout{};
    if (frame == &f) return fl;
  }
  // A frame not found in its thread's list gets an empty layout.
  return {};
}

}  // namespace host::doc
