#include "engine/output/DocumentPoint.h"

#include "engine/requests/EngineGlobals.h"

void ToDocumentPoint(double point[2]) {
  const EngineGlobals* g = Engine();
  if (g == nullptr) return;
  const RealRect& b = g->frame_bounds;
  const double x = point[0], y = point[1];
  if (g->writing_direction == 1) {
    point[0] = y + b.right;
    point[1] = -x + b.top;
  } else {
    point[0] = x + b.left;
    point[1] = y + b.top;
  }
}

RealPoint DocumentPointOf(double x, double y) {
  double p[2] = {x, y};
  ToDocumentPoint(p);
  return {p[0], p[1]};
}
