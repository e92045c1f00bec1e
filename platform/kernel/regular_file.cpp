// Opening only regular files, checked on their descriptor.
#include "platform/kernel/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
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

std::string NotARegularFile(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0)
        return std::strerror(errno);
    return WhatItIs(st);
}

int OpenRegularFile(const std::string& path, std::string* why, std::uint64_t* size) {
    int fd;
    do
        fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        *why = std::strerror(errno);
        return -1;
    }
    struct stat st;
    std::string refusal = fstat(fd, &st) != 0 ? std::strerror(errno) : WhatItIs(st);
    if (refusal.empty()) {
        int flags = fcntl(fd, F_GETFL);
        if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0)
            refusal = std::strerror(errno);
    }
    if (!refusal.empty()) {
        close(fd);
        *why = refusal;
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
