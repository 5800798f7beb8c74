#pragma once
// The Windows and system folders.

#include <windef.h>

WIN_BEGIN_C

// The length written, without the NUL; when the folder does not fit, the size it needs.
UINT WINAPI GetWindowsDirectoryA(LPSTR buffer, UINT size);
UINT WINAPI GetSystemDirectoryA(LPSTR buffer, UINT size);

WIN_END_C
