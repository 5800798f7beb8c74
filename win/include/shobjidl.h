#pragma once
// Shell links through COM: a shell link object takes a target path and saves itself through
// its persist-file interface. The layer's link file holds "target=<path>".

#include <windows.h>
#include <objbase.h>

WIN_BEGIN_C

typedef struct _GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
} GUID, IID, CLSID;
#ifdef __cplusplus
#define REFIID const IID&
#define REFCLSID const CLSID&
#else
#define REFIID const IID*
#define REFCLSID const CLSID*
#endif

#define CLSCTX_INPROC_SERVER 0x1
#define REGDB_E_CLASSNOTREG ((HRESULT)0x80040154)

extern const CLSID CLSID_ShellLink;
extern const IID IID_IUnknown;
extern const IID IID_IShellLinkA;
extern const IID IID_IPersistFile;

HRESULT WINAPI CoCreateInstance(REFCLSID classId, void* outer, DWORD context, REFIID interfaceId, LPVOID* object);

WIN_END_C

#ifdef __cplusplus
struct IUnknown {
  virtual HRESULT WINAPI QueryInterface(REFIID interfaceId, void** object) = 0;
  virtual ULONG WINAPI AddRef() = 0;
  virtual ULONG WINAPI Release() = 0;
};

struct IShellLinkA : IUnknown {
  virtual HRESULT WINAPI SetPath(LPCSTR path) = 0;
};

struct IPersistFile : IUnknown {
  // Writes the link file under that name; an existing file is replaced.
  virtual HRESULT WINAPI Save(LPCWSTR fileName, BOOL remember) = 0;
};
#endif
