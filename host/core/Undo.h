#pragma once
// Undo steps. Playing a plug-in's action event opens a step, which events played inside it
// join; the texts set while it is open name it.
#include <string>
#include <vector>

namespace host {

struct UndoStep {
  std::string event;     // the event that made the step; empty for texts set outside any play
  std::string undoText;  // platform text
  std::string redoText;
};

// Opens a step for event unless one is open already; true when this call opened it (and so
// must close it).
bool BeginUndoStep(const std::string& event);
void EndUndoStep();
void SetUndoText(std::string undoText, std::string redoText);
const std::vector<UndoStep>& UndoSteps();

}  // namespace host
