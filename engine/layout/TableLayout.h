// Tables measured from their cells, sized to their room, their rows fixed, and cell contents
// aligned vertically. The driver runs the passes in this order around the line breaking.
#pragma once

#include <cstdint>

// From the last element to the first: every cell laid out without a width limit and every table
// measured from its cells, inner tables before outer ones.
void TableMeasurePass();
// The tables directly in the body sized to the frame width frameWidth.
void RootTableWidthPass(double frameWidth);
// Column and cell widths of a table for an outer width; recursive for tables in its cells.
void SizeTable(int16_t table, double width);
// Row and cell heights of every table, inner tables first.
void TableRowPass();
// Moves the content of MIDDLE and BOTTOM cells of the tables among box's children.
void ApplyCellVAlign(int16_t box);

inline constexpr int16_t kVAlignMiddle = 4;
inline constexpr int16_t kVAlignBottom = 5;
