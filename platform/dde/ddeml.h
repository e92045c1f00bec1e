// The DDE management library: string handles, conversations with a service on a topic, and
// client transactions. The services are in this program (platform/dde/dde_service.h): the
// program-group service "PROGMAN" (platform/dde/progman.h) is there by default, and tests may put
// others in its place.
#pragma once

#include "platform/windef.h"

struct HCONV__;
using HCONV = HCONV__*;
struct HSZ__;
using HSZ = HSZ__*;
struct HDDEDATA__;
using HDDEDATA = HDDEDATA__*;

using PFNCALLBACK = HDDEDATA (*)(UINT type, UINT format, HCONV conversation, HSZ hsz1, HSZ hsz2,
                                 HDDEDATA data, DWORD data1, DWORD data2);

// DdeInitialize flags.
constexpr DWORD APPCLASS_STANDARD = 0x00000000;
constexpr DWORD APPCMD_CLIENTONLY = 0x00000010;
constexpr DWORD APPCMD_FILTERINITS = 0x00000020;

// Code pages of string handles.
constexpr int CP_WINANSI = 1004;

// Clipboard formats.
constexpr UINT CF_TEXT = 1;

// Transaction types.
constexpr UINT XTYPF_NOBLOCK = 0x0002;
constexpr UINT XCLASS_BOOL = 0x1000;
constexpr UINT XCLASS_DATA = 0x2000;
constexpr UINT XCLASS_FLAGS = 0x4000;
constexpr UINT XCLASS_NOTIFICATION = 0x8000;
constexpr UINT XTYP_CONNECT = 0x0060 | XCLASS_BOOL | XTYPF_NOBLOCK;
constexpr UINT XTYP_DISCONNECT = 0x00C0 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK;
constexpr UINT XTYP_EXECUTE = 0x0050 | XCLASS_FLAGS;
constexpr UINT XTYP_POKE = 0x0090 | XCLASS_FLAGS;
constexpr UINT XTYP_REQUEST = 0x00B0 | XCLASS_DATA;

constexpr DWORD TIMEOUT_ASYNC = 0xFFFFFFFF;

// Results of an execute transaction (the low bits of the answer word).
constexpr DWORD DDE_FACK = 0x8000;
constexpr DWORD DDE_FBUSY = 0x4000;
constexpr DWORD DDE_FNOTPROCESSED = 0x0000;

// Errors.
constexpr UINT DMLERR_NO_ERROR = 0;
constexpr UINT DMLERR_ADVACKTIMEOUT = 0x4000;
constexpr UINT DMLERR_BUSY = 0x4001;
constexpr UINT DMLERR_DATAACKTIMEOUT = 0x4002;
constexpr UINT DMLERR_DLL_NOT_INITIALIZED = 0x4003;
constexpr UINT DMLERR_DLL_USAGE = 0x4004;
constexpr UINT DMLERR_EXECACKTIMEOUT = 0x4005;
constexpr UINT DMLERR_INVALIDPARAMETER = 0x4006;
constexpr UINT DMLERR_LOW_MEMORY = 0x4007;
constexpr UINT DMLERR_MEMORY_ERROR = 0x4008;
constexpr UINT DMLERR_NOTPROCESSED = 0x4009;
constexpr UINT DMLERR_NO_CONV_ESTABLISHED = 0x400A;
constexpr UINT DMLERR_POKEACKTIMEOUT = 0x400B;
constexpr UINT DMLERR_POSTMSG_FAILED = 0x400C;
constexpr UINT DMLERR_REENTRANCY = 0x400D;
constexpr UINT DMLERR_SERVER_DIED = 0x400E;
constexpr UINT DMLERR_SYS_ERROR = 0x400F;
constexpr UINT DMLERR_UNADVACKTIMEOUT = 0x4010;
constexpr UINT DMLERR_UNFOUND_QUEUE_ID = 0x4011;

struct CONVCONTEXT {
    UINT cb = sizeof(CONVCONTEXT);
    UINT wFlags = 0;
    UINT wCountryID = 0;
    int iCodePage = CP_WINANSI;
    DWORD dwLangID = 0;
    DWORD dwSecurity = 0;
};

// `*instance` must be 0 for a new instance, which it then holds. DMLERR_NO_ERROR on success.
UINT DdeInitialize(DWORD* instance, PFNCALLBACK callback, DWORD command, DWORD reserved);
BOOL DdeUninitialize(DWORD instance); // ends the instance's conversations and frees its handles

// String handles: one per call, for texts compared without regard to case. Null on failure.
HSZ DdeCreateStringHandle(DWORD instance, LPCSTR text, int codePage);
BOOL DdeFreeStringHandle(DWORD instance, HSZ handle);
// Copies the text (at most `max` - 1 bytes and a 0) and answers its length; a null buffer asks
// for the length only.
DWORD DdeQueryString(DWORD instance, HSZ handle, char* buffer, DWORD max, int codePage);

// A conversation with `service` on `topic`, or null with the instance's last error set
// (DMLERR_NO_CONV_ESTABLISHED when no service answers).
HCONV DdeConnect(DWORD instance, HSZ service, HSZ topic, const CONVCONTEXT* context);
BOOL DdeDisconnect(HCONV conversation);

// Only XTYP_EXECUTE is served: `data` is the command, `length` bytes of it counting its zero byte
// (the command is the text before the first zero). Answers a non-null handle when the service
// processed it, null otherwise with the last error set (DMLERR_NOTPROCESSED, DMLERR_BUSY,
// DMLERR_EXECACKTIMEOUT, DMLERR_INVALIDPARAMETER, DMLERR_NO_CONV_ESTABLISHED). `result` gets the
// answer word (DDE_FACK, DDE_FBUSY or DDE_FNOTPROCESSED).
HDDEDATA DdeClientTransaction(const BYTE* data, DWORD length, HCONV conversation, HSZ item,
                              UINT format, UINT type, DWORD timeout, DWORD* result);

// Why the service refused the conversation's last execute transaction, as the service puts it
// (this platform's own call): copies the text like DdeQueryString and answers its length, 0 when
// the service gave no reason.
DWORD DdeQueryRefusal(HCONV conversation, char* buffer, DWORD max);

// The instance's last error, which is then cleared.
UINT DdeGetLastError(DWORD instance);
