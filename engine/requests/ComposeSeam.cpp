#include "engine/requests/ComposeSeam.h"

namespace {

// Until the frame merge is linked in, a frame is composed as it stands.
ArtHandle KeepFrame(ArtHandle art, int16_t, int16_t) { return art; }

int32_t NoLayout(ArtHandle, int32_t, int16_t) { return 0; }

constexpr ComposeSeam kDefaults = {KeepFrame, NoLayout};

ComposeSeam gSeam = kDefaults;

}  // namespace

ComposeSeam& ComposeCalls() { return gSeam; }

void ResetComposeSeam() { gSeam = kDefaults; }
