#include "platform/kernel/atomic_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A device or a pipe named as the output (/dev/null, /dev/full, a FIFO) is written in place: it
// cannot be replaced, and must not be (renaming over /dev/full would put a file there). The
// error number, or 0.
int WriteInPlace(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno;
    int code = WriteAll(fd, bytes) ? 0 : errno;
    if (::close(fd) != 0 && code == 0)
        code = errno;
    return code;
}

// Writes `bytes` to a new file beside `target` and renames it over `target`. The error number,
// or 0.
int ReplaceFile(const std::string& target, std::string_view bytes, const struct stat* old,
                FileSync sync) {
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    // The temporary file is created with 0666 less the umask, as a new file would be; an
    // existing file's permissions are copied onto it.
    const std::string prefix = (slash == std::string::npos ? std::string() : folder) + "." + name +
                               "." + std::to_string(::getpid()) + ".";
    std::random_device entropy;
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = prefix + std::to_string(entropy() % 1000000000u) + ".tmp";
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return errno;
    }
    if (fd < 0)
        return EEXIST;
    int code = 0;
    if (!WriteAll(fd, bytes) || (old != nullptr && ::fchmod(fd, old->st_mode & 07777) != 0) ||
        (sync == FileSync::ToDisk && ::fsync(fd) != 0))
        code = errno;
    if (::close(fd) != 0 && code == 0)
        code = errno;
    if (code == 0 && ::rename(temporary.c_str(), target.c_str()) != 0)
        code = errno;
    if (code != 0) {
        ::unlink(temporary.c_str());
        return code;
    }
    if (sync == FileSync::Deferred)
        return 0;
    // Makes the rename itself durable; a folder that cannot be opened or synced (some file
    // systems refuse) leaves the new file in place all the same.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return 0;
}

} // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error,
                         FileSync sync) {
    int code = 0;
    struct stat old {};
    if (path.empty()) {
        code = ENOENT;
    } else if (::stat(path.c_str(), &old) != 0) {
        code = errno == ENOENT ? ReplaceFile(path, bytes, nullptr, sync) : errno;
    } else if (S_ISDIR(old.st_mode)) {
        code = EISDIR;
    } else if (!S_ISREG(old.st_mode)) {
        code = WriteInPlace(path, bytes);
    } else {
        // A symbolic link stays, and the file it names is replaced.
        char* real = ::realpath(path.c_str(), nullptr);
        if (real == nullptr) {
            code = errno;
        } else {
            code = ReplaceFile(real, bytes, &old, sync);
            std::free(real);
        }
    }
    if (code != 0 && error != nullptr)
        *error = "cannot write " + path + ": " + std::strerror(code);
    return code == 0;
}
