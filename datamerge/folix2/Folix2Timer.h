// FOLIX2's timer: the deferred import and export commands of the record panel, and a fresh
// look at the document view for the record drop.
#pragma once

#include "sdk/Messages.h"
#include "sdk/suites/DocTypes.h"

// Refreshes the view geometry and the drop targets, then runs a pending import or export.
HostErr OnDataMergeTimer(MessageData* message);
// Appends the unlocked scripted text frames directly inside a layer's group to the targets.
void CollectDropTargets(ArtHandle layerGroup);
