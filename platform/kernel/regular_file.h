// Opening the files a program loads by name. Only a regular file is opened: a folder, a named
// pipe, a device or a socket is refused at once, since reading one would fail late, block (a pipe
// with no writer) or never end. The file is opened without waiting (O_NONBLOCK) and looked at
// through its descriptor (fstat), so what is checked is what is read.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

// The descriptor of `path` opened with `access` (O_RDONLY, O_WRONLY or O_RDWR; close-on-exec,
// blocking again) when it is a regular file. Otherwise -1 with errno set: the host's reason, or
// EISDIR for a folder and EINVAL for a named pipe, a device or a socket, whose kind is then in
// `st->st_mode`.
int OpenIfRegular(const std::string& path, int access, struct stat* st);

// The read-only descriptor of `path` when it is a regular file, with its size in `size` if given;
// otherwise -1 and the reason in `why`, worded to follow "cannot be opened: " or "PATH: ": "it is
// a folder", "it is not a regular file but a named pipe", or the host's reason ("No such file or
// directory").
int OpenRegularFile(const std::string& path, std::string* why, std::uint64_t* size = nullptr);

// Reads `size` bytes from the start of `fd` into `bytes`; false with errno set when the read
// fails or the file ends sooner.
bool ReadFileBytes(int fd, std::uint64_t size, std::string* bytes);
