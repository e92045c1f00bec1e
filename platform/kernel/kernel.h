// The program's module, its built-in resources and movable memory blocks.
//
// Resources are embedded into each program at build time (see resources/README.md) and reached
// here by type and by name, where a name or type is either a text (matched without regard to
// case) or MAKEINTRESOURCE(id). Texts are bytes in the Windows character set.
//
// Memory and loaded resources share one table of 16-bit handles (HGLOBAL); 0 is "none".
#pragma once

#include <cstddef>

#include "platform/windef.h"

// ---- Standard resource types ----
#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_FONTDIR MAKEINTRESOURCE(7)
#define RT_FONT MAKEINTRESOURCE(8)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)

// ---- Modules ----
// The running program's own module (never null). GetModuleHandle(nullptr) answers the same; a
// name answers the module whose resources were embedded under that name (case-insensitive),
// or nullptr.
HINSTANCE GetModuleHandle(LPCSTR name);
HINSTANCE GetProgramInstance();

// ---- Resources ----
// A null instance means the program's module.
HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type);
// The module's first resource of `type` in the order it was embedded (a shell shows a program's
// first icon), or nullptr (this platform's own call).
HRSRC FindFirstResource(HINSTANCE instance, LPCSTR type);
HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource); // the same handle while loaded
void* LockResource(HGLOBAL loaded);                       // the first byte; read-only data
BOOL UnlockResource(HGLOBAL loaded);                      // TRUE while locks remain
BOOL FreeResource(HGLOBAL loaded); // FALSE when done, TRUE for a handle that is not loaded
DWORD SizeofResource(HINSTANCE instance, HRSRC resource);
// Copies at most bufferSize - 1 bytes of string `id` and a terminating 0 into `buffer`; answers
// the bytes copied, 0 when the module has no such string (buffer then holds "").
int LoadString(HINSTANCE instance, UINT id, char* buffer, int bufferSize);

// ---- Movable memory ----
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_NOCOMPACT = 0x0010;
constexpr UINT GMEM_NODISCARD = 0x0020;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_MODIFY = 0x0080;
constexpr UINT GMEM_DISCARDABLE = 0x0100;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GMEM_DDESHARE = GMEM_SHARE;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// The largest block GlobalAlloc hands out (16 MiB less 64 KiB, the platform's own limit).
constexpr DWORD GlobalAllocLimit = 0x00FF0000;

// A block of `bytes` (zero-filled with GMEM_ZEROINIT); 0 when it cannot be allocated.
HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
HGLOBAL GlobalReAlloc(HGLOBAL block, DWORD bytes, UINT flags);
void* GlobalLock(HGLOBAL block);   // nullptr for a bad handle
BOOL GlobalUnlock(HGLOBAL block);  // TRUE while locks remain
HGLOBAL GlobalFree(HGLOBAL block); // 0 when freed, the handle itself when it was bad
DWORD GlobalSize(HGLOBAL block);   // the bytes asked for; 0 for a bad handle
UINT GlobalFlags(HGLOBAL block);   // the lock count in the low byte

// ---- Libraries ----
using FARPROC = void (*)();
// Loads a shared library of the program. A bare file name ("BWCC.DLL", matched exactly, case
// and all) is looked for in the program's own folder only — never in the current folder or on a
// search path, so that no other file of that name can be slipped in; a name with a '/' is taken
// as it is. All its symbols are bound at once, so a library that needs something the program
// does not export fails here rather than later. Answers the library's module (its embedded
// resources, if it registered any under its name without the extension, are that module's), or
// nullptr with the reason kept for GetLibraryErrorText. Before the loader sees it the file must
// be a regular file (a folder or a named pipe is refused at once) holding a whole shared library
// of this machine's class, byte order and architecture, so that a file cut short or built for
// another machine is refused with that reason. A library is loaded once and stays loaded for the
// rest of the run.
HINSTANCE LoadLibrary(LPCSTR fileName);
// The exported function `name` of a module LoadLibrary answered, or nullptr.
FARPROC GetProcAddress(HINSTANCE library, LPCSTR name);
// Why the last LoadLibrary failed, in words that name the file (e.g. "/opt/noxtel/BWCC.DLL: No
// such file or directory", "/opt/noxtel/BWCC.DLL: it is cut short (16384 bytes): its section
// table lies past its end"); "" after a success.
int GetLibraryErrorText(char* buffer, int bufferSize);
// The folder the running program's file lies in (its real path, links resolved), with no
// trailing '/'; "" when it cannot be found.
int GetProgramFolder(char* buffer, int bufferSize);
