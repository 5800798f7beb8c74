/*
 * Lets plug-ins name the undo and redo commands and read back the names stored on the newest undo
 * step.
 */
#include "sdk/suites/UndoSuite.h"

#include "host/core/Failures.h"
#include "host/core/Registry.h"
#include "host/core/Text.h"
#include "host/core/Undo.h"

namespace {

#define ENTER(op) \
  if (HostErr e_ = host::EnterCall(kAIUndoSuite, op)) return e_

HostErr SetUndoText(const char* undoText, const char* redoText) {
  ENTER("SetUndoText");
  if (undoText == nullptr || redoText == nullptr) return kBadParameterErr;
  host::SetUndoText(undoText, redoText);
  return kNoErr;
}

HostErr GetUndoText(char* undoText, char* redoText, uint32_t max) {
  ENTER("GetUndoText");
  if (undoText == nullptr || redoText == nullptr || max == 0) return kBadParameterErr;
  // With no undo step recorded there is nothing to read, reported as kMissingErr. Both buffers
  // share the one size max, and each text goes through CopyPlatformOut into its own buffer.
  if (host::UndoSteps().empty()) return kMissingErr;
  host::CopyPlatformOut(host::UndoSteps().back().undoText, undoText, max);
  host::CopyPlatformOut(host::UndoSteps().back().redoText, redoText, max);
  return kNoErr;
}

const UndoSuite kTable = {SetUndoText, GetUndoText};
const bool registered = host::RegisterSuite(kAIUndoSuite, &kTable);

}  // namespace
