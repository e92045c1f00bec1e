// Files, folders and the current folder, reached by DOS-style paths (platform/kernel/dos_paths.h).
//
// A file handle (HFILE) is the host's file descriptor; HFILE_ERROR is the failure of every call
// that answers one. Handles are not inherited by programs started with WinExec.
#pragma once

#include "platform/windef.h"

using HFILE = int;
constexpr HFILE HFILE_ERROR = -1;

// _lopen modes (the low bits; the sharing bits are accepted and not enforced).
constexpr int OF_READ = 0x0000;
constexpr int OF_WRITE = 0x0001;
constexpr int OF_READWRITE = 0x0002;
constexpr int OF_SHARE_COMPAT = 0x0000;
constexpr int OF_SHARE_EXCLUSIVE = 0x0010;
constexpr int OF_SHARE_DENY_WRITE = 0x0020;
constexpr int OF_SHARE_DENY_READ = 0x0030;
constexpr int OF_SHARE_DENY_NONE = 0x0040;
// OpenFile's further actions.
constexpr UINT OF_PARSE = 0x0100;
constexpr UINT OF_DELETE = 0x0200;
constexpr UINT OF_CREATE = 0x1000;
constexpr UINT OF_EXIST = 0x4000;

// File attributes for _lcreat: 0 is a normal file, 1 read-only.
constexpr int ATTR_NORMAL = 0;
constexpr int ATTR_READONLY = 1;

// _llseek origins.
constexpr int FILE_BEGIN = 0;
constexpr int FILE_CURRENT = 1;
constexpr int FILE_END = 2;

struct OFSTRUCT {
    BYTE cBytes = sizeof(OFSTRUCT);
    BYTE fFixedDisk = 1;
    WORD nErrCode = 0; // the host's error number of a failed call
    BYTE reserved[4] = {};
    char szPathName[128] = {}; // the host path that was opened (cut to fit)
};

// Opens a regular file only: a folder fails with EISDIR, a named pipe, a device or a socket with
// EINVAL, at once (a pipe with no writer does not block).
HFILE _lopen(LPCSTR path, int mode);
// Creates the file, or cuts an existing one to nothing, and opens it for reading and writing. A
// file named as a program (.EXE, .COM, .BAT) gets the host's execute permission with its read one.
HFILE _lcreat(LPCSTR path, int attributes);
HFILE _lclose(HFILE file); // 0, or HFILE_ERROR for a bad handle
// Replacing a file whole (this platform's own calls): a handle, for reading and writing, on a new
// temporary file beside `path` with the permissions `_lcreat` would give it. CommitReplacement
// closes it and puts it in the place of `path` once it is on the disk (a symbolic link of that
// name is replaced, never written through); DropReplacement closes and removes it, leaving `path`
// as it was. A handle that neither is given is dropped when the program ends normally, or on
// SIGINT, SIGTERM or SIGHUP where the program handles none of them itself. On failure
// (HFILE_ERROR, FALSE) errno says why.
HFILE BeginReplacement(LPCSTR path, int attributes);
BOOL CommitReplacement(HFILE file);
void DropReplacement(HFILE file);
// Puts the new file's bytes on the disk without putting it in place yet, so that several
// replacements can be made sure of (a full disk may only tell at the flush) before any of them
// is committed; FALSE with errno set when the flush fails.
BOOL SyncReplacement(HFILE file);
// The bytes read or written, or (UINT)HFILE_ERROR.
UINT _lread(HFILE file, void* buffer, UINT count);
UINT _lwrite(HFILE file, const void* buffer, UINT count);
LONG _llseek(HFILE file, LONG offset, int origin); // the new position, or HFILE_ERROR
// Opens (OF_READ, OF_WRITE, OF_READWRITE), creates (OF_CREATE), tests (OF_EXIST: opens and closes
// again, answering a non-error value) or deletes (OF_DELETE) the file, recording the host path
// and a failure's error number in `info`.
HFILE OpenFile(LPCSTR path, OFSTRUCT* info, UINT style);

// The run time's folder calls: 0 on success, -1 on failure (errno says why). MakeDirectory fails
// when the name exists already, whatever it is, or its parent does not.
int MakeDirectory(LPCSTR path);
int ChangeDirectory(LPCSTR path);
