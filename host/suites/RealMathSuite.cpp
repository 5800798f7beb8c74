/*
 * Exposes matrix and rectangle math as error-returning entry points. Each one passes through
 * EnterCall, rejects null pointers with kBadParameterErr through NEED, and then delegates to the
 * host geometry helpers, writing the result through its out pointer.
 */
#include "sdk/suites/RealMathSuite.h"

#include "host/core/Failures.h"
#include "host/core/Registry.h"
#include "host/doc/Geometry.h"
#include "sdk/SuiteNames.h"

using namespace host::doc;

namespace {

#define ENTER(op) \
  if (HostErr e_ = host::EnterCall(kAIRealMathSuite, op)) return e_
// A bare if, like ENTER, so that a single call can test several pointers joined with &&.
#define NEED(p) \
  if (!(p)) return kBadParameterErr

HostErr SetIdentity(RealMatrix* m) {
  ENTER("RealMatrixSetIdentity");
  NEED(m);
  *m = identityMatrix();
  return kNoErr;
}
HostErr SetTranslate(RealMatrix* m, Real tx, Real ty) {
  ENTER("RealMatrixSetTranslate");
  NEED(m);
  *m = translateMatrix(tx, ty);
  return kNoErr;
}
HostErr SetRotate(RealMatrix* m, Real r) {
  ENTER("RealMatrixSetRotate");
  NEED(m);
  *m = rotateMatrix(r);
  return kNoErr;
}
HostErr SetScale(RealMatrix* m, Real h, Real v) {
  ENTER("RealMatrixSetScale");
  NEED(m);
  *m = scaleMatrix(h, v);
  return kNoErr;
}
// The Concat* forms pass the existing matrix as concat's first operand and the new translate,
// rotate or scale as the second. Concat passes a and b in that same order.
HostErr ConcatTranslate(RealMatrix* m, Real tx, Real ty) {
  ENTER("RealMatrixConcatTranslate");
  NEED(m);
  *m = concat(*m, translateMatrix(tx, ty));
  return kNoErr;
}
HostErr ConcatRotate(RealMatrix* m, Real r) {
  ENTER("RealMatrixConcatRotate");
  NEED(m);
  *m = concat(*m, rotateMatrix(r));
  return kNoErr;
}
HostErr ConcatScale(RealMatrix* m, Real h, Real v) {
  ENTER("RealMatrixConcatScale");
  NEED(m);
  *m = concat(*m, scaleMatrix(h, v));
  return kNoErr;
}
HostErr Concat(const RealMatrix* a, const RealMatrix* b, RealMatrix* r) {
  ENTER("RealMatrixConcat");
  NEED(a && b && r);
  *r = concat(*a, *b);
  return kNoErr;
}
HostErr TransformPoint(const RealMatrix* m, const RealPoint* p, RealPoint* r) {
  ENTER("RealMatrixTransformPoint");
  NEED(m && p && r);
  *r = apply(*m, *p);
  return kNoErr;
}
HostErr Invert(RealMatrix* m) {
  ENTER("RealMatrixInvert");
  NEED(m);
  // Inverts in place, and a false return from invert becomes kBadParameterErr.
  return invert(*m) ? kNoErr : kBadParameterErr;
}
HostErr UnionRect(const RealRect* a, const RealRect* b, RealRect* r) {
  ENTER("UnionRect");
  NEED(a && b && r);
  // The result is whatever the accumulator yields after both rects are added, with a added first.
  BoundsAccumulator acc;
  acc.add(*a);
  acc.add(*b);
  *r = acc.result();
  return kNoErr;
}

// Entries are positional, so their order must match the field order of RealMathSuite.
const RealMathSuite kTable = {SetIdentity,  SetTranslate, SetRotate,      SetScale,
                              ConcatTranslate, ConcatRotate, ConcatScale, Concat,
                              TransformPoint, Invert,      UnionRect};
const bool registered = host::RegisterSuite(kAIRealMathSuite, &kTable);

}  // namespace
