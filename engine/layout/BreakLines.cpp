/*
 * Flows the children of a layout box into lines. BreakLines walks the siblings in order while a
 * LineState holds the pen (x from the line start, y as an offset from y0 that decreases downward),
 * the current line's first element and heights, and the indent and width left beside active
 * floats. For each element it works out the width u that must fit, using a whole word when word
 * breaking is on and kinsoku rules when enabled. If a break is due, FinishLine aligns and closes
 * the current line first; the element is then placed. Cells are positioned from their table's row
 * and column sizes instead of being flowed. Descend re-enters BreakLines for any element with
 * children, using its inner rectangle.
 */
#include "engine/layout/BreakLines.h"

#include <algorithm>
#include <vector>

#include "engine/layout/LayoutElements.h"
#include "engine/markup/MarkupText.h"
#include "engine/requests/EngineGlobals.h"
#include "engine/requests/MultiByteString.h"

namespace {

// Values below kAlignTop are horizontal placements. Top, middle and bottom place an inline object
// vertically against the text.
constexpr int16_t kAlignLeft = 0;
constexpr int16_t kAlignCenter = 1;
constexpr int16_t kAlignRight = 2;
constexpr int16_t kAlignTop = 3;
constexpr int16_t kAlignMiddle = 4;
constexpr int16_t kAlignBottom = 5;

bool IsText(const LayoutElement& e) { return e.kind == kElementText; }
bool IsMark(const LayoutElement& e) {
  return IsText(e) && (e.text.character[0] == kParagraphBreak || e.text.character[0] == kEndOfBlock);
}
bool IsEndOfBlock(const LayoutElement& e) { return IsText(e) && e.text.character[0] == kEndOfBlock; }
bool IsObject(const LayoutElement& e) { return e.kind == kElementObject; }
bool IsTable(const LayoutElement& e) { return e.kind == kElementTable; }

// A table with centre 0 floats whatever its align value. An object floats only when aligned left
// or right.
bool IsFloat(const LayoutElement& e) {
  return (IsObject(e) && (e.object.align == kAlignLeft || e.object.align == kAlignRight)) ||
         (IsTable(e) && e.table.centre == 0);
}

int16_t FloatAlign(const LayoutElement& e) { return IsObject(e) ? e.object.align : e.table.align; }

// Objects and tables that sit on a line of their own, or start one.
bool IsBlockAligned(const LayoutElement& e) {
  return (IsObject(e) && e.object.align < kAlignTop) || (IsTable(e) && e.table.align < kAlignTop);
}

// Takes the H of its first child as the line's starting height (a float or a floating table).
bool LinesByFirstChild(const LayoutElement& e) {
  return ((IsObject(e) && e.object.align != kAlignCenter) || (IsTable(e) && e.table.centre == 0)) &&
         e.first_child != 0;
}

// An empty character is never in the set. Characters are matched in the markup charset.
bool InSet(const char* set, const char* ch) {
  return ch[0] != '\0' && FindSubstring(set, ch, 0, MarkupCharset()) >= 0;
}

// Clamps the border to at most 1: a border of 0.5 stays 0.5, 3 becomes 1, and 0 or less gives 0.
double CellBorder(const LayoutElement& table) {
  const double border = table.table.border;
  if (border <= 0) return 0;
  return border < 1 ? border : 1;
}

// floats holds at most kMaxFloats elements. FinishLine removes the newest float first.
struct LineState {
  double x = 0;
  double y = 0;
  int16_t line_start = 0;
  double line_height = 0;
  double text_height = 0;
  double indent = 0;
  double line_width = 0;
  int16_t previous = -1;
  std::vector<int16_t> floats;  // oldest first
};

// The room of a line for an element at the given indent level, narrowed by the floats.
void ComputeRoom(LineState& s, const LayoutElement& p, double width, double indentWidth) {
  // Example: width 400, indent level 1 at 20, a left float 100 wide and a right float 80 wide give
  // an indent of 120 and a line width of 320. With a negative width, every float counts as left.
  const double own = p.indent_level * indentWidth;
  s.indent = own;
  s.line_width = width;
  double all = 0;
  for (int16_t f : s.floats) {
    const LayoutElement& e = Element(f);
    all += e.w;
    if (FloatAlign(e) == kAlignLeft || width < 0) {
      s.indent += e.w;
    } else {
      s.line_width -= e.w;
    }
  }
  // If the floats use up the whole width, the full width is kept and all float widths move into
  // the indent.
  if (s.line_width <= 0) {
    s.line_width = width;
    s.indent = own + all;
  }
}

// Cell positions: the offsets of the next cell from the widths and heights of its table's columns
// and rows (the first given by a cell that spans one).
void NextCellOffset(LineState& s, int16_t cell) {
  const LayoutElement& next = Element(cell);
  const int16_t table = FindParentElement(cell);
  if (table < 0) return;
  const int columns = Element(table).table.columns;
  const int rows = Element(table).table.rows;
  // Index 0 is unused so that column and row numbers index directly. The first cell with a
  // single-column (or single-row) span sets each size.
  std::vector<double> widths(static_cast<size_t>(std::max(columns, 0)) + 1, 0);
  std::vector<double> heights(static_cast<size_t>(std::max(rows, 0)) + 1, 0);
  for (int16_t c = Element(table).first_child; c != 0; c = Element(c).next_sibling) {
    const LayoutElement& e = Element(c);
    if (e.kind != kElementCell) continue;
    if (e.cell.colspan < 2 && e.cell.column >= 1 && e.cell.column <= columns && widths[e.cell.column] == 0) {
      widths[e.cell.column] = e.w;
    }
    if (e.cell.rowspan < 2 && e.cell.row >= 1 && e.cell.row <= rows && heights[e.cell.row] == 0) {
      heights[e.cell.row] = e.h;
    }
  }
  s.x = 0;
  // Example: for column 3 with column widths 50 and 60, x becomes 110. Y takes the heights of the
  // earlier rows away.
  for (int k = 1; k < next.cell.column && k <= columns; ++k) s.x += widths[k];
  s.y = 0;
  for (int k = 1; k < next.cell.row && k <= rows; ++k) s.y -= heights[k];
}

void Descend(int16_t p) {
  const LayoutElement& e = Element(p);
  if (e.first_child == 0) return;
  double x = e.x;
  double y = e.y;
  double w = e.w;
  if (IsTable(e)) {
    // Content starts inside the border plus half the spacing. The width loses both borders and one
    // spacing.
    const double inset = e.table.border + e.table.cell_spacing / 2;
    x += inset;
    y -= inset;
    w -= 2 * e.table.border + e.table.cell_spacing;
  } else if (e.kind == kElementCell) {
    const int16_t table = FindParentElement(p);
    if (table >= 0 && IsTable(Element(table))) {
      const LayoutElement& t = Element(table);
      // The cell border is clamped to at most 1, and the inset adds the table's padding and half
      // its spacing.
      const double inset = CellBorder(t) + t.table.cell_padding + t.table.cell_spacing / 2;
      x += inset;
      y -= inset;
      w -= 2 * CellBorder(t) + 2 * t.table.cell_padding + t.table.cell_spacing;
    }
  }
  // Recurses into BreakLines with the inner rectangle, so nesting depth follows the element tree.
  BreakLines(p, x, y, w);
}

// Finishes the line that runs from the line start up to p (not included).
void FinishLine(LineState& s, int16_t box, int16_t p, double u, double width, double y0) {
  LayoutElement& pe = Element(p);
  // A line that gathered no height takes the height of the previous element, or of the box's first
  // child. An element that lines by its first child takes that child's height instead.
  if (s.text_height == 0 || s.line_height == 0) {
    const int16_t from = s.previous >= 0 ? s.previous : Element(box).first_child;
    s.text_height = s.line_height = Element(from).h;
    if (LinesByFirstChild(pe)) s.text_height = s.line_height = Element(pe.first_child).h;
  }
  if (s.previous >= 0 && Element(s.previous).kind == kElementRule) {
    s.text_height = s.line_height = Element(s.previous).h;
  }
  auto isFloatMember = [&](int16_t i) {
    return std::find(s.floats.begin(), s.floats.end(), i) != s.floats.end();
  };
  double content = 0;
  for (int16_t i = s.line_start; i != 0 && i != p; i = Element(i).next_sibling) {
    LayoutElement& e = Element(i);
    if (IsText(e)) e.h = static_cast<float>(s.text_height);
    // Bodies and floats take no line width, so the alignment shift is based on the flowed content
    // only.
    if (e.kind != kElementBody && !isFloatMember(i)) content += e.w;
  }
  if (s.line_width > 0 && (pe.alignment == kAlignCenter || pe.alignment == kAlignRight)) {
    // Example: line width 300, indent 20 and content 200 give a right shift of 80 and a centre
    // shift of 40. Centred block objects, centred tables and floats are not shifted.
    double shift = s.line_width - s.indent - content;
    if (pe.alignment == kAlignCenter) shift /= 2;
    for (int16_t i = s.line_start; i != 0 && i != p; i = Element(i).next_sibling) {
      LayoutElement& e = Element(i);
      if (e.kind == kElementBody || (IsObject(e) && e.object.align == kAlignCenter) ||
          (IsTable(e) && e.table.centre == 1) || isFloatMember(i)) {
        continue;
      }
      e.x = static_cast<float>(e.x + shift);
    }
  }
  double above = 0, below = 0, raised = 0;
  for (int16_t i = s.line_start; i != 0 && i != p; i = Element(i).next_sibling) {
    LayoutElement& e = Element(i);
    if (!IsObject(e) || e.object.align < kAlignTop || e.object.align > kAlignBottom) continue;
    // d is how far the object stands above the text height. Top alignment extends below the line,
    // middle splits d into halves, and bottom raises by d. Every flowed element is then moved down
    // by the largest raise, which leaves bottom-aligned objects where they were.
    const double d = e.h - s.text_height;
    if (e.object.align == kAlignTop) {
      below = std::max(below, d);
    } else if (e.object.align == kAlignMiddle) {
      e.y = static_cast<float>(e.y + d / 2);
      raised = std::max(raised, d / 2);
      above = std::max(above, d / 2);
      below = std::max(below, d / 2);
    } else {
      e.y = static_cast<float>(e.y + d);
      raised = std::max(raised, d);
      above = std::max(above, d);
    }
  }
  if (raised > 0) {
    for (int16_t i = s.line_start; i != 0 && i != p; i = Element(i).next_sibling) {
      LayoutElement& e = Element(i);
      if (e.kind != kElementBody && !isFloatMember(i)) e.y = static_cast<float>(e.y - raised);
    }
  }
  // The line grows to hold what stands above and below the text.
  s.line_height = std::max(s.line_height, above + below);

  s.x = 0;
  s.y -= s.line_height;
  s.line_start = p;
  // The next line is seeded with the height of the element that starts it.
  s.line_height = s.text_height = LinesByFirstChild(pe) ? Element(pe.first_child).h : pe.h;

  if (!s.floats.empty() && width != 0) {
    const double need = IsTable(pe) ? pe.table.min_width : u;
    bool changed = false;
    // While the next element is wider than the room, the newest float is dropped and y moves to
    // that float's bottom.
    while (!s.floats.empty() && need > s.line_width - s.indent) {
      const LayoutElement& f = Element(s.floats.back());
      s.y = f.y - f.h - y0;
      if (FloatAlign(f) == kAlignLeft || width < 0) {
        s.indent -= f.w;
      } else {
        s.line_width += f.w;
      }
      s.floats.pop_back();
      changed = true;
    }
    while (!s.floats.empty()) {
      const LayoutElement& f = Element(s.floats.back());
      // Floats whose bottom is already above the pen are dropped as well. The 1e-6 tolerance keeps
      // a float that ends exactly at the pen.
      if (y0 + s.y > f.y - f.h + 1e-6) break;
      s.floats.pop_back();
      changed = true;
    }
    if (changed) ComputeRoom(s, pe, width, Engine() ? Engine()->indentwidth : 0);
  }
}

}  // namespace

