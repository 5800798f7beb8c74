/*
 * Offers one call that applies a matrix and line scale to a piece of art through its owning
 * document, after EnterCall and a handle lookup.
 */
#include "sdk/suites/TransformArtSuite.h"

#include "host/core/Failures.h"
#include "host/core/Registry.h"
#include "host/doc/Lookup.h"
#include "sdk/SuiteNames.h"

using namespace host::doc;

namespace {

HostErr TransformArt(ArtHandle h, const RealMatrix* m, Real lineScale, int32_t flags) {
  if (HostErr e = host::EnterCall(kAITransformArtSuite, "TransformArt")) return e;
  Art* a = findArt(h);
  if (!a || !m) return kBadParameterErr;
  // When logTransforms is set, the request is appended to transformLog before it is applied, so an
  // unknown handle or a null matrix is never logged.
  if (documents().logTransforms) documents().transformLog.push_back({a->handle, *m, lineScale, flags});
  a->doc->transform(a, *m, lineScale, flags);
  return kNoErr;
}

const TransformArtSuite kTable = {TransformArt};
const bool registered = host::RegisterSuite(kAITransformArtSuite, &kTable);

}  // namespace
