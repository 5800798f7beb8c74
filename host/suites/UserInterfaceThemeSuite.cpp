/*
 * Answers theme colors only for the panel element, with one fixed color per supported state.
 */
#include "sdk/suites/UserInterfaceThemeSuite.h"

#include "host/core/Failures.h"
#include "host/core/Registry.h"

namespace {

// The host's panels: light gray with black text.
HostErr GetUIThemeColor(int32_t element, int32_t state, ThemeColor* color) {
  if (HostErr e = host::EnterCall(kAIUserInterfaceThemeSuite, "GetUIThemeColor")) return e;
  // Any other element, or any state besides background and text, gives kBadParameterErr and leaves
  // *color as it was.
  if (color == nullptr || element != kThemePanelElement) return kBadParameterErr;
  if (state == kThemeBackgroundState) {
    *color = ThemeColor{0.75, 0.75, 0.75};
    return kNoErr;
  }
  if (state == kThemeTextState) {
    *color = ThemeColor{0, 0, 0};
    return kNoErr;
  }
  return kBadParameterErr;
}

const UserInterfaceThemeSuite kTable = {GetUIThemeColor};
const bool registered = host::RegisterSuite(kAIUserInterfaceThemeSuite, &kTable);

}  // namespace
