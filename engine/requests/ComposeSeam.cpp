/*
 * Holds the live call table, which starts as the layout side's MergeFrameText and ComposeFrame and
 * is reset to them.
 */
#include "engine/requests/ComposeSeam.h"

#include "engine/layout/ComposeFrame.h"
#include "engine/layout/FrameTextMerge.h"

namespace {

constexpr ComposeSeam kDefaults = {MergeFrameText, ComposeFrame};

ComposeSeam gSeam = kDefaults;

}  // namespace

ComposeSeam& ComposeCalls() { return gSeam; }

void ResetComposeSeam() { gSeam = kDefaults; }
