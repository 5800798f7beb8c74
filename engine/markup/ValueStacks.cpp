/*
 * Keeps each int or colour stack in one malloc block: slot 0 holds the count and slots 1..n hold
 * the entries. Each push or pop resizes the block by one slot. Readers scan down from the top for
 * the first entry that differs from the caller's "not set" value.
 */
#include "engine/markup/ValueStacks.h"

#include <cstdlib>
#include <cstring>

namespace {

// Colour stacks keep their count in a 16-bit word.
constexpr int32_t kColorStackMax = 0xFFFF;

// The scan stops at 1 so it never reads the count in slot 0. With entries 5, notSet, notSet it
// returns 5, and with count 0 it returns notSet.
int32_t TopIntOf(const IntStack* stack, int32_t count, int32_t notSet) {
  for (int32_t i = count; i >= 1; --i) {
    if (stack[i] != notSet) return stack[i];
  }
  return notSet;
}

void TopColorOf(const ColorStack* stack, int32_t count, ColourSpec* out, const ColourSpec& notSet) {
  for (int32_t i = count; i >= 1; --i) {
    if (!SameColour(stack[i], notSet)) {
      *out = stack[i];
      return;
    }
  }
  *out = notSet;
}

}  // namespace

IntStack* NewIntStack() {
  auto* stack = static_cast<IntStack*>(std::malloc(sizeof(IntStack)));
  if (stack) stack[0] = 0;
  return stack;
}

ColorStack* NewColorStack() {
  auto* stack = static_cast<ColorStack*>(std::malloc(sizeof(ColorStack)));
  if (stack) std::memset(stack, 0, sizeof(ColorStack));
  return stack;
}

void FreeIntStack(IntStack* stack) { std::free(stack); }
void FreeColorStack(ColorStack* stack) { std::free(stack); }

int32_t IntStackCount(const IntStack* stack) { return stack ? stack[0] : 0; }
int32_t ColorStackCount(const ColorStack* stack) { return stack ? stack[0].value[0] : 0; }

IntStack* PushInt(IntStack* stack, int32_t value, bool* failed) {
  if (failed) *failed = false;
  int32_t count = IntStackCount(stack);
  IntStack* grown = nullptr;
  // The limit keeps count + 2 within int32; a stack of 4 entries grows to 6 slots.
  if (count < INT32_MAX - 1) {
    grown = static_cast<IntStack*>(std::realloc(stack, sizeof(IntStack) * (count + 2)));
  }
  if (!grown) {
    if (failed) *failed = true;
    return stack;
  }
  grown[0] = count + 1;
  grown[count + 1] = value;
  return grown;
}

ColorStack* PushColor(ColorStack* stack, const ColourSpec& value, bool* failed) {
  if (failed) *failed = false;
  int32_t count = ColorStackCount(stack);
  ColorStack* grown = nullptr;
  // The limit keeps count + 1 within the 16-bit count.
  if (count < kColorStackMax) {
    grown = static_cast<ColorStack*>(std::realloc(stack, sizeof(ColorStack) * (count + 2)));
  }
  if (!grown) {
    if (failed) *failed = true;
    return stack;
  }
  // A null stack arrives as a fresh block with undefined bytes, so its header is zeroed before the
  // count is set.
  if (!stack) std::memset(grown, 0, sizeof(ColorStack));
  grown[0].value[0] = static_cast<uint16_t>(count + 1);
  grown[count + 1] = value;
  return grown;
}

IntStack* PopInt(IntStack* stack) {
  int32_t count = IntStackCount(stack);
  if (count <= 0) return stack;
  // With count 3, the block is cut to 3 slots: the header and the 2 remaining entries.
  stack[0] = count - 1;
  // Shrinking never fails in practice; if it does the larger block still holds the stack.
  auto* shrunk = static_cast<IntStack*>(std::realloc(stack, sizeof(IntStack) * count));
  return shrunk ? shrunk : stack;
}

ColorStack* PopColor(ColorStack* stack) {
  int32_t count = ColorStackCount(stack);
  if (count <= 0) return stack;
  stack[0].value[0] = static_cast<uint16_t>(count - 1);
  auto* shrunk = static_cast<ColorStack*>(std::realloc(stack, sizeof(ColorStack) * count));
  return shrunk ? shrunk : stack;
}

int32_t TopInt(const IntStack* stack, int32_t notSet) {
  return TopIntOf(stack, IntStackCount(stack), notSet);
}

void TopColor(const ColorStack* stack, ColourSpec* out, const ColourSpec& notSet) {
  TopColorOf(stack, ColorStackCount(stack), out, notSet);
}

int32_t IntBelowTop(const IntStack* stack, int32_t notSet) {
  int32_t count = IntStackCount(stack);
  // Count 3 scans entries 2 and 1.
  if (count < 2) return notSet;
  return TopIntOf(stack, count - 1, notSet);
}

void ColorBelowTop(const ColorStack* stack, ColourSpec* out, const ColourSpec& notSet) {
  int32_t count = ColorStackCount(stack);
  if (count < 2) {
    *out = notSet;
    return;
  }
  TopColorOf(stack, count - 1, out, notSet);
}
