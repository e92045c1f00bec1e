// The platform's expansion of compressed files: a file handle opened on a file in the SZDD format
// (platform/lz/szdd.h) reads as the expanded file; a handle on any other file reads it as it is.
//
// LZInit gives an LZ handle for a compressed file and the file's own handle back for a plain one.
// An LZ handle is a descriptor number of its own (a duplicate of the file's, from LZ_TABLE_BIAS up
// where the descriptor limit allows), so that it is never also the handle of an open file.
// LZRead, LZSeek and LZClose take either kind. LZCopy writes the whole expanded (or plain) source
// to a file handle, up to the 4 GiB - 1 bytes the header can give.
#pragma once

#include <cstdint>

#include "platform/kernel/files.h"
#include "platform/windef.h"

constexpr LONG LZERROR_BADINHANDLE = -1;
constexpr LONG LZERROR_BADOUTHANDLE = -2;
constexpr LONG LZERROR_READ = -3; // the source cannot be read, or is truncated or corrupt
constexpr LONG LZERROR_WRITE = -4;
constexpr LONG LZERROR_GLOBALLOC = -5;
constexpr LONG LZERROR_GLOBLOCK = -6;
constexpr LONG LZERROR_BADVALUE = -7;
constexpr LONG LZERROR_UNKNOWNALG = -8;

constexpr HFILE LZ_TABLE_BIAS = 400; // LZ handles are this and up where the limit allows
constexpr int MAX_LZFILES = 16;      // open at once

// For a compressed file an LZ handle that owns `source`; for a plain one `source` itself, at its
// start. An LZERROR_ value for a header that is cut short (LZERROR_READ) or of an unknown mode
// (LZERROR_UNKNOWNALG), or when MAX_LZFILES are open (LZERROR_GLOBALLOC).
HFILE LZInit(HFILE source);
// Opens `path` as OpenFile does; for reading, the handle LZInit gives for it.
HFILE LZOpenFile(LPCSTR path, OFSTRUCT* info, WORD style);
// Reads up to `count` bytes of the expanded file; the count, 0 at the end, or an LZERROR_ value.
int LZRead(HFILE file, char* buffer, int count);
// Moves in the expanded file (forward and back; backward seeks expand again from the start).
LONG LZSeek(HFILE file, LONG offset, int origin);
// Closes an LZ handle and the file it owns, or a plain handle.
void LZClose(HFILE file);

// Writes the expanded source to `destination` from the source's start; answers the bytes written
// or an LZERROR_ value. A truncated or corrupt body is LZERROR_READ, after the bytes that could be
// made were written; after LZERROR_WRITE errno says why the write failed (0 when the file took
// no more bytes without an error). `source` may be a plain file handle or an LZ handle; it stays
// open.
// A copy of 2 GiB or more, which a LONG cannot count, answers 0x7FFFFFFF; LZCopyCounted gives the
// count.
LONG LZCopy(HFILE source, HFILE destination);
// LZCopy with the bytes written in `*copied`: 0 or an LZERROR_ value.
LONG LZCopyCounted(HFILE source, HFILE destination, std::uint64_t* copied);
// An LZERROR_ value in words, to follow "cannot expand FILE: " ("it is cut short or damaged, or
// cannot be read").
const char* LZErrorText(LONG error);
LONG CopyLZFile(HFILE source, HFILE destination);

// The name a compressed file expands to: its last character put back from the header, or the name
// as it is for a plain file or one that cannot be read. `expanded` holds at least 260 bytes.
int GetExpandedName(LPCSTR source, char* expanded);
