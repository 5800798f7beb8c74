/*
 * DeselectAll clears the selected flag on each art the current document's walk visits, then clears
 * mayHaveSelection. When that flag is already false, or there is no document, nothing is walked
 * and the call still succeeds.
 */
#include "sdk/suites/MatchingArtSuite.h"

#include "host/core/Failures.h"
#include "host/core/Registry.h"
#include "host/doc/Lookup.h"
#include "sdk/SuiteNames.h"

using namespace host::doc;

namespace {

HostErr DeselectAll() {
  if (HostErr e = host::EnterCall(kAIMatchingArtSuite, "DeselectAll")) return e;
  if (Document* d = documents().current(); d != nullptr && d->mayHaveSelection) {
    d->walk([](Art* a) { a->selected = false; });
    d->mayHaveSelection = false;
  }
  return kNoErr;
}

const MatchingArtSuite kTable = {DeselectAll};
const bool registered = host::RegisterSuite(kAIMatchingArtSuite, &kTable);

}  // namespace
