#pragma once

#include "host/doc/Document.h"

namespace host::doc {

// Geometric bounds (y up): exact curve extrema for paths; for groups their
// children, hidden ones and guides included (zeros when empty); point text its
// glyph boxes, or a zero rectangle at the anchor; area and path text the path object.
RealRect artBounds(const Art& art);

}  // namespace host::doc
