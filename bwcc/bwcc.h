// BWCC.DLL, the custom-controls library: the dialog class "BorDlg" and the controls "BorBtn",
// "BorCheck", "BorShade" and "BorStatic" that the program's dialog templates name.
//
// The library is a shared library of its own, loaded by the program from its own folder
// (LoadLibrary). It links none of the platform: its calls into the window manager and the
// drawing layer are bound, when it is loaded, to those the program exports, so that its windows
// live in the program's one window manager. Its two entries are plain C functions; the program
// looks them up by name and calls BWCCRegister before it makes any dialog.
#pragma once

#include "platform/windef.h"

// The library's interface version: the program refuses a library of another version.
constexpr WORD BWCC_VERSION = 0x0100;

#define BWCC_ENTRY extern "C" __attribute__((visibility("default")))

// Answers BWCC_VERSION.
BWCC_ENTRY WORD BWCCGetVersion();
// Registers the five window classes (again after they were taken away); TRUE when all are
// registered. `program` is the program's instance; the classes are global, usable by any module.
BWCC_ENTRY BOOL BWCCRegister(HINSTANCE program);

using BWCCGetVersionProc = WORD (*)();
using BWCCRegisterProc = BOOL (*)(HINSTANCE);
constexpr const char* BWCC_LIBRARY_FILE = "BWCC.DLL";
constexpr const char* BWCC_GET_VERSION_ENTRY = "BWCCGetVersion";
constexpr const char* BWCC_REGISTER_ENTRY = "BWCCRegister";

// The class names (matched without regard to case, like every class name).
constexpr const char* BORDLG_CLASS = "BorDlg";
constexpr const char* BORBTN_CLASS = "BorBtn";
constexpr const char* BORCHECK_CLASS = "BorCheck";
constexpr const char* BORSHADE_CLASS = "BorShade";
constexpr const char* BORSTATIC_CLASS = "BorStatic";

// "BorShade" kinds: the low byte of the style.
constexpr DWORD BSS_GROUP = 0x1; // a recessed panel: dark grey top and left, white bottom and right
constexpr DWORD BSS_HDIP = 0x2;  // a horizontal dip line: dark grey over white
constexpr DWORD BSS_VDIP = 0x3;  // a vertical dip line: dark grey left of white
constexpr DWORD BSS_HBUMP = 0x4; // a horizontal bump: white over dark grey
constexpr DWORD BSS_VBUMP = 0x5; // a vertical bump: white left of dark grey
constexpr DWORD BSS_RAISED = 0x6; // a raised panel: white top and left, dark grey bottom and right
// On a panel, its text as a bold caption at the top left.
constexpr DWORD BSS_CAPTION = 0x8000;
constexpr DWORD BSS_KINDMASK = 0xFF;
