#pragma once
// "AI User Interface Theme Suite": the colours of the host's panels.
#include <cstdint>

#include "sdk/SuiteNames.h"
#include "sdk/Types.h"

inline constexpr int32_t kUserInterfaceThemeSuiteVersions[] = {1, 2};

struct ThemeColor {
  Real red, green, blue;  // 0 to 1
};

// Element and state pairs of GetUIThemeColor.
inline constexpr int32_t kThemePanelElement = 1;
inline constexpr int32_t kThemeBackgroundState = 0;  // (1, 0): panel background
inline constexpr int32_t kThemeTextState = 1;        // (1, 1): panel text

struct UserInterfaceThemeSuite {
  // 'PARM' for a pair the host does not know.
  HostErr (*GetUIThemeColor)(int32_t element, int32_t state, ThemeColor* color);
};
