#pragma once
// User-interface calls. Strings come from the module's registered resources (win/Resources.h).

#include <windef.h>

WIN_BEGIN_C

#define MB_OK 0x00000000
#define MB_ICONHAND 0x00000010
#define MB_ICONQUESTION 0x00000020
#define MB_ICONEXCLAMATION 0x00000030
#define MB_ICONASTERISK 0x00000040

BOOL WINAPI MessageBeep(UINT type);
int WINAPI LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax);
int WINAPI LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferMax);

WIN_END_C
