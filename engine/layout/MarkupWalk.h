// The walk over a frame's characters: the HTML-like range read into the element tree (tags,
// entities, "^" references, combined groups, ruby, lists and tables).
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/layout/LayoutElements.h"

struct MarkupWalkResult {
  int32_t html_start;  // character index of the "<" of the outermost HTML tag, -1 when none
  int32_t html_end;    // index of the ">" of its end tag (the last character when it has none)
  bool markup_only;    // nothing but blanks and control characters outside the range
};

// Appends the elements of chars[0, count) to the (empty) element list; width and height are the
// body's room. Sets compose_rotation to rotation plus BODY's ROTATE. Leaves the style contexts
// freed.
MarkupWalkResult WalkMarkup(const LayoutCharEntry* chars, int32_t count, int16_t rotation, double width,
                            double height);

// A tag text keeps at most this many bytes.
inline constexpr size_t kWalkTagTextMax = 8191;
// Nested tables and lists together.
inline constexpr int16_t kMaxBlockDepth = 10;
