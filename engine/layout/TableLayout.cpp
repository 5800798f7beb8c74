/*
 * Lays out tables in stages that the driver runs in order. TableMeasurePass walks the element
 * array backwards, so cells and inner tables, stored after their parents, are measured before the
 * table holding them. Each cell gets a minimum and maximum width from its laid-out children, and
 * each table turns those into column widths and its own minimum and maximum. RootTableWidthPass
 * and SizeTable then fix column widths for the width actually available, recursing into tables in
 * cells, and re-break the narrowed cells' text. TableRowPass sets row and cell heights, and
 * ApplyCellVAlign moves MIDDLE and BOTTOM cell content down; negative asked widths and column
 * widths are percentages throughout.
 */
#include "engine/layout/TableLayout.h"

#include <cmath>
#include <new>

#include "engine/layout/BoxSizes.h"
#include "engine/layout/BreakLines.h"
#include "engine/layout/LayoutElements.h"
#include "engine/requests/EngineGlobals.h"

namespace {

double IndentWidth() { return Engine() != nullptr ? Engine()->indentwidth : 0.0; }
bool WordBreak() { return Engine() != nullptr && Engine()->wordbreak != 0; }

// A span below 1, including an unset 0, counts as one column or row.
int Span(int16_t span) { return span < 1 ? 1 : span; }

// Blank text (a character of 32 or less) takes no room in a cell's extents.
bool Inked(const LayoutElement& e) {
  return e.kind != kElementText || static_cast<unsigned char>(e.text.character[0]) > 32;
}

bool SingleBytePrintable(const LayoutElement& e) {
  const unsigned char c = static_cast<unsigned char>(e.text.character[0]);
  // Only a one-byte printable text element counts, so a multi-byte character ends a word just as a
  // blank does.
  return e.kind == kElementText && c > 32 && c < 0x80 && e.text.character[1] == '\0';
}

// Outer size of a table less its own frame: 2 x border + cell spacing.
double TableFrame(const LayoutElement& t) { return 2 * t.table.border + t.table.cell_spacing; }

// A cell's frame: its border on both sides, the padding on both sides and the spacing.
double CellFrame(int16_t table) {
  // A negative table index, as used for the body, has no frame.
  if (table < 0) return 0;
  const LayoutElement& t = Element(table);
  return 2 * CellBorder(table) + 2 * t.table.cell_padding + t.table.cell_spacing;
}

// Per-table arrays, freed when the table is done.
struct Columns {
  // The arrays are zero-filled: given 0 means no asked width, negative a percentage, positive a
  // width in points.
  explicit Columns(int32_t n) : count(n > 0 ? n : 0) {
    if (count == 0) return;
    given = new (std::nothrow) double[count]();
    max = new (std::nothrow) double[count]();
    min = new (std::nothrow) double[count]();
  }
  ~Columns() {
    delete[] given;
    delete[] max;
    delete[] min;
  }
  Columns(const Columns&) = delete;
  Columns& operator=(const Columns&) = delete;
  // An empty table or any failed allocation makes the callers skip the column work.
  bool ok() const { return count > 0 && given != nullptr && max != nullptr && min != nullptr; }
  int32_t count;
  double* given = nullptr;
  double* max = nullptr;
  double* min = nullptr;
};

// The columns a cell covers, kept within the table.
void CellColumns(const LayoutElement& cell, int32_t columns, int32_t* first, int32_t* end) {
  *first = cell.cell.column - 1;
  *end = *first + Span(cell.cell.colspan);
  // Example: a cell in column 3 with colspan 2 in a 3-column table gives first 2 and end 3 after
  // clipping. A column of 0 or less gives a negative first, which every caller skips.
  if (*end > columns) *end = columns;
}

// Breaks the cell's lines with no width limit (-1), then takes its natural extent from the inked
// children. Its minimum comes from the widest child: a nested table or cell gives its own minimum,
// any other child its width, each plus its indentation.
void MeasureCell(int16_t index) {
  const int16_t table = FindParentElement(index);
  BreakLines(index, 0, 0, -1);
  double right = 0, bottom = 0, minimum = 0;
  for (int16_t c = Element(index).first_child; c > 0; c = Element(c).next_sibling) {
    const LayoutElement& e = Element(c);
    if (Inked(e)) {
      right = std::fmax(right, e.x + e.w);
      // The bottom extent is h - y, the same extent ApplyCellVAlign uses for a child.
      bottom = std::fmax(bottom, e.h - e.y);
    }
    double need = e.w;
    if (e.kind == kElementTable) need = e.table.min_width;
    if (e.kind == kElementCell) need = e.cell.min_width;
    minimum = std::fmax(minimum, need + e.indent_level * IndentWidth());
  }
  const double frame = CellFrame(table);
  if (frame != 0) {
    minimum += frame;
    right += frame;
    bottom += frame;
  }
  LayoutElement& cell = Element(index);
  if (cell.cell.nowrap != 0) {
    // A NOWRAP cell can be no narrower than its unbroken content.
    minimum = right;
  } else if (WordBreak()) {
    // A word of single-byte characters is not broken, so the cell is no narrower than it.
    double word = 0;
    for (int16_t c = cell.first_child; c > 0; c = Element(c).next_sibling) {
      const LayoutElement& e = Element(c);
      // Example: single-byte characters 6, 7 and 5 wide in a row, with a frame of 4, push the
      // minimum to 22 by the end of the word.
      if (SingleBytePrintable(e)) {
        word += e.w;
        minimum = std::fmax(minimum, word + frame);
      } else {
        word = 0;
      }
    }
  }
  // A cell that already has a width keeps it unless its content needs more, and that width becomes
  // both its minimum and its maximum.
  if (cell.w > 0) {
    cell.w = static_cast<float>(std::fmax(cell.w, minimum));
    cell.cell.min_width = cell.cell.max_width = cell.w;
  } else {
    // Otherwise the maximum and the width are the unbroken content width.
    cell.cell.max_width = static_cast<float>(right);
    cell.cell.min_width = static_cast<float>(minimum);
    cell.w = static_cast<float>(right);
  }
  // A cell with a width still holds its content's height.
  cell.h = static_cast<float>(std::fmax(cell.h, bottom));
}

void MeasureTable(int16_t index) {
  LayoutElement& t = Element(index);
  Columns col(t.table.columns);
  if (!col.ok()) return;
  const int32_t rows = t.table.rows;
  double* rowGiven = rows > 0 ? new (std::nothrow) double[rows]() : nullptr;
  if (rowGiven == nullptr) return;
  // Pass 0 takes single-column cells and pass 1 spanning cells, so spanning cells are spread over
  // column sizes that are already known.
  for (int pass = 0; pass < 2; ++pass) {
    for (int16_t c = t.first_child; c > 0; c = Element(c).next_sibling) {
      const LayoutElement& cell = Element(c);
      if (cell.kind != kElementCell) continue;
      const bool spans = Span(cell.cell.colspan) > 1;
      if (spans != (pass == 1)) continue;
      int32_t first, end;
      CellColumns(cell, col.count, &first, &end);
      if (first < 0 || first >= end) continue;
      const int32_t row = cell.cell.row - 1;
      // The first cell seen in a column or row sets its asked width or height, and later cells do
      // not override it; a spanning cell gives its asked width to its first column only.
      if (col.given[first] == 0) col.given[first] = cell.asked_width;
      if (row >= 0 && row < rows && rowGiven[row] == 0) rowGiven[row] = cell.asked_height;
      if (!spans) {
        col.max[first] = std::fmax(col.max[first], cell.cell.max_width);
        col.min[first] = std::fmax(col.min[first], cell.cell.min_width);
        continue;
      }
      double maxSum = 0, minSum = 0;
      for (int32_t k = first; k < end; ++k) {
        maxSum += col.max[k];
        minSum += col.min[k];
      }
      for (int32_t k = first; k < end; ++k) {
        // Example: columns with maxima 40 and 60 under a spanning cell of maximum 150 are scaled
        // by 1.5 to 60 and 90. Columns that already sum to more than the cell stay as they are,
        // and columns summing to 0 get nothing.
        if (maxSum != 0 && maxSum < cell.cell.max_width) col.max[k] *= cell.cell.max_width / maxSum;
        if (minSum != 0 && minSum < cell.cell.min_width) col.min[k] *= cell.cell.min_width / minSum;
      }
    }
  }
  delete[] rowGiven;

  // The room starts as the table's width less both borders.
  double room = t.w - 2 * t.table.border;
  double percent = 0, maxSum = 0, autoSum = 0;
  for (int32_t k = 0; k < col.count; ++k) {
    if (col.given[k] < 0) {
      const double p = -col.given[k];
      // A percent column needs the table at least max / (p / 100) wide: a 30% column with maximum
      // 60 asks for 200.
      room = std::fmax(room, col.max[k] / (p / 100));
      percent += p;
      continue;
    }
    // An empty auto column gets a tiny maximum so it still takes a share and autoSum is not zero.
    if (col.given[k] == 0 && col.max[k] == 0) col.max[k] = 0.001;
    maxSum += col.max[k];
    if (col.given[k] == 0) autoSum += col.max[k];
  }
  // Percentages of 100 or more leave the other columns no room rather than a negative one.
  const double rest = percent < 100 ? (100 - percent) / 100 : 0;
  // The columns without a percentage need room * rest to be at least maxSum: with 40% given and
  // maxSum 300, the room grows to 500.
  if (maxSum != 0 && rest > 0) room = std::fmax(room, maxSum / rest);
  const double others = room * rest;
  for (int32_t k = 0; k < col.count; ++k) {
    if (col.given[k] < 0) {
      col.max[k] = room * -col.given[k] / 100;
    } else if (autoSum != 0) {
      // Auto columns share the leftover others - maxSum in proportion to their maxima, never below
      // their minima; columns with a width in points keep their maxima.
      if (col.given[k] == 0) col.max[k] = std::fmax(col.max[k] + (others - maxSum) * col.max[k] / autoSum, col.min[k]);
    } else if (maxSum != 0) {
      // With no auto column, the remaining room is spread over the columns with widths in
      // proportion to their maxima.
      col.max[k] = others * col.max[k] / maxSum;
    }
  }

  const double frame = TableFrame(t);
  double rowMax = 0, rowMin = 0, columnHeight = 0;
  for (int16_t c = t.first_child; c > 0; c = Element(c).next_sibling) {
    LayoutElement& cell = Element(c);
    if (cell.kind != kElementCell) continue;
    int32_t first, end;
    CellColumns(cell, col.count, &first, &end);
    if (first < 0 || first >= end) continue;
    double width = 0, minimum = 0;
    for (int32_t k = first; k < end; ++k) {
      width += col.max[k];
      minimum += col.min[k];
    }
    cell.cell.max_width = static_cast<float>(width);
    cell.w = static_cast<float>(width);
    cell.cell.min_width = static_cast<float>(minimum);
    // Only cells in row 1 add up to the table's width, and only cells in column 1 add up to its
    // height.
    if (cell.cell.row == 1) {
      rowMax += width;
      rowMin += minimum;
    }
    if (cell.cell.column == 1) columnHeight += cell.h;
  }
  t.table.max_width = static_cast<float>(rowMax + frame);
  t.w = t.table.max_width;
  t.table.min_width = static_cast<float>(rowMin + frame);
  // The table's height never shrinks below what it already had.
  t.h = static_cast<float>(std::fmax(t.h, columnHeight + frame));
}

// After a table was narrowed its cells' text wraps: their heights are taken again, inner cells first.
void RemeasureCells(int16_t table) {
  // Keeps only cells whose chain of parents reaches table; a cell of another table reaches the
  // root (index 0 or less) first and is skipped.
  for (int32_t i = LayoutElements.count - 1; i > table; --i) {
    if (Element(i).kind != kElementCell) continue;
    int16_t up = FindParentElement(static_cast<int16_t>(i));
    int16_t above = up;
    while (above > 0 && above != table) above = FindParentElement(above);
    if (above != table) continue;
    // The width left inside the cell's frame, taken from its parent table; zero or less leaves the
    // cell as it is.
    const double inner = CellInnerSize(up, Element(i).w);
    if (inner <= 0) continue;
    BreakLines(static_cast<int16_t>(i), 0, 0, inner);
    double bottom = 0;
    for (int16_t c = Element(i).first_child; c > 0; c = Element(c).next_sibling) {
      if (Inked(Element(c))) bottom = std::fmax(bottom, Element(c).h - Element(c).y);
    }
    if (bottom > 0) bottom += CellFrame(up);
    // A cell's height only grows here.
    Element(i).h = static_cast<float>(std::fmax(Element(i).h, bottom));
  }
}

}  // namespace

