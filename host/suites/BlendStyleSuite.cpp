/*
 * Serves the Blend Style suite by reading and editing the blend data kept on each art object, with
 * layer groups refused by Find. Getters convert the stored field to the caller's type through Get,
 * and setters write through edit() after checking their input: mode and knockout against their
 * ranges, opacity by clamping, flags by turning them into bool.
 */
#include "sdk/suites/BlendStyleSuite.h"

#include <algorithm>

#include "host/core/Failures.h"
#include "host/core/Registry.h"
#include "host/doc/Lookup.h"
#include "sdk/SuiteNames.h"

using namespace host::doc;

namespace {

#define ENTER(op) \
  if (HostErr e_ = host::EnterCall(kAIBlendStyleSuite, op)) return e_

// A layer's group has no blend style of its own.
KindData<BlendData>* Find(ArtHandle h) {
  Art* a = findArt(h);
  return a && !a->layer ? &a->blend : nullptr;
}

// The member pointer picks the field and static_cast turns it into the caller's type, so a true
// isolated flag comes back as the uint8_t 1.
template <typename T, typename Out>
HostErr Get(ArtHandle h, Out* out, T BlendData::*member) {
  const KindData<BlendData>* b = Find(h);
  if (!b || !out) return kBadParameterErr;
  *out = static_cast<Out>((**b).*member);
  return kNoErr;
}

HostErr GetBlendingMode(ArtHandle h, int32_t* mode) {
  ENTER("GetBlendingMode");
  return Get(h, mode, &BlendData::mode);
}

HostErr SetBlendingMode(ArtHandle h, int32_t mode) {
  ENTER("SetBlendingMode");
  KindData<BlendData>* b = Find(h);
  // A mode outside kNormalBlendingMode..kLastBlendingMode is refused and the stored mode is left
  // unchanged.
  if (!b || mode < kNormalBlendingMode || mode > kLastBlendingMode) return kBadParameterErr;
  b->edit().mode = mode;
  return kNoErr;
}

HostErr GetOpacity(ArtHandle h, Real* opacity) {
  ENTER("GetOpacity");
  return Get(h, opacity, &BlendData::opacity);
}

HostErr SetOpacity(ArtHandle h, Real opacity) {
  ENTER("SetOpacity");
  KindData<BlendData>* b = Find(h);
  // The self-comparison is false only for NaN, which is refused; other values are clamped, so 1.5
  // is stored as 1 and -0.2 as 0.
  if (!b || opacity != opacity) return kBadParameterErr;
  b->edit().opacity = std::clamp(opacity, 0.0, 1.0);
  return kNoErr;
}

HostErr GetIsolated(ArtHandle h, uint8_t* isolated) {
  ENTER("GetIsolated");
  return Get(h, isolated, &BlendData::isolated);
}

HostErr SetIsolated(ArtHandle h, uint8_t isolated) {
  ENTER("SetIsolated");
  KindData<BlendData>* b = Find(h);
  if (!b) return kBadParameterErr;
  // Any nonzero value is stored as true.
  b->edit().isolated = isolated != 0;
  return kNoErr;
}

HostErr GetKnockout(ArtHandle h, int32_t* knockout) {
  ENTER("GetKnockout");
  return Get(h, knockout, &BlendData::knockout);
}

HostErr SetKnockout(ArtHandle h, int32_t knockout) {
  ENTER("SetKnockout");
  KindData<BlendData>* b = Find(h);
  // Knockout must lie between kKnockoutOff and kKnockoutInherit inclusive.
  if (!b || knockout < kKnockoutOff || knockout > kKnockoutInherit) return kBadParameterErr;
  b->edit().knockout = knockout;
  return kNoErr;
}

HostErr GetAlphaIsShape(ArtHandle h, uint8_t* alphaIsShape) {
  ENTER("GetAlphaIsShape");
  return Get(h, alphaIsShape, &BlendData::alphaIsShape);
}

HostErr SetAlphaIsShape(ArtHandle h, uint8_t alphaIsShape) {
  ENTER("SetAlphaIsShape");
  KindData<BlendData>* b = Find(h);
  if (!b) return kBadParameterErr;
  b->edit().alphaIsShape = alphaIsShape != 0;
  return kNoErr;
}

// Positional aggregate initialisation: this order must follow BlendStyleSuite's member order.
const BlendStyleSuite kTable = {GetBlendingMode, SetBlendingMode, GetOpacity,  SetOpacity,      GetIsolated,
                                SetIsolated,     GetKnockout,     SetKnockout, GetAlphaIsShape, SetAlphaIsShape};
const bool registered = host::RegisterSuite(kAIBlendStyleSuite, &kTable);

}  // namespace
