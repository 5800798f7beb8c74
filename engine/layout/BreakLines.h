// Line breaking: places the children of one box of the layout tree in lines under the Japanese
// line-break rules, aligns the lines, lets objects, tables and lists float beside them, and
// descends into tables and cells.
#pragma once

#include <cstdint>

// Sets X and Y of every descendant of box, H of its text elements. (x0, y0) is the origin of the
// box's content, width its width limit (0 or less: none, lines break only at marks and blocks).
void BreakLines(int16_t box, double x0, double y0, double width);

// The element's parent, -1 for element 0 and for indexes outside the list.
int16_t FindParentElement(int16_t element);

// Line breaking's tolerance in points.
inline constexpr double kLineTolerance = 0.1;
// At most this many floats stand beside one stretch of lines; a further one is laid out in the flow.
inline constexpr int kMaxFloats = 20;
