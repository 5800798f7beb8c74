// One entry of the layout side's style-context stack: the style values in force inside one box
// (the body, a table, a cell, a list cell) and the counters of the table it opens. A new context
// starts with empty stacks, so styles never carry from an outer box into a cell.
#pragma once

#include <cstdint>

#include "engine/markup/ValueStacks.h"

struct StyleContext {
  IntStack* align_stack;    // read with -1 (inherit) as not set
  ColorStack* color_stack;  // read with the all-zero colour (none) as not set
  IntStack* flags_stack;    // style flags, 0 not set
  IntStack* face_stack;     // 1 + host font index, 0 not set
  IntStack* size_stack;     // size codes, 0 not set
  int16_t container;        // element that receives the children appended in this context
  int16_t column;           // cells opened in the current row
  int16_t row;              // rows (TR) opened in this table context
  int16_t row_align;        // ALIGN of the last TR
  int16_t row_valign;       // VALIGN of the last TR
  int16_t indent_level;     // indent steps given to every element appended here
  int16_t pre_depth;        // open PRE tags: white space is kept while above 0
};
