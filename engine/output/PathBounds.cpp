/*
 * Computes a path's bounds from its segments. Each segment widens a shared rectangle: a straight
 * segment by its two anchors, a curved one by 65 points sampled with weight tables kept in the
 * engine globals.
 */
#include "engine/output/PathBounds.h"

#include <algorithm>
#include <vector>

#include "engine/requests/EngineGlobals.h"
#include "frame/Suites.h"

namespace {

bool SamePoint(RealPoint a, RealPoint b) { return a.h == b.h && a.v == b.v; }

void Include(RealRect& bounds, RealPoint p) {
  bounds.left = std::min(bounds.left, p.h);
  bounds.right = std::max(bounds.right, p.h);
  bounds.bottom = std::min(bounds.bottom, p.v);
  bounds.top = std::max(bounds.top, p.v);
}

}  // namespace

void ExtendBoundsBySegment(RealPoint anchor, RealPoint out, RealPoint in, RealPoint next, RealRect& bounds) {
  // A segment counts as straight when its out handle lies on its anchor and the next in handle
  // lies on the next anchor.
  if (SamePoint(out, anchor) && SamePoint(in, next)) {
    Include(bounds, anchor);
    Include(bounds, next);
    return;
  }
  const auto& w = Engine()->bezier_weights;
  // i = 64 is the end anchor: an open path's last segment has no later segment to add it.
  for (int i = 0; i <= 64; ++i) {
    // Each sampled point is a weighted sum of the four control points. The two tables are read
    // forwards for the anchor and out handle and backwards for the in handle and next anchor, so
    // at i = 0 the weights belong to the anchor and at i = 64 to the next anchor.
    const double a = w[0][i], b = w[1][i], c = w[1][64 - i], d = w[0][64 - i];
    Include(bounds, {a * anchor.h + b * out.h + c * in.h + d * next.h, a * anchor.v + b * out.v + c * in.v + d * next.v});
  }
}

int32_t GetPathSegmentBounds(ArtHandle path, RealRect& bounds) {
  // Bounds are zeroed first, so a failed count or an empty path leaves an all-zero rectangle.
  bounds = {};
  int16_t count = 0;
  int32_t result = sAIPath->GetPathSegmentCount(path, &count);
  if (result != 0 || count <= 0) return result;
  std::vector<PathSegment> s(static_cast<size_t>(count));
  result = sAIPath->GetPathSegments(path, 0, count, s.data());
  if (result != 0) return result;
  uint8_t closed = 0;
  // A failure here is returned, but the bounds are still computed, with the path treated as open.
  result = sAIPath->GetPathClosed(path, &closed);
  // The rectangle starts as the first anchor's point, so Include only widens it.
  bounds = {s[0].p.h, s[0].p.v, s[0].p.h, s[0].p.v};
  for (size_t i = 0; i + 1 < s.size(); ++i) ExtendBoundsBySegment(s[i].p, s[i].out, s[i + 1].in, s[i + 1].p, bounds);
  // A closed path adds the closing segment from the last anchor back to the first.
  if (closed && count > 1) ExtendBoundsBySegment(s.back().p, s.back().out, s[0].in, s[0].p, bounds);
  return result;
}
