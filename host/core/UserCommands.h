#pragma once
// What the runner's commands share: reading numbers and finding a panel's list.
#include <string>

#ifdef FOLIX_HOST_WINSHIM
#include <windows.h>
#endif

namespace host {

bool ParseInt(const std::string& s, int* value);
bool ParseReal(const std::string& s, double* value);

#ifdef FOLIX_HOST_WINSHIM
// The first list view in the panel's window; null with the reason in *error.
HWND PanelList(const std::string& panel, std::string* error);
#endif

}  // namespace host
