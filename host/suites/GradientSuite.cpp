/*
 * Implements the gradient suite over gradient entries reached by handle through documents(). A
 * gradient has a type, linear or radial, and an ordered vector of stops. Only creation needs a
 * current document, while the other calls work on any handle that documents() resolves. Stops are
 * validated before they are stored, and insertion is capped at kMaxGradientStops.
 */
#include "sdk/suites/GradientSuite.h"

#include "host/core/Failures.h"
#include "host/core/Registry.h"
#include "host/doc/Lookup.h"
#include "sdk/SuiteNames.h"

using namespace host::doc;

namespace {

#define ENTER(op) \
  if (HostErr e_ = host::EnterCall(kAIGradientSuite, op)) return e_

GradientEntry* Find(GradientHandle h) { return documents().gradient(handleValue(h)); }

bool ValidStop(const GradientStop* stop) {
  // Both bounds are inclusive: rampPoint 100 passes and 101 fails, and the color kind must lie
  // between kNoColor and kCustomColor.
  return stop && stop->color.kind >= kNoColor && stop->color.kind <= kCustomColor && stop->rampPoint >= 0 &&
         stop->rampPoint <= 100 && stop->midPoint >= 0 && stop->midPoint <= 100;
}

HostErr NewGradient(GradientHandle* gradient) {
  ENTER("NewGradient");
  Document* doc = documents().current();
  // Having no current document is reported as a bad parameter here, not kMissingErr.
  if (!doc || !gradient) return kBadParameterErr;
  *gradient = toHandle<GradientHandle>(doc->newGradient()->handle);
  return kNoErr;
}

HostErr GetGradientType(GradientHandle h, int16_t* type) {
  ENTER("GetGradientType");
  GradientEntry* g = Find(h);
  if (!g || !type) return kBadParameterErr;
  *type = g->type;
  return kNoErr;
}

HostErr SetGradientType(GradientHandle h, int16_t type) {
  ENTER("SetGradientType");
  GradientEntry* g = Find(h);
  // Any other type value is refused, and the stored type is left unchanged.
  if (!g || (type != kLinearGradient && type != kRadialGradient)) return kBadParameterErr;
  g->type = type;
  return kNoErr;
}

HostErr GetGradientStopCount(GradientHandle h, int16_t* count) {
  ENTER("GetGradientStopCount");
  GradientEntry* g = Find(h);
  if (!g || !count) return kBadParameterErr;
  *count = static_cast<int16_t>(g->stops.size());
  return kNoErr;
}

HostErr GetNthGradientStop(GradientHandle h, int16_t n, GradientStop* stop) {
  ENTER("GetNthGradientStop");
  GradientEntry* g = Find(h);
  // n must name an existing stop.
  if (!g || !stop || n < 0 || static_cast<size_t>(n) >= g->stops.size()) return kBadParameterErr;
  *stop = g->stops[static_cast<size_t>(n)];
  return kNoErr;
}

HostErr SetNthGradientStop(GradientHandle h, int16_t n, const GradientStop* stop) {
  ENTER("SetNthGradientStop");
  GradientEntry* g = Find(h);
  if (!g || !ValidStop(stop) || n < 0 || static_cast<size_t>(n) >= g->stops.size()) return kBadParameterErr;
  g->stops[static_cast<size_t>(n)] = *stop;
  return kNoErr;
}

HostErr InsertGradientStop(GradientHandle h, int16_t n, const GradientStop* stop) {
  ENTER("InsertGradientStop");
  GradientEntry* g = Find(h);
  // n may equal the size to append: with 3 stops, n 3 appends and n 4 fails. A gradient already at
  // kMaxGradientStops refuses every insert.
  if (!g || !ValidStop(stop) || n < 0 || static_cast<size_t>(n) > g->stops.size() ||
      g->stops.size() >= static_cast<size_t>(kMaxGradientStops))
    return kBadParameterErr;
  // Later stops move up one position.
  g->stops.insert(g->stops.begin() + n, *stop);
  return kNoErr;
}

const GradientSuite kTable = {NewGradient,        GetGradientType,    SetGradientType,   GetGradientStopCount,
                              GetNthGradientStop, SetNthGradientStop, InsertGradientStop};
const bool registered = host::RegisterSuite(kAIGradientSuite, &kTable);

}  // namespace
