/*
 * Keeps the style-context stack as one array that grows and shrinks by one entry per push and pop.
 * Each entry owns five value stacks, created on push and freed on pop or in FreeStyleContexts.
 * Callers reach entries by index through ContextAt. A pointer taken from it can go stale after any
 * push or pop, because entries is replaced by the reallocated block.
 */
#include "engine/layout/StyleContexts.h"

#include <cstring>

#include "engine/requests/EngineMemory.h"

StyleContextStack StyleContexts = {nullptr, 0};

void FreeContextStacks(StyleContext* context) {
  if (context == nullptr) return;
  FreeIntStack(context->align_stack);
  FreeColorStack(context->color_stack);
  FreeIntStack(context->flags_stack);
  FreeIntStack(context->face_stack);
  FreeIntStack(context->size_stack);
  *context = StyleContext{};
}

int16_t PushStyleContext() {
  // The count stays below INT16_MAX so the returned index and the count after count++ both fit
  // int16_t; a negative count is refused too.
  if (StyleContexts.count < 0 || StyleContexts.count >= INT16_MAX) return -1;
  void* grown = ReallocMemory(StyleContexts.entries, sizeof(StyleContext) * (StyleContexts.count + 1));
  if (grown == nullptr) return -1;
  StyleContexts.entries = static_cast<StyleContext*>(grown);
  StyleContext& c = StyleContexts.entries[StyleContexts.count];
  // Value-initialised first, so every counter starts at 0 and the stack pointers are null until
  // the five new stacks are attached.
  c = StyleContext{};
  c.align_stack = NewIntStack();
  c.color_stack = NewColorStack();
  c.flags_stack = NewIntStack();
  c.face_stack = NewIntStack();
  c.size_stack = NewIntStack();
  return StyleContexts.count++;
}

int16_t PopStyleContext() {
  if (StyleContexts.count <= 0) return -1;
  FreeContextStacks(&StyleContexts.entries[StyleContexts.count - 1]);
  --StyleContexts.count;
  // Popping the last context frees the array instead of reallocating it to zero bytes.
  if (StyleContexts.count == 0) {
    FreeMemory(StyleContexts.entries);
    StyleContexts.entries = nullptr;
    return -1;
  }
  void* shrunk = ReallocMemory(StyleContexts.entries, sizeof(StyleContext) * StyleContexts.count);
  // If shrinking fails the larger block is kept; count alone marks the live entries.
  if (shrunk != nullptr) StyleContexts.entries = static_cast<StyleContext*>(shrunk);
  return static_cast<int16_t>(StyleContexts.count - 1);
}

void FreeStyleContexts() {
  for (int16_t i = 0; i < StyleContexts.count; ++i) FreeContextStacks(&StyleContexts.entries[i]);
  FreeMemory(StyleContexts.entries);
  StyleContexts = {nullptr, 0};
}

StyleContext* ContextAt(int16_t index) {
  return index >= 0 && index < StyleContexts.count ? &StyleContexts.entries[index] : nullptr;
}