int16_t FindParentElement(int16_t element) { return ParentElement(element); }

void BreakLines(int16_t box, double x0, double y0, double width) {
  // An out-of-range box places nothing.
  if (box < 0 || box >= LayoutElements.count) return;
  const EngineGlobals* g = Engine();
  const double indentWidth = g != nullptr ? g->indentwidth : 0;
  const bool wordBreak = g != nullptr && g->wordbreak != 0;
  const bool kinsoku = g != nullptr && g->kinsoku != 0;
  LineState s;
  s.line_start = Element(box).first_child;

  for (int16_t p = Element(box).first_child; p != 0; p = Element(p).next_sibling) {
    LayoutElement& pe = Element(p);
    if (pe.kind == kElementCell) {
      // Cells are not flowed. Each is placed at the pen, and the pen then moves to the next
      // sibling cell's grid offset.
      pe.x = static_cast<float>(x0 + s.x);
      pe.y = static_cast<float>(y0 + s.y);
      if (width > 0 && pe.next_sibling != 0 && Element(pe.next_sibling).kind == kElementCell) {
        NextCellOffset(s, pe.next_sibling);
      }
      Descend(p);
      s.previous = p;
      continue;
    }
    if (pe.kind == kElementBody) {
      Descend(p);
      s.previous = p;
      continue;
    }

    ComputeRoom(s, pe, width, indentWidth);

    // u is the width that must fit on the line. It stays the element's own width unless word
    // breaking or kinsoku changes it.
    double u = pe.w;
    if (s.line_width > 0 && IsText(pe)) {
      int16_t wordEnd = p;
      if (wordBreak) {
        double sum = 0;
        int16_t last = 0;
        for (int16_t q = p; q != 0; q = Element(q).next_sibling) {
          const LayoutElement& e = Element(q);
          const unsigned char c = static_cast<unsigned char>(e.text.character[0]);
          // A word is a run of single-byte characters with codes of 33 or more. A space, control
          // code, multibyte character or non-text element ends it.
          if (!IsText(e) || c < 33 || e.text.character[1] != '\0' || CharBytes(e.text.character, MarkupCharset()) != 1) {
            break;
          }
          sum += e.w;
          last = q;
        }
        u = sum;
        wordEnd = last;
        // An empty word, or a word wider than the room, falls back to breaking at the single
        // character.
        if (u == 0 || u > s.line_width - s.indent) {
          u = pe.w;
          wordEnd = p;
        }
      }
      if (kinsoku && wordEnd == p && g != nullptr) {
        // A burasagari character that would overflow counts as a tenth of its width, so it hangs
        // at the line end instead of wrapping.
        if (s.x + u + s.indent > s.line_width + kLineTolerance && InSet(g->burasagari, pe.text.character)) {
          u = pe.w * 0.1;
        }
        const int16_t next = pe.next_sibling;
        if (next != 0 && IsText(Element(next)) &&
            s.x + pe.w + Element(next).w + s.indent > s.line_width + kLineTolerance &&
            InSet(g->oikomi, pe.text.character)) {
          // An oikomi character whose successor would overflow counts with the successor's width,
          // so the break comes before it and both move together.
          u = pe.w + Element(next).w;
        }
      }
    }
    if (IsMark(pe)) {
      if (s.previous < 0 || !IsText(Element(s.previous))) {
        // A mark with no text before it takes half its height as width. An end of block takes the
        // previous text's height and alignment.
        u = pe.h / 2;
      } else if (IsEndOfBlock(pe)) {
        pe.h = Element(s.previous).h;
        pe.alignment = Element(s.previous).alignment;
      }
    }

    const LayoutElement* prev = s.previous >= 0 ? &Element(s.previous) : nullptr;
    const bool lineBreak =
        (s.line_width > 0 && prev != nullptr && s.x + u + s.indent > s.line_width + kLineTolerance) ||
        (s.x > 0 && IsObject(pe) && pe.object.align < kAlignTop) ||
        (s.x > 0 && IsTable(pe) && pe.table.align < kAlignTop) || (s.x > 0 && pe.kind == kElementRule) ||
        (prev != nullptr && IsObject(*prev) && prev->object.align == kAlignCenter) ||
        (prev != nullptr && IsTable(*prev) && prev->table.centre == 1) ||
        (prev != nullptr && prev->kind == kElementRule) || IsMark(pe);
    if (lineBreak) FinishLine(s, box, p, u, width, y0);

    // An end-of-block mark is not positioned.
    if (!IsEndOfBlock(pe)) {
      int16_t blockAlign = -1;
      if (IsBlockAligned(pe)) blockAlign = IsObject(pe) ? pe.object.align : pe.table.align;
      if (pe.kind == kElementRule) blockAlign = pe.rule.align;
      double offset = 0;
      // Centred and right-aligned blocks and rules are offset within the room left after the
      // indent.
      if (s.line_width > 0 && blockAlign == kAlignCenter) offset = (s.line_width - s.indent - pe.w) / 2;
      if (s.line_width > 0 && blockAlign == kAlignRight) offset = s.line_width - s.indent - pe.w;
      pe.x = static_cast<float>(x0 + s.x + offset + s.indent);
      pe.y = static_cast<float>(y0 + s.y);
    }
    // A float takes no pen advance and does not raise the line. Once kMaxFloats are active, a
    // further float is flowed inline.
    if (IsFloat(pe) && static_cast<int>(s.floats.size()) < kMaxFloats) {
      s.floats.push_back(p);
    } else {
      s.line_height = std::max(s.line_height, static_cast<double>(pe.h));
      if (IsText(pe)) s.text_height = std::max(s.text_height, static_cast<double>(pe.h));
      s.x += pe.w;
    }
    Descend(p);
    s.previous = p;
  }
}
