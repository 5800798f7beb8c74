#include "engine/layout/LayoutOutput.h"

#include "engine/layout/LayoutElements.h"
#include "engine/output/AlignedPointText.h"
#include "engine/output/DocumentPoint.h"
#include "engine/output/InlineMeasure.h"
#include "engine/output/InlinePlace.h"

namespace {

void NoText(ArtHandle, int16_t) {}
void NoGroup(ArtHandle, int16_t, int16_t, int16_t, double, double, RealPoint*) {}
void NoRuby(ArtHandle, int16_t, int16_t, double, double, double, double, RealPoint*) {}
void NoBox(ArtHandle, int16_t, ArtHandle) {}
void NoElement(ArtHandle, int16_t) {}
void NoCell(ArtHandle, int16_t, int16_t) {}

constexpr LayoutOutputSeam kDefaults = {MeasureInlineGraphic, NoText,    ToDocumentPoint, RebuildPointTextAligned,
                                        NoGroup,              NoRuby,    NoBox,           NoElement,
                                        NoElement,            NoCell,    PlaceInlineObject};

LayoutOutputSeam gCalls = kDefaults;

}  // namespace

LayoutOutputSeam& LayoutOutputCalls() { return gCalls; }

void ResetLayoutOutput() { gCalls = kDefaults; }
