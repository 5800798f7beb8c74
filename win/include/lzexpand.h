#pragma once
// Expansion of files packed in the SZDD format; an unpacked file is copied as it is.

#include <windef.h>

WIN_BEGIN_C

#define LZERROR_BADINHANDLE (-1)
#define LZERROR_BADOUTHANDLE (-2)
#define LZERROR_READ (-3)
#define LZERROR_WRITE (-4)
#define LZERROR_GLOBALLOC (-5)
#define LZERROR_BADVALUE (-7)

#ifndef OF_CREATE
#define OF_CREATE 0x1000
#endif
#define OFS_MAXPATHNAME 128
typedef struct _OFSTRUCT {
  BYTE cBytes;
  BYTE fFixedDisk;
  WORD nErrCode;
  WORD Reserved1;
  WORD Reserved2;
  CHAR szPathName[OFS_MAXPATHNAME];
} OFSTRUCT, *LPOFSTRUCT;

// OF_READ opens the source, OF_CREATE makes (or empties) the destination; a handle >= 0 or an
// LZERROR value.
INT WINAPI LZOpenFileA(LPSTR path, LPOFSTRUCT info, WORD style);
// Expands (or copies) the whole source into the destination: the bytes written, or an LZERROR.
LONG WINAPI LZCopy(INT source, INT destination);
void WINAPI LZClose(INT file);
// The name the packed file records (SETUP.EX_ gives SETUP.EXE); the name itself for a file
// that is not packed. 1, or an LZERROR when the file cannot be opened.
INT WINAPI GetExpandedNameA(LPSTR source, LPSTR expanded);

WIN_END_C
