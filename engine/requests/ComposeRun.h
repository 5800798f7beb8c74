// One compose request carried out from start to end: the run's inputs, the layers made
// editable, the frames collected and composed pass by pass, and everything put back.
#pragma once

#include "sdk/Errors.h"

inline constexpr int kMaxComposeLayers = 32;
// Passes of one run: each pass composes the frames inside the objects the pass before placed,
// so an object whose frames place it again would otherwise repeat passes without end.
inline constexpr int kMaxComposePasses = 64;

// Reads the request fields of the engine block. 0, or kDamagedRecordFileErr when a stored item
// could not be had because its record file is damaged (the item is drawn as missing).
HostErr RunCompose();
// Forgets the data folder made for the last compose command (at start-up and shutdown).
void ForgetRunFolders();
