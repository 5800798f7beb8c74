// The growable value stacks of the markup readers. A stack is one block with its entry count in
// front; every push and pop may move the block, so the holder keeps the block it gets back.
// The value in force is the topmost entry that differs from a "not set" default.
#pragma once

#include <cstdint>

#include "engine/markup/ColourSpec.h"

// Element 0 is the count n, elements 1..n the entries (n the top).
using IntStack = int32_t;
// Slot 0 is the header (count in value[0], the rest 0), slots 1..n the entries.
using ColorStack = ColourSpec;

IntStack* NewIntStack();
ColorStack* NewColorStack();
void FreeIntStack(IntStack* stack);
void FreeColorStack(ColorStack* stack);

// A push that cannot grow the block returns the stack unchanged and sets *failed when given.
// A null stack is taken as a new empty one.
IntStack* PushInt(IntStack* stack, int32_t value, bool* failed = nullptr);
ColorStack* PushColor(ColorStack* stack, const ColourSpec& value, bool* failed = nullptr);
// Popping an empty (or null) stack changes nothing.
IntStack* PopInt(IntStack* stack);
ColorStack* PopColor(ColorStack* stack);

int32_t IntStackCount(const IntStack* stack);
int32_t ColorStackCount(const ColorStack* stack);

// Readers take a missing stack as empty.
int32_t TopInt(const IntStack* stack, int32_t notSet);
void TopColor(const ColorStack* stack, ColourSpec* out, const ColourSpec& notSet);
// The same readers with the top entry left out (the style under ASCIIFONT).
int32_t IntBelowTop(const IntStack* stack, int32_t notSet);
void ColorBelowTop(const ColorStack* stack, ColourSpec* out, const ColourSpec& notSet);
