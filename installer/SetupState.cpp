// The state block.

#include "installer/SetupState.h"

#include "installer/wizard/ListRows.h"

namespace cairnset {

SetupState* g_setup = nullptr;

SetupState* CreateSetupState(HINSTANCE instance) {
  // Frees any earlier block first, so repeated calls leave only one block.
  FreeSetupState();
  // GPTR gives fixed, zero-filled memory, so every field not set below starts at 0 or null.
  auto* state = static_cast<SetupState*>(GlobalAlloc(GPTR, sizeof(SetupState)));
  if (state == nullptr) return nullptr;
  state->instance = instance;
  state->page = -1;
  state->charWidth = 8;
  state->lineHeight = 16;
  state->commandCounter = -1;
  state->mcommentPos = state->scommentPos = state->ocommentPos = -1;
  state->installPos = state->deletePos = -1;
  state->focusedRow = state->checkedHostRow = state->descriptorField = -1;
  state->highestHostRow = state->highestOptionRow = -1;
  state->lastDriveButton = -1;
  state->spaceDrive = -1;
  // The row table is a separate moveable, zero-filled block of kRowsPerBlock rows, owned by the
  // state and freed with it.
  state->rows = GlobalAlloc(GHND, kRowsPerBlock * sizeof(ListRow));
  g_setup = state;
  return state;
}

void FreeSetupState() {
  if (g_setup == nullptr) return;
  if (g_setup->script != nullptr) GlobalFree(g_setup->script);
  if (g_setup->catalog != nullptr) GlobalFree(g_setup->catalog);
  if (g_setup->rows != nullptr) GlobalFree(g_setup->rows);
  GlobalFree(g_setup);
  // Nulling the pointer makes a second call return at once.
  g_setup = nullptr;
}

}  // namespace cairnset
