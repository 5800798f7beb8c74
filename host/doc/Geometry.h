// Matrix and Bézier arithmetic of the document model (y up).
#pragma once

#include <vector>

#include "sdk/suites/DocTypes.h"
#include "sdk/suites/PathSuite.h"

namespace host::doc {

RealMatrix identityMatrix();
RealMatrix translateMatrix(Real tx, Real ty);
RealMatrix rotateMatrix(Real radians);
RealMatrix scaleMatrix(Real h, Real v);
// first applied, then second.
RealMatrix concat(const RealMatrix& first, const RealMatrix& second);
RealPoint apply(const RealMatrix& m, RealPoint p);
// Applies only the linear part (for control-point offsets and directions).
RealPoint applyLinear(const RealMatrix& m, RealPoint p);
// False for a singular matrix (m unchanged).
bool invert(RealMatrix& m);

// An empty accumulator that any real rectangle replaces.
struct BoundsAccumulator {
  bool any = false;
  RealRect r{0, 0, 0, 0};
  void add(RealPoint p);
  void add(const RealRect& rect);
  RealRect result() const { return any ? r : RealRect{0, 0, 0, 0}; }
};

// Exact bounds of a path's segments (curve extrema included).
void addPathBounds(const std::vector<PathSegment>& segments, bool closed, BoundsAccumulator& acc);
// The four corners of a rectangle under a matrix.
void addTransformedRect(const RealRect& rect, const RealMatrix& m, BoundsAccumulator& acc);
void transformSegments(std::vector<PathSegment>& segments, const RealMatrix& m);

}  // namespace host::doc
