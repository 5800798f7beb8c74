/*
 * Computes a character's point-text anchor in layout coordinates from the engine's writing
 * direction and line spacing.
 */
#include "engine/output/TextAnchor.h"

#include "engine/requests/EngineGlobals.h"

RealPoint TextAnchor(double x, double y, double lineHeight) {
  const EngineGlobals* g = Engine();
  const double f = g->writing_direction == 1 ? 0.5 : 0.85;
  const double spacing = g->linespacing;
  return {x, y - ((lineHeight - spacing) * f + spacing / 2)};
}
