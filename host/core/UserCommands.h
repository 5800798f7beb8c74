#pragma once
// What the runner's commands share: reading numbers and finding a panel's list.
#include <string>

#include "sdk/suites/DocTypes.h"

#ifdef FOLIX_HOST_WINSHIM
#include <windows.h>
#endif

namespace host {

// The numbers of the scenario commands: an int, or a real number (a point, a size, a zoom)
// that is finite and within the range of an int, so that what the host and the plug-ins work
// out from it in pixels can be counted. False for anything else, the whole word being the number.
bool ParseInt(const std::string& s, int* value);
bool ParseReal(const std::string& s, double* value);
// Whether v is such a real number: finite and within the range of an int.
bool WithinInt(double v);
// Whether a document view's width and height in pixels at its zoom are such numbers, as the
// plug-ins count them when they find the artwork under the cursor.
bool ViewWithinInt(const RealRect& bounds, double zoom);

#ifdef FOLIX_HOST_WINSHIM
// The first list view in the panel's window; null with the reason in *error.
HWND PanelList(const std::string& panel, std::string* error);
#endif

}  // namespace host
