#include "engine/layout/StyleContexts.h"

#include <cstring>

#include "engine/requests/EngineMemory.h"

StyleContextStack StyleContexts = {nullptr, 0};

namespace {

void FreeStacks(StyleContext& c) {
  FreeIntStack(c.align_stack);
  FreeColorStack(c.color_stack);
  FreeIntStack(c.flags_stack);
  FreeIntStack(c.face_stack);
  FreeIntStack(c.size_stack);
  c = StyleContext{};
}

}  // namespace

int16_t PushStyleContext() {
  if (StyleContexts.count < 0 || StyleContexts.count >= INT16_MAX) return -1;
  void* grown = ReallocMemory(StyleContexts.entries, sizeof(StyleContext) * (StyleContexts.count + 1));
  if (grown == nullptr) return -1;
  StyleContexts.entries = static_cast<StyleContext*>(grown);
  StyleContext& c = StyleContexts.entries[StyleContexts.count];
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
  FreeStacks(StyleContexts.entries[StyleContexts.count - 1]);
  --StyleContexts.count;
  if (StyleContexts.count == 0) {
    FreeMemory(StyleContexts.entries);
    StyleContexts.entries = nullptr;
    return -1;
  }
  void* shrunk = ReallocMemory(StyleContexts.entries, sizeof(StyleContext) * StyleContexts.count);
  if (shrunk != nullptr) StyleContexts.entries = static_cast<StyleContext*>(shrunk);
  return static_cast<int16_t>(StyleContexts.count - 1);
}

void FreeStyleContexts() {
  for (int16_t i = 0; i < StyleContexts.count; ++i) FreeStacks(StyleContexts.entries[i]);
  FreeMemory(StyleContexts.entries);
  StyleContexts = {nullptr, 0};
}

StyleContext* ContextAt(int16_t index) {
  return index >= 0 && index < StyleContexts.count ? &StyleContexts.entries[index] : nullptr;
}
