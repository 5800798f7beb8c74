#pragma once
// The keyboard filter of every message loop of the program, and the pump that the host
// search runs while it walks.

#include <windows.h>

namespace cairnset {

// Handles Tab, Enter, Escape and the accelerators of the main window; every other message
// is translated and dispatched.
void FilterMessage(MSG* message);
// Removes and dispatches every pending message (through FilterMessage). A quit message is
// put back for the main loop.
void PumpMessages();

}  // namespace cairnset
