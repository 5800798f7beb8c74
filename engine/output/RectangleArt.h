// Rectangle operations kept for callers outside the composition: each draws into the parent of
// a given art, in document coordinates, and gives the new path (null when the host refuses it).
// The filled rectangle, the line and the triangle go to the bottom of the parent, the framed
// rectangle and the bracket on top.
#pragma once

#include <cstdint>

#include "sdk/suites/DocTypes.h"
#include "sdk/suites/PathStyleSuite.h"

// Four colour bytes: CMYK (each / 255) when any of the first three is not 0, else a gray of the
// fourth byte / 255. Null: gray 1.0 (black).
FxColor ColourOfBytes(const uint8_t* bytes);

// The black stroke of a frame style: 0 none; 1 0.5 point; 2 and 3 1.1 points dotted; 4 1 point;
// 5 2.5 points; 6 and 7 5 and 1.67 points (7 with a second rectangle set in); 8 5 points dashed;
// any other a stroke of width 0.
PathStyle FrameStyleOf(int32_t frameStyle);

ArtHandle DrawColourRectangle(ArtHandle art, const RealRect& bounds, const uint8_t* colour);
// Filled with the pattern of that name when there is one, else with the colour. Style 7 also
// strokes a second rectangle set in by twice the stroke width; that one is given back.
ArtHandle DrawFramedRectangle(ArtHandle art, const RealRect& bounds, const char* patternName, const uint8_t* colour,
                              int32_t frameStyle);
// The top, left and bottom sides, open on the right, stroked 1.5 points.
ArtHandle DrawBracket(ArtHandle art, const RealRect& bounds);
// An open line through two or three points, stroked 0.5 points; other counts draw nothing.
ArtHandle DrawOpenLine(ArtHandle art, const RealPoint* points, int count);
// On the top side, pointing to the middle of the bottom side.
ArtHandle DrawTriangle(ArtHandle art, const RealRect& bounds, const uint8_t* colour);

// The path becomes the closed rectangle: top-left, top-right, bottom-right, bottom-left.
int32_t SetRectangleCorners(ArtHandle path, const RealRect& bounds);
