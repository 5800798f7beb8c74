#include "sdk/suites/UndoSuite.h"

#include <algorithm>
#include <cstring>

#include "host/core/Failures.h"
#include "host/core/Registry.h"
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

void CopyCut(const std::string& text, char* buffer, uint32_t max) {
  std::size_t n = std::min<std::size_t>(text.size(), max - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

HostErr GetUndoText(char* undoText, char* redoText, uint32_t max) {
  ENTER("GetUndoText");
  if (undoText == nullptr || redoText == nullptr || max == 0) return kBadParameterErr;
  if (host::UndoSteps().empty()) return kMissingErr;
  CopyCut(host::UndoSteps().back().undoText, undoText, max);
  CopyCut(host::UndoSteps().back().redoText, redoText, max);
  return kNoErr;
}

const UndoSuite kTable = {SetUndoText, GetUndoText};
const bool registered = host::RegisterSuite(kAIUndoSuite, &kTable);

}  // namespace
