// Opening only regular files, checked on their descriptor.
#include "platform/kernel/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::string WhatItIs(const struct stat& st) {
    if (S_ISREG(st.st_mode))
        return {};
    if (S_ISDIR(st.st_mode))
        return "it is a folder";
    const char* kind = S_ISFIFO(st.st_mode)   ? "a named pipe"
                       : S_ISSOCK(st.st_mode) ? "a socket"
                       : S_ISCHR(st.st_mode)  ? "a character device"
                       : S_ISBLK(st.st_mode)  ? "a block device"
                                              : nullptr;
    return kind ? std::string("it is not a regular file but ") + kind
                : std::string("it is not a regular file");
}

} // namespace

int OpenIfRegular(const std::string& path, int access, struct stat* st) {
    int fd;
    do
        fd = open(path.c_str(), access | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    int error = 0;
    if (fstat(fd, st) != 0)
        error = errno;
    else if (!S_ISREG(st->st_mode))
        error = S_ISDIR(st->st_mode) ? EISDIR : EINVAL;
    else if (int flags = fcntl(fd, F_GETFL);
             flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0)
        error = errno;
    if (error) {
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

int OpenRegularFile(const std::string& path, std::string* why, std::uint64_t* size) {
    struct stat st {};
    const int fd = OpenIfRegular(path, O_RDONLY, &st);
    if (fd < 0) {
        const int error = errno;
        *why = st.st_mode != 0 && !S_ISREG(st.st_mode) ? WhatItIs(st) : std::strerror(error);
        return -1;
    }
    if (size)
        *size = std::uint64_t(st.st_size);
    return fd;
}

bool ReadFileBytes(int fd, std::uint64_t size, std::string* bytes) {
    bytes->assign(std::size_t(size), '\0');
    std::size_t done = 0;
    while (done < bytes->size()) {
        ssize_t n = pread(fd, bytes->data() + done, bytes->size() - done, off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0) {
            errno = EIO; // the file became shorter while it was read
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}
