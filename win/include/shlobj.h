/*
 * SHGetSpecialFolderLocation gives a CSIDL folder as an item list, SHGetPathFromIDListA reads its
 * path, and ILFree releases it.
 */
#pragma once
// Special folders of the shell.

#include <windows.h>
#include <objbase.h>

WIN_BEGIN_C

#define CSIDL_PERSONAL 0x0005
#define CSIDL_APPDATA 0x001a
#define CSIDL_LOCAL_APPDATA 0x001c

#pragma pack(push, 1)
typedef struct _SHITEMID {
  // Size of this item in bytes, cb included; abID runs past its declared single byte.
  USHORT cb;
  BYTE abID[1];
} SHITEMID;
typedef struct _ITEMIDLIST {
  SHITEMID mkid;
} ITEMIDLIST, *LPITEMIDLIST;
#pragma pack(pop)
typedef const ITEMIDLIST* LPCITEMIDLIST;

HRESULT WINAPI SHGetSpecialFolderLocation(HWND owner, int folder, LPITEMIDLIST* idList);
BOOL WINAPI SHGetPathFromIDListA(LPCITEMIDLIST idList, LPSTR path);
void WINAPI ILFree(LPITEMIDLIST idList);

WIN_END_C