void TableMeasurePass() {
  // A cell comes after the table that holds it in the array, so it is measured first; cells
  // without children are not measured and keep what they have.
  for (int32_t i = LayoutElements.count - 1; i >= 0; --i) {
    const LayoutElement& e = Element(i);
    if (e.kind == kElementCell && e.first_child > 0) MeasureCell(static_cast<int16_t>(i));
    if (e.kind == kElementTable) MeasureTable(static_cast<int16_t>(i));
  }
}

void RootTableWidthPass(double frameWidth) {
  if (LayoutElements.count == 0) return;
  for (int16_t c = Element(0).first_child; c > 0; c = Element(c).next_sibling) {
    const LayoutElement& t = Element(c);
    if (t.kind != kElementTable) continue;
    double width = t.asked_width;
    // With no asked width or a percentage, the width starts from the frame width less the
    // indentation. A percentage then scales it, so -50 on a 600 frame with no indent gives 300.
    if (width <= 0) {
      width = frameWidth - t.indent_level * IndentWidth();
      if (t.asked_width < 0) width *= -t.asked_width / 100;
    }
    width = std::fmax(width, t.table.min_width);
    // Only a table with no asked width is kept to its natural maximum; an asked width or a
    // percentage may exceed it.
    if (t.asked_width == 0) width = std::fmin(width, t.table.max_width);
    // A table already within kLineTolerance of the width is left as measured.
    if (LayoutAbs(t.w - width) > kLineTolerance) {
      SizeTable(c, width);
      RemeasureCells(c);
      PlaceInlineElements(c, 0, 0);
    }
  }
}

