#pragma once
// Pictures of the plug-ins' windows for the runner: with a pictures folder set (--pictures),
// the scenario command "picture" draws a panel and the dialog step "picture:<name>" the dialog
// that is up, each into <folder>/<name>.svg; without one they draw nothing.
#include <filesystem>
#include <string>

#ifdef FOLIX_HOST_WINSHIM
#include <windows.h>
#endif

namespace host {

void SetPicturesFolder(const std::filesystem::path& folder);  // empty: no pictures
// A plain file name: not empty, no folder in it.
bool IsPictureName(const std::string& name);

#ifdef FOLIX_HOST_WINSHIM
// Paints what waits to be painted, then writes the window's picture as <folder>/<name>.svg.
// "" when written or when no folder is set; else the reason (no plain name, a file that
// cannot be written).
std::string WriteWindowPicture(HWND window, const std::string& name);
#endif

}  // namespace host
