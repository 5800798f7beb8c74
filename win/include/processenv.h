#pragma once
// The process's command line and working folder (the installer's start-up).

#include <windef.h>

WIN_BEGIN_C

LPSTR WINAPI GetCommandLineA(void);
BOOL WINAPI SetCurrentDirectoryA(LPCSTR path);
// The length written, without the NUL; when the folder does not fit, the size it needs.
DWORD WINAPI GetCurrentDirectoryA(DWORD size, LPSTR buffer);

WIN_END_C