void SizeTable(int16_t table, double width) {
  if (table < 0 || table >= LayoutElements.count || Element(table).kind != kElementTable) return;
  LayoutElement& t = Element(table);
  Columns col(t.table.columns);
  if (!col.ok()) {
    t.w = static_cast<float>(width);
    return;
  }
  // Here every cell, spanning or not, counts toward the column it starts in, and its maximum and
  // minimum go to that column alone.
  for (int16_t c = t.first_child; c > 0; c = Element(c).next_sibling) {
    const LayoutElement& cell = Element(c);
    if (cell.kind != kElementCell) continue;
    const int32_t k = cell.cell.column - 1;
    if (k < 0 || k >= col.count) continue;
    if (col.given[k] == 0) col.given[k] = cell.asked_width;
    col.max[k] = std::fmax(col.max[k], cell.cell.max_width);
    col.min[k] = std::fmax(col.min[k], cell.cell.min_width);
  }
  const double content = width - TableFrame(t);
  // Columns without a width whose share fell below their minimum: they keep the minimum. One
  // whose minimum is 0 (a column that only a spanning cell covers, in a table narrower than its
  // cells) is held at 0 as well; left among the sharing columns it would come up again on every
  // pass. The widths are worked out in the same block once the shares are settled.
  double* widths = new (std::nothrow) double[col.count]();
  bool* held = new (std::nothrow) bool[col.count]();
  if (widths == nullptr || held == nullptr) {
    delete[] widths;
    delete[] held;
    return;
  }
  double fixed = 0, percent = 0, maxSum = 0, share = 0;
  int32_t autoCount = 0;
  // Room per unit of maximum for the columns without a width; with no maximum at all they share
  // the room equally.
  auto shareOf = [&](int32_t k) { return maxSum != 0 ? share * col.max[k] / maxSum : share / autoCount; };
  auto total = [&] {
    fixed = percent = maxSum = 0;
    autoCount = 0;
    for (int32_t k = 0; k < col.count; ++k) {
      // A percent column whose minimum exceeds its share of the content turns into a width in
      // points for this and every later pass. For example, 10% of 300 is 30, so a minimum of 45
      // sets it to 45.
      if (col.given[k] < 0 && col.min[k] > content * -col.given[k] / 100) col.given[k] = col.min[k];
      if (held[k]) {
        fixed += col.min[k];
      } else if (col.given[k] > 0) {
        fixed += col.given[k];
      } else if (col.given[k] < 0) {
        percent += -col.given[k];
      } else {
        maxSum += col.max[k];
        ++autoCount;
      }
    }
    // The auto columns share what the fixed and held columns leave, less the percentage part;
    // percentages of 100 or more leave them nothing.
    share = (content - fixed) * (percent < 100 ? (100 - percent) / 100 : 0);
  };
  // Every pass but the last holds one column more, so the passes end within the column count.
  for (int32_t pass = 0; pass <= col.count; ++pass) {
    total();
    bool again = false;
    for (int32_t k = 0; k < col.count; ++k) {
      // Holding a column lowers what is left for the others, so each pass totals again and may
      // hold more.
      if (col.given[k] == 0 && !held[k] && col.min[k] > shareOf(k)) {
        held[k] = true;
        again = true;
      }
    }
    if (!again) break;
  }
  // The totals are taken once more so that shareOf reflects the final set of held columns.
  total();
  for (int32_t k = 0; k < col.count; ++k) {
    if (held[k]) widths[k] = col.min[k];
    else if (col.given[k] < 0) widths[k] = content * -col.given[k] / 100;
    else if (col.given[k] == 0) widths[k] = shareOf(k);
    else widths[k] = col.given[k];
  }
  delete[] held;
  for (int16_t c = t.first_child; c > 0; c = Element(c).next_sibling) {
    LayoutElement& e = Element(c);
    // A rule's negative asked width is resolved against the content width; otherwise its current
    // width is passed.
    if (e.kind == kElementRule) e.w = static_cast<float>(ResolvePercentSize(e.asked_width < 0 ? e.asked_width : e.w, content));
    if (e.kind != kElementCell) continue;
    int32_t first, end;
    CellColumns(e, col.count, &first, &end);
    if (first < 0 || first >= end) continue;
    double w = 0, mx = 0, mn = 0;
    for (int32_t k = first; k < end; ++k) {
      w += widths[k];
      mx += col.max[k];
      mn += col.min[k];
    }
    e.w = static_cast<float>(w);
    e.cell.max_width = static_cast<float>(mx);
    e.cell.min_width = static_cast<float>(mn);
    // The inner width for nested content is the cell width less the indentation and both cell
    // borders. Only if that is still positive are the padding and spacing taken off as well.
    double inner = w - e.indent_level * IndentWidth() - 2 * CellBorder(table);
    if (inner > 0) inner -= 2 * t.table.cell_padding + t.table.cell_spacing;
    for (int16_t k = e.first_child; k > 0; k = Element(k).next_sibling) {
      LayoutElement& child = Element(k);
      if (child.kind == kElementTable) {
        // Nested tables are sized to the inner width recursively; other children resolve their
        // widths against it.
        SizeTable(k, inner);
      } else {
        child.w = static_cast<float>(ResolvePercentSize(child.asked_width < 0 ? child.asked_width : child.w, inner));
      }
    }
  }
  delete[] widths;
  // The table takes the given width, not the sum of its column widths.
  t.w = static_cast<float>(width);
}

