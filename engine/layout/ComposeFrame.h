// Composition of one prepared text frame: its HTML-like range read into layout elements, laid
// out, and drawn into a new group above the frame.
#pragma once

#include <cstdint>

#include "sdk/Types.h"

// Always 0. Afterwards the frame is gone (it held nothing but markup) or kept with its HTML
// range removed, and a group above it holds the composition; a frame without a BODY inside an
// HTML range is only turned by the rotation.
int32_t ComposeFrame(ArtHandle art, int32_t unused, int16_t rotation);

// The layout passes over the walked element list, for a body of width x height.
void LayOutComposedElements(double width, double height);
