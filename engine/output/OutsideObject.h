// The request block of the outside object makers: a shape or multi-line text object measured
// (mode 0) or made (mode 1) by whichever maker listens on the object kind's channel.
#pragma once

#include <cstdint>

#include "engine/layout/LayoutElements.h"
#include "sdk/Types.h"

enum OutsideObjectMode : int32_t { kOutsideMeasure = 0, kOutsideCreate = 1 };

// Object kind 1 (VRNSHAPE, QUDLSHAPE) is sent on the shape channel, any other on the text channel.
const char* OutsideObjectChannel(int16_t objectKind);

// Creates the block with `name` (the element's source), `data` (a multi-line text object's DATA,
// only when not empty), `wdth`, `heit` and `mode`. Null when the host can't make it.
ActionParamBlock NewOutsideObjectRequest(const LayoutElement& element, double width, double height, int32_t mode);

// Measures: sends mode 0 with the asked size and reads `wdth` and `heit` back. False when no
// block could be made; a maker that does not answer leaves the asked size.
bool MeasureOutsideObject(const LayoutElement& element, double* width, double* height);