void TableRowPass() {
  for (int32_t i = LayoutElements.count - 1; i >= 0; --i) {
    if (Element(i).kind != kElementTable) continue;
    LayoutElement& t = Element(i);
    const int32_t rows = t.table.rows;
    if (rows <= 0) continue;
    double* height = new (std::nothrow) double[rows]();
    bool* fixed = new (std::nothrow) bool[rows]();
    if (height == nullptr || fixed == nullptr) {
      delete[] height;
      delete[] fixed;
      continue;
    }
    for (int16_t c = t.first_child; c > 0; c = Element(c).next_sibling) {
      const LayoutElement& cell = Element(c);
      const int32_t r = cell.cell.row - 1;
      if (cell.kind != kElementCell || Span(cell.cell.rowspan) > 1 || r < 0 || r >= rows) continue;
      // Single-row cells set the row height to the tallest of them; an asked height in a row marks
      // the row fixed.
      height[r] = std::fmax(height[r], cell.h);
      if (cell.asked_height != 0) fixed[r] = true;
    }
    double sum = 0, fixedSum = 0, looseSum = 0;
    int32_t empty = 0;
    for (int32_t r = 0; r < rows; ++r) {
      sum += height[r];
      if (fixed[r]) fixedSum += height[r];
      else looseSum += height[r];
      if (height[r] == 0) ++empty;
    }
    const double inner = t.h - TableFrame(t);
    // A table taller than its rows stretches the loose rows by one factor so that they and the
    // fixed rows fill the inner height. For example, fixed 40, loose 60 and inner 160 give a
    // factor of 2. If the loose rows have no height, the extra space goes evenly to rows of zero
    // height.
    if (t.h > 0 && inner > sum) {
      if (looseSum > 0) {
        for (int32_t r = 0; r < rows; ++r) {
          if (!fixed[r]) height[r] *= (inner - fixedSum) / looseSum;
        }
      } else if (empty > 0) {
        for (int32_t r = 0; r < rows; ++r) {
          if (height[r] == 0) height[r] = (inner - sum) / empty;
        }
      }
    }
    for (int16_t c = t.first_child; c > 0; c = Element(c).next_sibling) {
      const LayoutElement& cell = Element(c);
      // Spanning cells taller than the rows they cover scale those rows up in proportion; an asked
      // height fixes the rows they cover.
      if (cell.kind != kElementCell || Span(cell.cell.rowspan) < 2 || cell.cell.row < 1) continue;
      const int32_t first = cell.cell.row - 1;
      const int32_t end = std::min<int32_t>(first + Span(cell.cell.rowspan), rows);
      double spanned = 0;
      for (int32_t r = first; r < end; ++r) spanned += height[r];
      if (first >= end || cell.h <= spanned) continue;
      for (int32_t r = first; r < end; ++r) {
        // Rows without any height share the cell's height equally.
        height[r] = spanned > 0 ? height[r] * cell.h / spanned : cell.h / (end - first);
        if (cell.asked_height != 0) fixed[r] = true;
      }
    }
    double columnHeight = 0, rowWidth = 0;
    for (int16_t c = t.first_child; c > 0; c = Element(c).next_sibling) {
      LayoutElement& cell = Element(c);
      if (cell.kind != kElementCell || cell.cell.row < 1) continue;
      const int32_t first = cell.cell.row - 1;
      const int32_t end = std::min<int32_t>(first + Span(cell.cell.rowspan), rows);
      double h = 0;
      for (int32_t r = first; r < end; ++r) h += height[r];
      // Every cell takes the sum of the rows it covers, so the cells of one row end level.
      cell.h = static_cast<float>(h);
      if (cell.cell.column == 1) columnHeight += h;
      if (cell.cell.row == 1) rowWidth += cell.w;
    }
    delete[] height;
    delete[] fixed;
    // As in MeasureTable, column 1 gives the height and row 1 the width, and the width never
    // shrinks.
    t.h = static_cast<float>(columnHeight + TableFrame(t));
    t.w = static_cast<float>(std::fmax(t.w, rowWidth + TableFrame(t)));
    // Cell contents are placed again for the new heights.
    PlaceInlineElements(static_cast<int16_t>(i), 0, 0);
  }
}

