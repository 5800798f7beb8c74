/*
 * Process snapshots: take one with CreateToolhelp32Snapshot and TH32CS_SNAPPROCESS, then
 * Process32First and Process32Next each fill one entry until they return FALSE.
 */
#pragma once
// Snapshots of the running processes.

#include <windef.h>

#define TH32CS_SNAPPROCESS 0x00000002

typedef struct tagPROCESSENTRY32 {
  // Set to sizeof(PROCESSENTRY32) before calling Process32First.
  DWORD dwSize;
  DWORD cntUsage;
  DWORD th32ProcessID;
  ULONG_PTR th32DefaultHeapID;
  DWORD th32ModuleID;
  DWORD cntThreads;
  DWORD th32ParentProcessID;
  LONG pcPriClassBase;
  DWORD dwFlags;
  CHAR szExeFile[MAX_PATH];
} PROCESSENTRY32;

WIN_BEGIN_C
HANDLE WINAPI CreateToolhelp32Snapshot(DWORD flags, DWORD processId);
BOOL WINAPI Process32First(HANDLE snapshot, PROCESSENTRY32* entry);
BOOL WINAPI Process32Next(HANDLE snapshot, PROCESSENTRY32* entry);
WIN_END_C
