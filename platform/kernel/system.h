// The platform's version, the previous-instance question and starting a program.
#pragma once

#include <string>

#include "platform/windef.h"

// The platform's version: major in the low byte and minor in the high byte of the low word
// (3.10 is 0x0A03); the high word holds the disk system's version (5.0).
DWORD GetVersion();

// Whether another running program of this user has claimed `moduleName` (case does not matter).
// Otherwise this program claims it until it ends, and later calls answer FALSE. The claim is a
// lock (flock) on a file in the user's runtime folder, so a program that crashes leaves nothing
// behind; when no runtime folder can be used, the answer is FALSE.
BOOL HasPreviousInstance(LPCSTR moduleName);
// The lock file that stands for `moduleName`'s claim; "" when there is no runtime folder.
std::string InstanceLockPath(LPCSTR moduleName);

// WinExec's answers: above 31 the program was started.
constexpr UINT WINEXEC_FILE_NOT_FOUND = 2;
constexpr UINT WINEXEC_PATH_NOT_FOUND = 3;
constexpr UINT WINEXEC_BAD_FORMAT = 11;
constexpr UINT WINEXEC_STARTED = 33;

// Starts the program that the command line's first word names, with the other words as its
// arguments, detached from this one (its own session; it outlives the caller and is never a
// zombie of it). A name without an extension gets ".EXE"; a name without a folder is looked for
// in the current folder, then in this program's own folder; names match without regard to case.
// `show` is the window state asked for (SW_SHOWNORMAL); a program that reads no command line
// starts normally whatever it is.
UINT WinExec(LPCSTR commandLine, UINT show);