void ApplyCellVAlign(int16_t box) {
  if (box < 0 || box >= LayoutElements.count) return;
  for (int16_t r = Element(box).first_child; r > 0; r = Element(r).next_sibling) {
    const LayoutElement& e = Element(r);
    if (e.kind == kElementTable) {
      // Nested tables are aligned recursively, and their own cells are handled there.
      ApplyCellVAlign(r);
      continue;
    }
    if (e.kind != kElementCell || (e.cell.valign != kVAlignMiddle && e.cell.valign != kVAlignBottom)) continue;
    double top = 0, bottom = 0;
    bool any = false;
    for (int16_t c = e.first_child; c > 0; c = Element(c).next_sibling) {
      const LayoutElement& child = Element(c);
      if (!Inked(child)) continue;
      // top and bottom become the smallest -y and the largest h - y over the inked children, which
      // is the content's extent.
      top = any ? std::fmin(top, -child.y) : -child.y;
      bottom = any ? std::fmax(bottom, child.h - child.y) : child.h - child.y;
      any = true;
    }
    if (!any || bottom <= top) continue;
    // Box 0 is the body, which has no table frame.
    const int16_t table = box == 0 ? -1 : box;
    const double free = e.h - 2 * CellBorder(table) - (table < 0 ? 0 : 2 * Element(table).table.cell_padding +
                                                                         Element(table).table.cell_spacing) -
                        (bottom - top);
    // Example: a cell 100 high with a frame of 10 and content 50 high leaves 40 free; MIDDLE
    // shifts the content by 20, BOTTOM by 40.
    const double shift = e.cell.valign == kVAlignMiddle ? free / 2 : free;
    if (shift > 0) ShiftSubtree(r, 0, shift);
  }
}
