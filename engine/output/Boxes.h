// Non-text elements of a composed frame as filled paths in the result group: the body's
// background, rules with their bevel, table borders and cells. Each draws on top of the group.
#pragma once

#include "engine/layout/LayoutElements.h"
#include "sdk/suites/DocTypes.h"

// frame: the text frame being composed, or null; frameKept: whether it stays after the
// composition (an area frame's background then goes just below it, else into the group).
void DrawBackgroundBox(ArtHandle group, const LayoutElement& body, ArtHandle frame, bool frameKept);
void DrawHorizontalRule(ArtHandle group, const LayoutElement& rule);
void DrawTableBorder(ArtHandle group, const LayoutElement& table);
void DrawTableCell(ArtHandle group, const LayoutElement& table, const LayoutElement& cell);

// A black filled circle inside parent, on top; the centre is in document coordinates.
ArtHandle DrawCirclePath(ArtHandle parent, RealPoint centre, double diameter);
