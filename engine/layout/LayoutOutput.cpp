#include "engine/layout/LayoutOutput.h"

#include "engine/layout/LayoutElements.h"
#include "engine/output/InlineMeasure.h"
#include "engine/output/InlinePlace.h"

namespace {

void NoText(ArtHandle, int16_t) {}
void SamePoint(RealPoint*) {}
ArtHandle SameText(ArtHandle pointText, int16_t, RealPoint) { return pointText; }
void NoGroup(ArtHandle, int16_t, int16_t, int16_t, double, double, RealPoint*) {}
void NoRuby(ArtHandle, int16_t, int16_t, double, double, double, double, RealPoint*) {}
void NoBox(ArtHandle, int16_t, ArtHandle) {}
void NoElement(ArtHandle, int16_t) {}
void NoCell(ArtHandle, int16_t, int16_t) {}

constexpr LayoutOutputSeam kDefaults = {MeasureInlineGraphic, NoText,     SamePoint, SameText,  NoGroup,  NoRuby,
                                        NoBox,         NoElement,  NoElement, NoCell,    PlaceInlineObject};

LayoutOutputSeam gCalls = kDefaults;

}  // namespace

LayoutOutputSeam& LayoutOutputCalls() { return gCalls; }

void ResetLayoutOutput() { gCalls = kDefaults; }
