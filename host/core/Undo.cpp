#include "host/core/Undo.h"

#include "host/core/Reset.h"

namespace host {
namespace {

struct State {
  std::vector<UndoStep> steps;
  bool open = false;
};

State& S() {
  static State s;
  return s;
}

const bool registered = OnReset([] { S() = State{}; });

}  // namespace

bool BeginUndoStep(const std::string& event) {
  if (S().open) return false;
  S().open = true;
  S().steps.push_back({event, "", ""});
  return true;
}

void EndUndoStep() { S().open = false; }

void SetUndoText(std::string undoText, std::string redoText) {
  // Outside a played event the changes of the current message are a step of their own.
  if (!S().open) S().steps.push_back({});
  S().steps.back().undoText = std::move(undoText);
  S().steps.back().redoText = std::move(redoText);
}

const std::vector<UndoStep>& UndoSteps() { return S().steps; }

}  // namespace host
