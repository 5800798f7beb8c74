// FOLIX2Script's timer: the edit box follows the one selected text frame, and what was typed
// into the box reaches the frame it was typed for.
#pragma once

#include <cstdint>

#include "sdk/Messages.h"
#include "sdk/suites/DocTypes.h"

// Every tick: text typed (or built) since the box last changed for its frame is stored into
// that frame, if it still exists; then the selection is read again and a new frame or script is
// shown. Without a document nothing is done and the box keeps its text.
HostErr SelectionScriptSync(MessageData* message);

// The selection record from the visible, editable layers: the frame when exactly one unlocked
// text frame is selected, else none.
void ScanSelectedTextFrame();
void FindSelectedFrameInArt(ArtHandle art, int32_t& count);

// Writes the record's script into the recorded frame, when it is still on a visible, editable
// layer and unlocked.
void StoreEditedScript();
void StoreScriptOnArt(ArtHandle art);
