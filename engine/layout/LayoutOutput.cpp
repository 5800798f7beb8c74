#include "engine/layout/LayoutOutput.h"

#include "engine/layout/LayoutElements.h"
#include "engine/output/AlignedPointText.h"
#include "engine/output/DocumentPoint.h"

namespace {

// Without an output an object keeps the size it asked for.
void KeepAskedSize(int16_t element, double, double) {
  if (element < 0 || element >= LayoutElements.count) return;
  LayoutElement& e = Element(element);
  e.w = e.asked_width;
  e.h = e.asked_height;
}
void NoText(ArtHandle, int16_t) {}
void NoGroup(ArtHandle, int16_t, int16_t, int16_t, double, double, RealPoint*) {}
void NoRuby(ArtHandle, int16_t, int16_t, double, double, double, double, RealPoint*) {}
void NoBox(ArtHandle, int16_t, ArtHandle) {}
void NoElement(ArtHandle, int16_t) {}
void NoCell(ArtHandle, int16_t, int16_t) {}

constexpr LayoutOutputSeam kDefaults = {KeepAskedSize, NoText,    ToDocumentPoint, RebuildPointTextAligned,
                                        NoGroup,       NoRuby,    NoBox,           NoElement,
                                        NoElement,     NoCell,    NoElement};

LayoutOutputSeam gCalls = kDefaults;

}  // namespace

LayoutOutputSeam& LayoutOutputCalls() { return gCalls; }

void ResetLayoutOutput() { gCalls = kDefaults; }
