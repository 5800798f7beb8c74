#include "sdk/suites/GroupSuite.h"

#include "host/core/Failures.h"
#include "host/core/Registry.h"
#include "host/doc/Lookup.h"
#include "sdk/SuiteNames.h"

using namespace host::doc;

namespace {

HostErr GetGroupClipped(ArtHandle h, uint8_t* clipped) {
  if (HostErr e = host::EnterCall(kAIGroupSuite, "GetGroupClipped")) return e;
  Art* a = findArt(h);
  if (!a || a->type != kGroupArt || !clipped) return kBadParameterErr;
  *clipped = a->clipped ? 1 : 0;
  return kNoErr;
}

HostErr SetGroupClipped(ArtHandle h, uint8_t clipped) {
  if (HostErr e = host::EnterCall(kAIGroupSuite, "SetGroupClipped")) return e;
  Art* a = findArt(h);
  if (!a || a->type != kGroupArt) return kBadParameterErr;
  a->clipped = clipped != 0;
  return kNoErr;
}

const GroupSuite kTable = {GetGroupClipped, SetGroupClipped};
const bool registered = host::RegisterSuite(kAIGroupSuite, &kTable);

}  // namespace
