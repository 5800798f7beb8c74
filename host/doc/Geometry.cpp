/*
 * Builds, composes, applies and inverts affine matrices, and grows bounding rectangles from
 * points, rectangles and cubic Bézier paths. A path's bounds take each anchor plus the interior
 * points where the curve's h or v derivative is zero, so bulges between anchors count.
 */
#include "host/doc/Geometry.h"

#include <algorithm>
#include <cmath>

namespace host::doc {

RealMatrix identityMatrix() { return {1, 0, 0, 1, 0, 0}; }
RealMatrix translateMatrix(Real tx, Real ty) { return {1, 0, 0, 1, tx, ty}; }
RealMatrix rotateMatrix(Real radians) {
  Real c = std::cos(radians), s = std::sin(radians);
  return {c, s, -s, c, 0, 0};
}
RealMatrix scaleMatrix(Real h, Real v) { return {h, 0, 0, v, 0, 0}; }

// m's translation goes through n's linear part before n's own translation is added: m =
// translate(1,0) with n = scale(2,2) gives tx = 2.
RealMatrix concat(const RealMatrix& m, const RealMatrix& n) {
  // p' = n(m(p))
  return {m.a * n.a + m.b * n.c,      m.a * n.b + m.b * n.d,      m.c * n.a + m.d * n.c,
          m.c * n.b + m.d * n.d,      m.tx * n.a + m.ty * n.c + n.tx, m.tx * n.b + m.ty * n.d + n.ty};
}

RealPoint apply(const RealMatrix& m, RealPoint p) {
  return {m.a * p.h + m.c * p.v + m.tx, m.b * p.h + m.d * p.v + m.ty};
}

RealPoint applyLinear(const RealMatrix& m, RealPoint p) {
  return {m.a * p.h + m.c * p.v, m.b * p.h + m.d * p.v};
}

// The inverse translation is the old one put through the inverse linear part and negated; a zero
// or non-finite determinant returns before m is touched.
bool invert(RealMatrix& m) {
  Real det = m.a * m.d - m.b * m.c;
  if (det == 0 || !std::isfinite(det)) return false;
  RealMatrix r;
  r.a = m.d / det;
  r.b = -m.b / det;
  r.c = -m.c / det;
  r.d = m.a / det;
  r.tx = -(m.tx * r.a + m.ty * r.c);
  r.ty = -(m.tx * r.b + m.ty * r.d);
  m = r;
  return true;
}

void BoundsAccumulator::add(RealPoint p) {
  // The first point replaces the initial rectangle, so its zeros never join the bounds.
  if (!any) {
    r = {p.h, p.v, p.h, p.v};
    any = true;
    return;
  }
  r.left = std::min(r.left, p.h);
  r.right = std::max(r.right, p.h);
  // With y up, bottom is the smallest v and top the largest.
  r.bottom = std::min(r.bottom, p.v);
  r.top = std::max(r.top, p.v);
}

void BoundsAccumulator::add(const RealRect& rect) {
  add(RealPoint{rect.left, rect.top});
  add(RealPoint{rect.right, rect.bottom});
}

namespace {

// Extrema of one coordinate of a cubic from p0 (control c1, c2) to p3: at most two, added to ts
// (room for four, both coordinates' own).
void cubicExtrema(Real p0, Real c1, Real c2, Real p3, Real* ts, int& n) {
  // derivative: a t^2 + b t + c
  Real a = -p0 + 3 * c1 - 3 * c2 + p3;
  // These are the coefficients of the derivative divided by 3, which keeps the same roots.
  Real b = 2 * (p0 - 2 * c1 + c2);
  Real c = c1 - p0;
  const Real eps = 1e-12;
  // A near-zero a leaves a linear equation with root -c/b; if b is near zero too, there is no
  // root.
  if (std::fabs(a) < eps) {
    if (std::fabs(b) > eps) ts[n++] = -c / b;
    return;
  }
  Real disc = b * b - 4 * a * c;
  if (disc < 0) return;
  Real sq = std::sqrt(disc);
  // Roots may fall outside (0,1); the caller drops them.
  ts[n++] = (-b + sq) / (2 * a);
  ts[n++] = (-b - sq) / (2 * a);
}

Real cubicAt(Real p0, Real c1, Real c2, Real p3, Real t) {
  Real u = 1 - t;
  return u * u * u * p0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p3;
}

void addCurve(const PathSegment& s, const PathSegment& e, BoundsAccumulator& acc) {
  acc.add(e.p);
  Real ts[4];
  int n = 0;
  cubicExtrema(s.p.h, s.out.h, e.in.h, e.p.h, ts, n);
  cubicExtrema(s.p.v, s.out.v, e.in.v, e.p.v, ts, n);
  for (int i = 0; i < n; ++i) {
    const Real t = ts[i];
    // t at 0 or 1 is an anchor, which is already added.
    if (t <= 0 || t >= 1) continue;
    acc.add(RealPoint{cubicAt(s.p.h, s.out.h, e.in.h, e.p.h, t), cubicAt(s.p.v, s.out.v, e.in.v, e.p.v, t)});
  }
}

}  // namespace

void addPathBounds(const std::vector<PathSegment>& segs, bool closed, BoundsAccumulator& acc) {
  if (segs.empty()) return;
  acc.add(segs[0].p);
  for (size_t i = 1; i < segs.size(); ++i) addCurve(segs[i - 1], segs[i], acc);
  // The closing curve runs from the last anchor back to the first.
  if (closed && segs.size() > 1) addCurve(segs.back(), segs.front(), acc);
}

// Under a rotation any corner can be extreme, so all four are added.
void addTransformedRect(const RealRect& r, const RealMatrix& m, BoundsAccumulator& acc) {
  acc.add(apply(m, {r.left, r.top}));
  acc.add(apply(m, {r.right, r.top}));
  acc.add(apply(m, {r.left, r.bottom}));
  acc.add(apply(m, {r.right, r.bottom}));
}

// in and out are absolute points here, so they take the whole matrix.
void transformSegments(std::vector<PathSegment>& segs, const RealMatrix& m) {
  for (auto& s : segs) {
    s.p = apply(m, s.p);
    s.in = apply(m, s.in);
    s.out = apply(m, s.out);
  }
}

}  // namespace host::doc
