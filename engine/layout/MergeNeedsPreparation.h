// Whether a frame's character list needs the inline side at all.
#pragma once

#include "engine/markup/InlineChars.h"

// One left-to-right pass over count entries (never past the last): a "^" reference to a CSV
// input with an argument list, "^$" or "^#", "<IMG " after an "<HTML", or, for a frame that
// carries a script tag, at least one tag and no nesting error.
bool TextNeedsPreparation(const CharEntry* list, int count, bool hasScriptTag);
