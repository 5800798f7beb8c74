#pragma once
// The shell's folder browser.

#include <windef.h>
#include <winuser.h>

WIN_BEGIN_C

typedef int(CALLBACK* BFFCALLBACK)(HWND window, UINT message, LPARAM lParam, LPARAM data);

typedef struct _browseinfoA {
  HWND hwndOwner;
  void* pidlRoot;
  LPSTR pszDisplayName;  // MAX_PATH bytes: the chosen folder's name
  LPCSTR lpszTitle;
  UINT ulFlags;
  BFFCALLBACK lpfn;
  LPARAM lParam;
  int iImage;
} BROWSEINFOA;

#define BIF_RETURNONLYFSDIRS 0x00000001
#define BFFM_INITIALIZED 1
#define BFFM_SETSELECTIONA (WM_USER + 102)

// Answers from the script (win/testing/WizardScript.h): the chosen folder as an item list,
// which SHGetPathFromIDListA reads and ILFree (or CoTaskMemFree) releases; null when cancelled.
void* WINAPI SHBrowseForFolderA(BROWSEINFOA* info);

WIN_END_C
