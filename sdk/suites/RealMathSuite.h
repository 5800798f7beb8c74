#pragma once

#include <cstdint>

#include "sdk/suites/DocTypes.h"

inline constexpr char kRealMathSuiteName[] = "AI Real Math Suite";
inline constexpr int32_t kRealMathSuiteVersions[] = {2, 4};

// "Concat" operations append: the given matrix is applied first, the new step after it.
typedef struct RealMathSuite {
  int32_t (*RealMatrixSetIdentity)(RealMatrix* m);
  int32_t (*RealMatrixSetTranslate)(RealMatrix* m, Real tx, Real ty);
  int32_t (*RealMatrixSetRotate)(RealMatrix* m, Real radians);
  int32_t (*RealMatrixSetScale)(RealMatrix* m, Real h, Real v);
  int32_t (*RealMatrixConcatTranslate)(RealMatrix* m, Real tx, Real ty);
  int32_t (*RealMatrixConcatRotate)(RealMatrix* m, Real radians);
  int32_t (*RealMatrixConcatScale)(RealMatrix* m, Real h, Real v);
  // result = first, then second.
  int32_t (*RealMatrixConcat)(const RealMatrix* first, const RealMatrix* second, RealMatrix* result);
  int32_t (*RealMatrixTransformPoint)(const RealMatrix* m, const RealPoint* p, RealPoint* result);
  // 'PARM' for a singular matrix, which is left unchanged.
  int32_t (*RealMatrixInvert)(RealMatrix* m);
  // Union of two rectangles (y up).
  int32_t (*UnionRect)(const RealRect* a, const RealRect* b, RealRect* result);
} RealMathSuite;
