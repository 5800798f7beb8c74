/*
 * Reads and sets the clipped flag of group art. findArtOfType accepts only kGroupArt, and its
 * result goes to the shared flag helpers, which supply the status.
 */
#include "sdk/suites/GroupSuite.h"

#include "host/core/Failures.h"
#include "host/core/Registry.h"
#include "host/doc/Lookup.h"
#include "sdk/SuiteNames.h"

using namespace host::doc;

namespace {

HostErr GetGroupClipped(ArtHandle h, uint8_t* clipped) {
  if (HostErr e = host::EnterCall(kAIGroupSuite, "GetGroupClipped")) return e;
  return getFlag(findArtOfType(h, kGroupArt), clipped, &Art::clipped);
}

HostErr SetGroupClipped(ArtHandle h, uint8_t clipped) {
  if (HostErr e = host::EnterCall(kAIGroupSuite, "SetGroupClipped")) return e;
  return setFlag(findArtOfType(h, kGroupArt), clipped, &Art::clipped);
}

const GroupSuite kTable = {GetGroupClipped, SetGroupClipped};
const bool registered = host::RegisterSuite(kAIGroupSuite, &kTable);

}  // namespace
