#pragma once
// "AI Undo Suite": the texts of the undo step being made. Playing a plug-in's action event
// makes one undo step (events played inside it join it).
#include <cstdint>

#include "sdk/SuiteNames.h"
#include "sdk/Types.h"

inline constexpr int32_t kUndoSuiteVersions[] = {6, 9};

struct UndoSuite {
  // Platform text. Inside a played event the texts name its step (the last call counts);
  // outside one they make a step of their own.
  HostErr (*SetUndoText)(const char* undoText, const char* redoText);
  // Texts of the latest step; keeps at most max - 1 bytes and a NUL of each. 'MISS' when
  // nothing was done yet.
  HostErr (*GetUndoText)(char* undoText, char* redoText, uint32_t max);
};
