#include "sdk/suites/ArtStyleSuite.h"

#include "host/core/Failures.h"
#include "host/core/Registry.h"
#include "host/doc/Lookup.h"
#include "sdk/SuiteNames.h"

using namespace host::doc;

namespace {

// The stand-in keeps no art styles, so that every path is painted by its own style.
HostErr GetArtStyle(ArtHandle h, ArtStyleHandle* style) {
  if (HostErr e = host::EnterCall(kAIArtStyleSuite, "GetArtStyle")) return e;
  if (!findArt(h) || !style) return kBadParameterErr;
  *style = nullptr;
  return kMissingErr;
}

const ArtStyleSuite kTable = {GetArtStyle};
const bool registered = host::RegisterSuite(kAIArtStyleSuite, &kTable);

}  // namespace
