// The program's entry.

#include <commctrl.h>
#include <windows.h>

#include "installer/wizard/MainWindow.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int) {
  InitCommonControls();
  // The window classes are registered only when no earlier instance is passed.
  if (previous == nullptr) cairnset::RegisterWindowClasses(instance);
  cairnset::InitSetup(instance);
  // The message loop's result becomes the exit code.
  return cairnset::RunMessageLoop();
}
