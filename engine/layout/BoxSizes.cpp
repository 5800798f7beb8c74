/*
 * Resolves the sizes of layout elements that are not characters. PlaceInlineElements walks the
 * element tree depth first. For each child it turns a negative (percentage) width or height into
 * an absolute size against the room of its box, measures inline objects through the layout output,
 * and gives a table's spare height to its one empty row. It then recurses with the inner room of a
 * table or cell. The remaining helpers compute table and cell insets, shift subtrees, and size or
 * scale host art through the art and transform suites.
 */
#include "engine/layout/BoxSizes.h"

#include <cmath>
#include <new>

#include "engine/layout/BreakLines.h"
#include "engine/layout/LayoutElements.h"
#include "engine/layout/LayoutOutput.h"
#include "engine/requests/EngineGlobals.h"
#include "frame/Suites.h"

namespace {

constexpr int32_t kScaleTransformFlags = 127;

// Without engine globals the indent is 0, so the indent does not narrow the room.
double IndentWidth() { return Engine() != nullptr ? Engine()->indentwidth : 0.0; }

// Step 3 of the size pass: the one row of a table with a height that has none of its own takes
// the percentage of the inner height the others leave.
void ShareTableHeight(int16_t table) {
  LayoutElement& t = Element(table);
  const int32_t rows = t.table.rows;
  if (rows <= 0) return;
  // Subtracts the border on both sides and the cell spacing once, the same inset that
  // TableInnerSize uses.
  const double inner = t.h - 2 * t.table.border - t.table.cell_spacing;
  if (inner <= 0) return;
  // If allocation fails, the sharing step is skipped and row heights stay as they are.
  double* heights = new (std::nothrow) double[rows]();
  if (heights == nullptr) return;
  for (int16_t c = t.first_child; c > 0; c = Element(c).next_sibling) {
    const LayoutElement& cell = Element(c);
    // Cells that span rows, and cells whose row is outside 1 .. rows, take no part. Each row keeps
    // the largest resolved height among its cells.
    if (cell.kind != kElementCell || cell.cell.rowspan >= 2) continue;
    if (cell.cell.row < 1 || cell.cell.row > rows) continue;
    heights[cell.cell.row - 1] = std::fmax(heights[cell.cell.row - 1], ResolvePercentSize(cell.h, inner));
  }
  double sum = 0;
  int32_t empty = -1, emptyCount = 0;
  for (int32_t r = 0; r < rows; ++r) {
    sum += heights[r];
    if (heights[r] == 0) {
      empty = r;
      ++emptyCount;
    }
  }
  delete[] heights;
  // Height is shared only when exactly one row is empty and the rows leave room. With inner 200
  // and rows 50, 0, 70, the sum is 120 and percent is -40, which later resolves to 80.
  if (inner <= sum || emptyCount != 1) return;
  const double percent = -((1 - sum / inner) * 100);
  for (int16_t c = t.first_child; c > 0; c = Element(c).next_sibling) {
    LayoutElement& cell = Element(c);
    // Every single-row cell in the empty row gets the negative percentage, not an absolute height.
    if (cell.kind == kElementCell && cell.cell.rowspan < 2 && cell.cell.row == empty + 1) cell.h = percent;
  }
}

}  // namespace

double LayoutAbs(double value) { return value < 0 ? -value : value; }
int32_t LayoutAbs(int32_t value) { return value < 0 ? -value : value; }

double ResolvePercentSize(double value, double base) {
  if (value >= 0) return value;
  // Example: -25 against a base of 200 gives 50.
  return LayoutAbs(value * base / 100);
}

double CellBorder(int16_t table) {
  // A table index below 0 means the cell has no parent table, so there is no border.
  if (table < 0) return 0;
  const double border = Element(table).table.border;
  if (border <= 0) return 0;
  return border < 1 ? border : 1;
}

