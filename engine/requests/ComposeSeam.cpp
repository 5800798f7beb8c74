#include "engine/requests/ComposeSeam.h"

#include "engine/layout/FrameTextMerge.h"

namespace {

// The layout of a merged frame comes with the composition driver.
int32_t NoLayout(ArtHandle, int32_t, int16_t) { return 0; }

constexpr ComposeSeam kDefaults = {MergeFrameText, NoLayout};

ComposeSeam gSeam = kDefaults;

}  // namespace

ComposeSeam& ComposeCalls() { return gSeam; }

void ResetComposeSeam() { gSeam = kDefaults; }
