#pragma once
// Debug output: text a program hands to the debugger that watches it.

#include <windef.h>

WIN_BEGIN_C

// Without a debugger the text goes nowhere; the layer keeps it for WinScript::TakeDebugOutput.
void WINAPI OutputDebugStringA(LPCSTR text);

WIN_END_C
