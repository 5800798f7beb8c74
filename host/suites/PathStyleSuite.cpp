/*
 * Path style suite: reads or replaces the whole PathStyle on path or compound path art. A new
 * style is accepted only when its dash length lies in 0..kMaxDashComponents.
 */
#include "sdk/suites/PathStyleSuite.h"

#include "host/core/Failures.h"
#include "host/core/Registry.h"
#include "host/doc/Lookup.h"
#include "sdk/SuiteNames.h"

using namespace host::doc;

namespace {

Art* FindStyled(ArtHandle h) {
  Art* a = findArt(h);
  return a && (a->type == kPathArt || a->type == kCompoundPathArt) ? a : nullptr;
}

HostErr GetPathStyle(ArtHandle h, PathStyle* style) {
  if (HostErr e = host::EnterCall(kAIPathStyleSuite, "GetPathStyle")) return e;
  Art* a = FindStyled(h);
  if (!a || !style) return kBadParameterErr;
  *style = a->style;
  return kNoErr;
}

HostErr SetPathStyle(ArtHandle h, const PathStyle* style) {
  if (HostErr e = host::EnterCall(kAIPathStyleSuite, "SetPathStyle")) return e;
  Art* a = FindStyled(h);
  // Only the dash length is range-checked; every other field is copied as given.
  if (!a || !style || style->stroke.dash.length < 0 || style->stroke.dash.length > kMaxDashComponents)
    return kBadParameterErr;
  a->style = *style;
  return kNoErr;
}

const PathStyleSuite kTable = {GetPathStyle, SetPathStyle};
const bool registered = host::RegisterSuite(kAIPathStyleSuite, &kTable);

}  // namespace
