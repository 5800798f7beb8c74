/*
 * Hardening and softening points and matrices are plain copies: each call checks host::EnterCall,
 * rejects a null input or output with kBadParameterErr, and copies the input unchanged, so hard
 * and soft coordinates are the same.
 */
#include "sdk/suites/HardSoftSuite.h"

#include "host/core/Failures.h"
#include "host/core/Registry.h"
#include "sdk/SuiteNames.h"

namespace {

template <class T>
HostErr Copy(const char* op, const T* in, T* out) {
  if (HostErr e = host::EnterCall(kAIHardSoftSuite, op)) return e;
  if (!in || !out) return kBadParameterErr;
  *out = *in;
  return kNoErr;
}

HostErr HardenPoint(const RealPoint* in, RealPoint* out) { return Copy("HardenPoint", in, out); }
HostErr SoftenPoint(const RealPoint* in, RealPoint* out) { return Copy("SoftenPoint", in, out); }
HostErr HardenMatrix(const RealMatrix* in, RealMatrix* out) { return Copy("HardenMatrix", in, out); }
HostErr SoftenMatrix(const RealMatrix* in, RealMatrix* out) { return Copy("SoftenMatrix", in, out); }

const HardSoftSuite kTable = {HardenPoint, SoftenPoint, HardenMatrix, SoftenMatrix};
const bool registered = host::RegisterSuite(kAIHardSoftSuite, &kTable);

}  // namespace
