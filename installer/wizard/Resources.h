#pragma once
// The program's resources: the main window class name, the message box and search box
// templates, the check-mark bitmaps and their mask, the window icon and the disk icons.

#include <windows.h>

namespace cairnset {

constexpr int kClassNameString = 1;
constexpr int kWindowIcon = 1;
constexpr int kCheckBitmap = 1002;
constexpr int kCheckMaskBitmap = 1012;
constexpr int kDiskIcon = 2001;
constexpr int kCurrentDiskIcon = 2002;

// The module the resources are registered under.
HINSTANCE ProgramResources();

}  // namespace cairnset
