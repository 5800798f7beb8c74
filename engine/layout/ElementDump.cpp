/*
 * Turns layout elements into text lines for the error log or for golden comparison. Every line
 * goes through Printf, which formats into a fixed 512-byte buffer, so longer output is cut off.
 * Each dump function builds one block between two tagged separators and appends it to the error
 * log in a single call.
 */
#include "engine/layout/ElementDump.h"

#include <cstdarg>
#include <cstdio>

#include "engine/requests/EngineFiles.h"

namespace {

std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  // vsnprintf always terminates the buffer, so an overlong result is truncated rather than
  // overflowing.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

std::string Separator(int32_t tag) { return Printf("=*%d*========\r\n", tag); }

}  // namespace

std::string ElementLabel(const LayoutElement& e) {
  // A cell's label is its column and row.
  if (e.kind == kElementCell) return Printf("%2d:%2d", e.cell.column, e.cell.row);
  if (e.kind != kElementText) return " --- ";
  if (e.text.character[0] == kParagraphBreak) return "\r";
  // Returns the stored character bytes up to their terminating NUL.
  return e.text.character;
}

std::string FormatElementLine(int32_t index, const LayoutElement& e, ElementLineStyle style) {
  const std::string label = ElementLabel(e);
  // In the log form, the label is padded or cut to exactly five characters by "%-5.5s".
  if (style == ElementLineStyle::kLog) {
    return Printf("%3d, %3d, %3d, %3d, %3d, \"%-5.5s\" W = %10f H = %10f X = %10f Y = %10f\r\n", index, e.kind,
                  e.first_child, e.next_sibling, e.alignment, label.c_str(), e.w, e.h, e.x, e.y);
  }
  // Any style other than kLog takes this golden path. Paragraph breaks, end-of-block marks and
  // tabs are escaped so that each element stays on one line.
  std::string shown = label;
  if (e.kind == kElementText && e.text.character[0] == kParagraphBreak) shown = "\\r";
  if (e.kind == kElementText && e.text.character[0] == kEndOfBlock) shown = "\\3";
  if (e.kind == kElementText && e.text.character[0] == '\t') shown = "\\t";
  std::string line = Printf("%3d, %d, %3d, %3d, %2d, \"%s\"", index, e.kind, e.first_child, e.next_sibling,
                            e.alignment, shown.c_str());
  // The group and ruby fields appear only when their counts are nonzero, so plain characters keep
  // short lines.
  if (e.kind == kElementText && e.text.group_count != 0) {
    line += Printf(" group=%d+%d kind=%d", e.text.group_start, e.text.group_count, e.text.group_kind);
  }
  if (e.kind == kElementText && e.text.ruby_count != 0) {
    line += Printf(" ruby=%d+%d@%.2f/%.2f", e.text.ruby_start, e.text.ruby_count, e.text.ruby_offset,
                   e.text.ruby_spacing);
  }
  line += Printf(" W=%.2f H=%.2f X=%.2f Y=%.2f\n", e.w, e.h, e.x, e.y);
  return line;
}

void DumpLayoutElements(int32_t tag) {
  std::string text = Separator(tag);
  for (int32_t i = 0; i < LayoutElements.count; ++i) text += FormatElementLine(i, Element(i), ElementLineStyle::kLog);
  text += Separator(tag);
  AppendErrorLog(text.c_str());
}

void DumpTableCells(int32_t tag, int16_t table, const double* columnWidths, int32_t columnCount,
                    const double* rowHeights, int32_t rowCount) {
  // A table index outside the list writes nothing, not even the separators.
  if (table < 0 || table >= LayoutElements.count) return;
  std::string text = Separator(tag);
  // Children are linked through next_sibling, with index 0 ending the chain, since element 0 is
  // never anyone's child. Children that are not cells are skipped.
  for (int16_t c = Element(table).first_child; c != 0; c = Element(c).next_sibling) {
    const LayoutElement& e = Element(c);
    if (e.kind != kElementCell) continue;
    text += Printf("%3d, %3d, %3d, \"%2d:%2d\" max_w = %10f min_w = %10f W = %10f H = %10f X = %10f Y = %10f\r\n", c,
                   e.first_child, e.next_sibling, e.cell.column, e.cell.row, e.cell.max_width, e.cell.min_width, e.w,
                   e.h, e.x, e.y);
  }
  // Each list is printed only when its pointer is given, using the count passed with it.
  if (columnWidths != nullptr) {
    text += "---\r\n";
    for (int32_t i = 0; i < columnCount; ++i) text += Printf("%3d:%10f\r\n", i, columnWidths[i]);
  }
  if (rowHeights != nullptr) {
    text += "---\r\n";
    for (int32_t i = 0; i < rowCount; ++i) text += Printf("%3d:%10f\r\n", i, rowHeights[i]);
  }
  text += Separator(tag);
  AppendErrorLog(text.c_str());
}
