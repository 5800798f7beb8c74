#pragma once
// Modules by name, their procedures, and the program's own file name.

#include <windef.h>

WIN_BEGIN_C

typedef void (*FARPROC)(void);

// NULL gives the program; the system libraries ("KERNEL32.DLL", "kernel32", ...) give a
// handle whose procedures GetProcAddress finds by name.
HMODULE WINAPI GetModuleHandleA(LPCSTR name);
FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR name);
DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);

WIN_END_C
