#pragma once
// The program's start-up, its window classes and the main window with its command table.

#include <windows.h>

namespace cairnset {

constexpr int kCommandTimer = 1;
constexpr UINT kCommandPeriod = 50;  // ms: one script command per tick

// The main class (string resource 1) with SetupWindowProc, and "OPLSTBOX".
bool RegisterWindowClasses(HINSTANCE instance);
// The start-up sequence: state, program folder, settings, window, fonts, resources, the
// first page; shows the window unless the user declined the found hosts.
void InitSetup(HINSTANCE instance);
LRESULT CALLBACK SetupWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The message box template, the cover picture and the catalogue rows; released at the end.
void LoadSetupResources();
void FreeSetupResources();
// The message loop of the program: until the quit message (or nothing more can come).
int RunMessageLoop();

}  // namespace cairnset
