// The filled paths the vector output draws: host colours from markup colours, and closed
// corner paths in layout coordinates.
#pragma once

#include <cstdint>

#include "engine/markup/ColourSpec.h"
#include "sdk/suites/DocTypes.h"
#include "sdk/suites/PathStyleSuite.h"

struct LayoutPoint {
  double x, y;
};

// Kind 1 an RGB colour, kind 2 CMYK, each value over 65535; kind 0 no colour.
FxColor HostColourOf(const ColourSpec& spec);
FxColor GrayColour(double gray);
FxColor CmykColour(double c, double m, double y, double k);
FxColor RgbColour(double r, double g, double b);

// Filled, not stroked (the unpainted stroke black, 1 point, miter limit 4).
PathStyle FilledPathStyle(const FxColor& fill);

// A closed path of corner points, filled and not stroked, inside the group on top; every corner
// goes through ToDocumentPoint. Null when the host refuses it.
ArtHandle DrawFilledCorners(ArtHandle group, const LayoutPoint* corners, int16_t count, const FxColor& fill);
