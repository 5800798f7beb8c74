// Readable dumps of the element list: the debug log's lines, and the golden form the layout
// tests compare (the same fields, two decimals, LF, with the group and ruby fields).
#pragma once

#include <cstdint>
#include <string>

#include "engine/layout/LayoutElements.h"

enum class ElementLineStyle { kLog, kGolden };

// The element's character ("\r" for a CR, " --- " for a non-text element, column:row as "%2d:%2d"
// for a cell).
std::string ElementLabel(const LayoutElement& e);
// One line: index, kind, first child, next sibling, alignment, the label, then W, H, X, Y (and,
// golden, the group and ruby fields when set); ends in CR LF for the log, LF golden.
std::string FormatElementLine(int32_t index, const LayoutElement& e, ElementLineStyle style);

// Writes the element list to the engine's error log between "=*tag*========" lines. Called by no
// operation; kept for looking into a layout.
void DumpLayoutElements(int32_t tag);
// The cells of a table, then the column widths and row heights when given.
void DumpTableCells(int32_t tag, int16_t table, const double* columnWidths, int32_t columnCount,
                    const double* rowHeights, int32_t rowCount);
