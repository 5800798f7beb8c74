// Sizes of what is not a character: percentages resolved against the room of the enclosing box,
// inline objects measured through the output, art bounds under scale and rotation.
#pragma once

#include <cstdint>

#include "sdk/Types.h"

double LayoutAbs(double value);
int32_t LayoutAbs(int32_t value);

// value when 0 or more, else |value x base / 100| (a negative size is a percentage).
double ResolvePercentSize(double value, double base);

// Resolves the sizes of the box's children and measures their objects, recursively; a room of
// 0 is not limited.
void PlaceInlineElements(int16_t box, double roomWidth, double roomHeight);

// The cell border on one side: the table's border between 0 and 1, 1 from 1 on, 0 without.
double CellBorder(int16_t table);
// The room inside a table or a cell (table: its parent table, -1 when none); a dimension of 0
// or less is passed on as it is.
double TableInnerSize(int16_t table, double size);
double CellInnerSize(int16_t table, double size);

// Adds dx to X and takes dy from Y of every descendant of element.
void ShiftSubtree(int16_t element, double dx, double dy);

// Size of bounds under a scale (0 counts as 1, negative as |scale / 100|) and a rotation in degrees.
void ScaledSize(const RealRect& bounds, double rotation, double scale, double* width, double* height);

// Scales art and its descendants about the origin; the host's result of the first failing call.
int32_t ScaleArtTree(ArtHandle art, double sx, double sy);
