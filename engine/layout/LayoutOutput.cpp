/*
 * Holds the single mutable table of output calls that the layout goes through, and a constant
 * table of defaults that it starts from. Each default either calls an output routine directly or,
 * for the background, rule, border and cell entries, first checks that the element indices name
 * elements of the expected kind. LayoutOutputCalls hands the table out by reference so callers can
 * overwrite entries, and ResetLayoutOutput copies the defaults back.
 */
#include "engine/layout/LayoutOutput.h"

#include "engine/layout/LayoutElements.h"
#include "engine/output/AlignedPointText.h"
#include "engine/output/Boxes.h"
#include "engine/output/CombinedRubyOutput.h"
#include "engine/output/DocumentPoint.h"
#include "engine/output/InlineMeasure.h"
#include "engine/output/InlinePlace.h"
#include "engine/output/TextRunOutput.h"

namespace {

// False for a negative index, for one at or past the element count, or for an element of another
// kind, so Element is only reached with an index in range.
bool IsKind(int16_t element, int16_t kind) {
  return element >= 0 && element < LayoutElements.count && Element(element).kind == kind;
}

void Background(ArtHandle group, int16_t element, ArtHandle frame, bool frameKept) {
  if (IsKind(element, kElementBody)) DrawBackgroundBox(group, Element(element), frame, frameKept);
}
void Rule(ArtHandle group, int16_t element) {
  if (IsKind(element, kElementRule)) DrawHorizontalRule(group, Element(element));
}
void Border(ArtHandle group, int16_t table) {
  if (IsKind(table, kElementTable)) DrawTableBorder(group, Element(table));
}
void Cell(ArtHandle group, int16_t table, int16_t cell) {
  if (IsKind(table, kElementTable) && IsKind(cell, kElementCell)) DrawTableCell(group, Element(table), Element(cell));
}

// Aggregate initialisation, so the order here must match the field order of LayoutOutputSeam entry
// for entry.
constexpr LayoutOutputSeam kDefaults = {MeasureInlineGraphic, DrawTextElement, ToDocumentPoint, RebuildPointTextAligned,
                                        DrawCombinedChars,    DrawRubyText,    Background,      Rule,
                                        Border,               Cell,            PlaceInlineObject};

// Starts as a copy of the defaults; every call the layout makes reads this copy.
LayoutOutputSeam gCalls = kDefaults;

}  // namespace

LayoutOutputSeam& LayoutOutputCalls() { return gCalls; }

void ResetLayoutOutput() { gCalls = kDefaults; }
