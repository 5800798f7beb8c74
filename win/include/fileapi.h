#pragma once
// Drives: which exist, their kind and their free space. Folder listings, attributes and times.

#include <windef.h>
#include <minwinbase.h>

WIN_BEGIN_C

#ifndef WIN_ULARGE_INTEGER_DEFINED
#define WIN_ULARGE_INTEGER_DEFINED
typedef union _ULARGE_INTEGER {
  struct {
    DWORD LowPart;
    DWORD HighPart;
  } u;
  ULONGLONG QuadPart;
} ULARGE_INTEGER, *PULARGE_INTEGER;
#endif

#define DRIVE_UNKNOWN 0
#define DRIVE_NO_ROOT_DIR 1
#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4
#define DRIVE_CDROM 5
#define DRIVE_RAMDISK 6

DWORD WINAPI GetLogicalDrives(void);
UINT WINAPI GetDriveTypeA(LPCSTR root);
BOOL WINAPI GetDiskFreeSpaceExA(LPCSTR directory, PULARGE_INTEGER freeToCaller, PULARGE_INTEGER total,
                                PULARGE_INTEGER totalFree);
BOOL WINAPI GetDiskFreeSpaceA(LPCSTR root, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector,
                              LPDWORD freeClusters, LPDWORD totalClusters);

// Listing a folder: "." and ".." first (not in a drive's root), then the names in upper-case
// order. "*" and "?" are the wildcards; a final ".*" also matches names without a dot.
// Symbolic links show as reparse points (FILE_ATTRIBUTE_REPARSE_POINT) and are never entered.
#define IO_REPARSE_TAG_MOUNT_POINT 0xA0000003u
HANDLE WINAPI FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data);
BOOL WINAPI FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA data);
BOOL WINAPI FindClose(HANDLE find);

// Removes an empty folder (or a link itself, never what it points to).
BOOL WINAPI RemoveDirectoryA(LPCSTR path);
BOOL WINAPI SetFileAttributesA(LPCSTR path, DWORD attributes);

// Times: a file written through the layer takes the virtual clock's time; a file never
// written through it has the clock's start time (2000-01-01 00:00 UTC).
BOOL WINAPI GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite);
BOOL WINAPI SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* lastAccess,
                        const FILETIME* lastWrite);
// Local time is the configured offset from UTC (0 by default).
BOOL WINAPI FileTimeToLocalFileTime(const FILETIME* utc, LPFILETIME local);
BOOL WINAPI FileTimeToSystemTime(const FILETIME* time, LPSYSTEMTIME system);
BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* system, LPFILETIME time);
LONG WINAPI CompareFileTime(const FILETIME* a, const FILETIME* b);

WIN_END_C
