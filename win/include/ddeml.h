/*
 * Declares the client side of the DDE management library. A client gets an instance from
 * DdeInitializeA, makes string handles for service and topic, opens a conversation with DdeConnect
 * and sends commands through DdeClientTransaction; it then ends the conversation, frees the
 * handles and uninitializes. DdeGetLastError reports the DMLERR code of the last failing call on
 * an instance.
 */
#pragma once
// Client DDE with the program manager: conversations with "PROGMAN" are answered by the layer,
// which logs each executed command and runs none.

#include <windef.h>

WIN_BEGIN_C

DECLARE_HANDLE(HCONV);
DECLARE_HANDLE(HSZ);
DECLARE_HANDLE(HDDEDATA);
// The callback the instance reports transactions through; hsz1 and hsz2 carry string handles whose
// meaning depends on type.
typedef HDDEDATA(CALLBACK* PFNCALLBACK)(UINT type, UINT format, HCONV conversation, HSZ hsz1, HSZ hsz2,
                                        HDDEDATA data, ULONG_PTR data1, ULONG_PTR data2);

#define APPCMD_CLIENTONLY 0x00000010L
#define CP_WINANSI 1004
#define CF_TEXT 1
#define XTYP_EXECUTE 0x4050
#define XTYP_DISCONNECT 0x00C2
#define DMLERR_NO_ERROR 0
#define DMLERR_DLL_USAGE 0x4004
#define DMLERR_INVALIDPARAMETER 0x4006
#define DMLERR_NO_CONV_ESTABLISHED 0x400A
#define DDE_FACK 0x8000

// Fills *instance with the id every later call takes; returns DMLERR_NO_ERROR or another DMLERR
// code.
UINT WINAPI DdeInitializeA(LPDWORD instance, PFNCALLBACK callback, DWORD commands, DWORD reserved);
BOOL WINAPI DdeUninitialize(DWORD instance);
HSZ WINAPI DdeCreateStringHandleA(DWORD instance, LPCSTR text, int codePage);
BOOL WINAPI DdeFreeStringHandle(DWORD instance, HSZ text);
HCONV WINAPI DdeConnect(DWORD instance, HSZ service, HSZ topic, void* context);
BOOL WINAPI DdeDisconnect(HCONV conversation);
// With XTYP_EXECUTE, data and length carry the command text to execute; result receives the
// transaction's status.
HDDEDATA WINAPI DdeClientTransaction(LPBYTE data, DWORD length, HCONV conversation, HSZ item, UINT format, UINT type,
                                     DWORD timeout, LPDWORD result);
UINT WINAPI DdeGetLastError(DWORD instance);

WIN_END_C
