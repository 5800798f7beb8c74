// Laid-out characters written as host point text: characters side by side on one line with one
// line height share a point text (a run), each with its own local features; underline and
// strike-through become path lines; a centred or right-aligned run that ends at a line change is
// made again anchored and justified that way.
#pragma once

#include <cstdint>

#include "sdk/Types.h"

// Empties the engine's TextRunState and forgets the fonts found for the style classes; the
// driver calls it before each frame's output.
void BeginTextOutput();

// Adds the text element to the current run, or starts a new one inside group, on top.
void DrawTextElement(ArtHandle group, int16_t element);
