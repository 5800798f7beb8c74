/*
 * Declares the kernel's error, file and memory calls. There are two ways to reach a file. The old
 * HFILE calls open it with an OF_ access mode ORed with one OF_SHARE mode. The other way is a
 * HANDLE from CreateFileA. Memory comes from GlobalAlloc blocks or from the process heap.
 */
#pragma once
// Files, memory and errors: the kernel calls the plug-ins use. Files live in the sandbox
// (see win/testing/WinScript.h); paths are bytes in the system code page.

#include <windef.h>
#include <winerror.h>

WIN_BEGIN_C

// Errors
DWORD WINAPI GetLastError(void);
void WINAPI SetLastError(DWORD code);

// Old-style file calls
#define HFILE_ERROR ((HFILE)-1)
#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define OF_SHARE_COMPAT 0x0000
#define OF_SHARE_EXCLUSIVE 0x0010
#define OF_SHARE_DENY_WRITE 0x0020
#define OF_SHARE_DENY_READ 0x0030
#define OF_SHARE_DENY_NONE 0x0040

HFILE WINAPI _lopen(LPCSTR path, int mode);
HFILE WINAPI _lcreat(LPCSTR path, int attributes);
UINT WINAPI _lread(HFILE file, LPVOID buffer, UINT count);
UINT WINAPI _lwrite(HFILE file, LPCSTR buffer, UINT count);
LONG WINAPI _llseek(HFILE file, LONG offset, int origin);
HFILE WINAPI _lclose(HFILE file);

// Handle-based file calls
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)
// These are failure results. For GetFileSize and SetFilePointer the same value can also be a true
// low half, which GetLastError tells apart.
#define INVALID_FILE_SIZE ((DWORD)0xFFFFFFFF)
#define INVALID_SET_FILE_POINTER ((DWORD)-1)
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define FILE_SHARE_DELETE 0x00000004

// CREATE_NEW fails on an existing file, and CREATE_ALWAYS truncates it or creates it.
// OPEN_EXISTING fails on a missing file, and OPEN_ALWAYS opens it or creates it. TRUNCATE_EXISTING
// empties an existing file.
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5

#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_SYSTEM 0x00000004
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100
#define FILE_ATTRIBUTE_REPARSE_POINT 0x00000400

// Origins for SetFilePointer; _llseek takes the same values 0, 1 and 2.
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2

typedef struct _SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

// Left without a body, so only a pointer to it can be passed.
typedef struct _OVERLAPPED OVERLAPPED, *LPOVERLAPPED;

HANDLE WINAPI CreateFileA(LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                          DWORD disposition, DWORD flagsAndAttributes, HANDLE templateFile);
BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD read, LPOVERLAPPED overlapped);
BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD written, LPOVERLAPPED overlapped);
DWORD WINAPI GetFileSize(HANDLE file, LPDWORD sizeHigh);
// When distanceHigh is given, it carries the upper 32 bits of the distance in and the upper 32
// bits of the new position out.
DWORD WINAPI SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method);
BOOL WINAPI CloseHandle(HANDLE object);
// Also takes a handle of _lopen/_lcreat, cast to HANDLE.
BOOL WINAPI FlushFileBuffers(HANDLE file);

BOOL WINAPI CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES security);
BOOL WINAPI DeleteFileA(LPCSTR path);
BOOL WINAPI MoveFileA(LPCSTR from, LPCSTR to);
#define MOVEFILE_REPLACE_EXISTING 0x00000001
#define MOVEFILE_COPY_ALLOWED 0x00000002
#define MOVEFILE_WRITE_THROUGH 0x00000008
// Copying across volumes is not done: the sandbox is one volume.
BOOL WINAPI MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags);
// With failIfExists TRUE the call fails on an existing target; with FALSE it replaces the target.
BOOL WINAPI CopyFileA(LPCSTR from, LPCSTR to, BOOL failIfExists);
// Returns INVALID_FILE_ATTRIBUTES when the path is missing.
DWORD WINAPI GetFileAttributesA(LPCSTR path);

// Global and heap memory. Fixed blocks: the handle is the address.
#define GMEM_FIXED 0x0000
// A moveable block's address comes from GlobalLock, balanced by GlobalUnlock; GMEM_ZEROINIT zeroes
// the new block.
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)

HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes);
HGLOBAL WINAPI GlobalReAlloc(HGLOBAL block, SIZE_T bytes, UINT flags);
SIZE_T WINAPI GlobalSize(HGLOBAL block);
HGLOBAL WINAPI GlobalFree(HGLOBAL block);
LPVOID WINAPI GlobalLock(HGLOBAL block);
BOOL WINAPI GlobalUnlock(HGLOBAL block);

// HEAP_REALLOC_IN_PLACE_ONLY makes HeapReAlloc fail instead of moving the block.
#define HEAP_ZERO_MEMORY 0x00000008
#define HEAP_REALLOC_IN_PLACE_ONLY 0x00000010

HANDLE WINAPI GetProcessHeap(void);
LPVOID WINAPI HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes);
LPVOID WINAPI HeapReAlloc(HANDLE heap, DWORD flags, LPVOID block, SIZE_T bytes);
SIZE_T WINAPI HeapSize(HANDLE heap, DWORD flags, LPCVOID block);
BOOL WINAPI HeapFree(HANDLE heap, DWORD flags, LPVOID block);

WIN_END_C
