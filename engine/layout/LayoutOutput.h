// The only way from the layout and the composition driver to the art output: one table of calls,
// whose defaults are the output's operations; tests install recorders in their place.
#pragma once

#include <cstdint>

#include "sdk/Types.h"

struct LayoutOutputSeam {
  // Makes or measures an inline object's art and sets the element's art, W and H; a limit of 0
  // or less is no limit.
  void (*MeasureInlineGraphic)(int16_t element, double maxWidth, double maxHeight);
  // Adds one text element to the current point-text run (or starts one) inside group.
  void (*DrawTextElement)(ArtHandle group, int16_t element);
  // A layout point to document co-ordinates, in place.
  void (*ToDocumentPoint)(RealPoint* point);
  // The run's point text made again about anchor with the alignment; null when it cannot be made.
  ArtHandle (*RebuildPointTextAligned)(ArtHandle pointText, int16_t alignment, RealPoint anchor);
  // A combined group over the base character's box; origin is the base glyph origin (document).
  void (*DrawCombinedChars)(ArtHandle pointText, int16_t first, int16_t count, int16_t kind, double boxWidth,
                            double boxHeight, RealPoint* origin);
  // A ruby reading over its base.
  void (*DrawRubyText)(ArtHandle pointText, int16_t first, int16_t count, double spacing, double offset,
                       double baseWidth, double baseHeight, RealPoint* origin);
  // frame: the text frame being composed, or null; frameKept: whether it stays after the
  // composition (it goes when it held nothing but markup).
  void (*DrawBackgroundBox)(ArtHandle group, int16_t element, ArtHandle frame, bool frameKept);
  void (*DrawHorizontalRule)(ArtHandle group, int16_t element);
  void (*DrawTableBorder)(ArtHandle group, int16_t table);
  void (*DrawTableCell)(ArtHandle group, int16_t table, int16_t cell);
  // Moves or makes the object's art in the result group.
  void (*PlaceInlineObject)(ArtHandle group, int16_t element);
};

// The table the layout calls through; ResetLayoutOutput() puts the defaults back.
LayoutOutputSeam& LayoutOutputCalls();
void ResetLayoutOutput();