double TableInnerSize(int16_t table, double size) {
  // A size of 0 or less is still unset or an unresolved percentage, so no inset is taken from it.
  if (size <= 0) return size;
  const LayoutElement& t = Element(table);
  return size - (2 * t.table.border + t.table.cell_spacing);
}

double CellInnerSize(int16_t table, double size) {
  if (size <= 0 || table < 0) return size;
  const LayoutElement& t = Element(table);
  return size - 2 * CellBorder(table) - (2 * t.table.cell_padding + t.table.cell_spacing);
}

void PlaceInlineElements(int16_t box, double roomWidth, double roomHeight) {
  if (box < 0 || box >= LayoutElements.count) return;
  for (int16_t c = Element(box).first_child; c > 0; c = Element(c).next_sibling) {
    LayoutElement& e = Element(c);
    const double indent = e.indent_level * IndentWidth();
    // A room of 0 leaves percentages negative, to be resolved later. The width's room excludes the
    // child's indent.
    if (roomWidth != 0) e.w = static_cast<float>(ResolvePercentSize(e.w, roomWidth - indent));
    if (roomHeight != 0) e.h = static_cast<float>(ResolvePercentSize(e.h, roomHeight));
    if (e.kind == kElementObject) LayoutOutputCalls().MeasureInlineGraphic(c, roomWidth - indent, roomHeight);
    // Runs only once the table has a positive height, after the resolution above.
    if (e.kind == kElementTable && e.h > 0) ShareTableHeight(c);
    if (Element(c).first_child <= 0) continue;
    if (e.kind == kElementTable) {
      PlaceInlineElements(c, TableInnerSize(c, e.w), TableInnerSize(c, e.h));
    } else if (e.kind == kElementCell) {
      // A cell's room is reduced by its parent table's border, padding and spacing.
      const int16_t table = FindParentElement(c);
      PlaceInlineElements(c, CellInnerSize(table, e.w), CellInnerSize(table, e.h));
    } else {
      PlaceInlineElements(c, e.w, e.h);
    }
  }
}

void ShiftSubtree(int16_t element, double dx, double dy) {
  for (int16_t c = Element(element).first_child; c > 0; c = Element(c).next_sibling) {
    Element(c).x += static_cast<float>(dx);
    // Y is subtracted, in line with BreakLines, where Y decreases down the page.
    Element(c).y -= static_cast<float>(dy);
    ShiftSubtree(c, dx, dy);
  }
}

void ScaledSize(const RealRect& bounds, double rotation, double scale, double* width, double* height) {
  // A scale of -150 becomes 1.5. Only quarter turns swap the sides; any other angle, such as 45,
  // keeps the unrotated size.
  if (scale == 0) scale = 1;
  if (scale < 0) scale = LayoutAbs(scale / 100);
  const double across = LayoutAbs(bounds.right - bounds.left) * scale;
  const double down = LayoutAbs(bounds.bottom - bounds.top) * scale;
  const bool quarter = rotation == 90 || rotation == 270 || rotation == -90 || rotation == -270;
  *width = quarter ? down : across;
  *height = quarter ? across : down;
}

int32_t ScaleArtTree(ArtHandle art, double sx, double sy) {
  int16_t type = 0;
  // Groups and compound paths recurse into their children and leaves are transformed. If the first
  // child cannot be fetched, the result is 0, as for an empty group.
  if (int32_t err = sAIArt->GetArtType(art, &type); err != 0) return err;
  if (type == kGroupArt || type == kCompoundPathArt) {
    ArtHandle child = nullptr;
    if (sAIArt->GetArtFirstChild(art, &child) != 0) return 0;
    while (child != nullptr) {
      if (int32_t err = ScaleArtTree(child, sx, sy); err != 0) return err;
      if (sAIArt->GetArtSibling(child, &child) != 0) break;
    }
    return 0;
  }
  RealMatrix m;
  sAIRealMath->RealMatrixSetScale(&m, sx, sy);
  // The third argument is the mean of the two factors.
  return sAITransformArt->TransformArt(art, &m, (sx + sy) / 2, kScaleTransformFlags);
}
