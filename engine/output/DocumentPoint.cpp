/*
 * Maps layout points into document co-ordinates by offsetting from the stored frame bounds,
 * turning the axes in vertical writing. With right 200 and top 500, the vertical case gives (10,
 * 4) → (204, 490).
 */
#include "engine/output/DocumentPoint.h"

#include "engine/requests/EngineGlobals.h"

void ToDocumentPoint(RealPoint* point) {
  const EngineGlobals* g = Engine();
  if (point == nullptr || g == nullptr) return;
  const RealRect& b = g->frame_bounds;
  const Real x = point->h, y = point->v;
  if (g->writing_direction == 1) {
    point->h = y + b.right;
    point->v = -x + b.top;
  } else {
    point->h = x + b.left;
    point->v = y + b.top;
  }
}

RealPoint DocumentPointOf(double x, double y) {
  RealPoint p{x, y};
  ToDocumentPoint(&p);
  return p;
}
