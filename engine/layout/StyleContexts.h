// The stack of style contexts that follows the nesting of the markup: the top entry is the
// current context. Module state of the frame being composed.
#pragma once

#include <cstdint>

#include "engine/layout/StyleContext.h"

struct StyleContextStack {
  StyleContext* entries;
  int16_t count;
};

extern StyleContextStack StyleContexts;

// Appends a context with five new empty stacks and every counter 0; its index, or -1 when the
// stack cannot grow.
int16_t PushStyleContext();
// Frees the top context's stacks and removes it; the index of the new top, -1 when none is left
// (or there was none).
int16_t PopStyleContext();
// Frees every context and the array.
void FreeStyleContexts();

// Frees the five stacks of one context and clears it.
void FreeContextStacks(StyleContext* context);

// The context at index, null outside the stack.
StyleContext* ContextAt(int16_t index);
