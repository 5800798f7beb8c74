#pragma once
// "SP Access Suite": the loaded library behind a plug-in.
#include "sdk/SuiteNames.h"
#include "sdk/Types.h"

inline constexpr int32_t kAccessSuiteVersion = 3;

struct AccessSuite {
  // The module's instance handle (its HINSTANCE: the library's load base), which keys its
  // dialogs and strings.
  HostErr (*GetInstance)(AccessRef access, void** instance);
};
