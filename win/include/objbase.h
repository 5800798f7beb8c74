#pragma once
// COM initialisation; counted by the layer.

#include <windows.h>

WIN_BEGIN_C

HRESULT WINAPI CoInitialize(LPVOID reserved);
void WINAPI CoUninitialize(void);
LPVOID WINAPI CoTaskMemAlloc(SIZE_T bytes);
void WINAPI CoTaskMemFree(LPVOID block);

WIN_END_C
