#include "engine/output/DocumentPoint.h"

#include "engine/requests/EngineGlobals.h"

void ToDocumentPoint(RealPoint* point) {
  if (point == nullptr) return;
  const EngineGlobals* g = Engine();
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
