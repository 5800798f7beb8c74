// FOLIX2's timer: the deferred import and export commands of the record panel, and a fresh
// look at the document view for the record drop.
#pragma once

#include "sdk/Messages.h"

HostErr OnDataMergeTimer(MessageData* message);
