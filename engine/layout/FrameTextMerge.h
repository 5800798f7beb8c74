// Preparation of one scripted text frame for composition: its styled text is read, run through
// the replacement rules and the inline markup, and written into a new frame of the same kind
// that takes the source frame's place, string tags and thread.
#pragma once

#include <cstdint>

#include "sdk/suites/DocTypes.h"

// The merged frame; the source frame itself when its text needs no inline work or no new frame
// can be made; null when nothing printable remains (the source is then removed unless it
// carries a script tag). firstRule and ruleCount name the slot's slice of ReplaceRuleStore.
ArtHandle MergeFrameText(ArtHandle art, int16_t firstRule, int16_t ruleCount);
