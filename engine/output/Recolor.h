// Colour replacement of placed objects: every colour of an art tree that matches a "from"
// colour within 0.1 per component takes the matching "to" colour.
#pragma once

#include <cstdint>

#include "engine/layout/LayoutElements.h"
#include "sdk/suites/CustomColorSuite.h"
#include "sdk/suites/DocTypes.h"

// How spot colour definitions are read and redefined; the host's table by default, a fake in
// tests of the matching alone.
struct SpotColourAccess {
  bool (*get)(CustomColorHandle spot, CustomColor* definition);
  void (*set)(CustomColorHandle spot, const CustomColor& definition);
};
const SpotColourAccess& HostSpotColours();

// Replaces one colour in place; the first matching pair wins. A gray is compared as CMYK
// (0, 0, 0, g) or RGB (1 - g, ...) per pair and keeps the last form it took; a spot colour is
// matched by its definition, which a process "to" colour replaces for the whole document.
void RecolorPaint(FxColor& colour, const FxColor* from, const FxColor* to, int32_t n,
                  const SpotColourAccess& spots = HostSpotColours());

// Recolours an art tree in place; the host's result of its last call (0 on success).
int32_t RecolorArt(ArtHandle art, const FxColor* from, const FxColor* to, int32_t n);

// The element's art with its own pairs; barcodes and codes, and elements without pairs, are left.
void ApplyRecolorPairs(const LayoutElement& element);
