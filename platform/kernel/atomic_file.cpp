#include "platform/kernel/atomic_file.h"

#include "platform/kernel/message_path.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <signal.h>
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
    // The temporary file is created with 0666 less the umask, as a new file would be; an
    // existing file's permissions are copied onto it.
    FileReplacement replacement;
    int code = 0;
    if (!replacement.Begin(target, 0666, &code))
        return code;
    if (!WriteAll(replacement.Descriptor(), bytes) ||
        (old != nullptr && ::fchmod(replacement.Descriptor(), old->st_mode & 07777) != 0))
        return errno;
    replacement.Commit(&code, sync);
    return code;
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
        *error = "cannot write " + PathInMessage(path) + ": " + std::strerror(code);
    return code == 0;
}

bool FileReplacement::Begin(const std::string& path, unsigned mode, int* code) {
    Drop();
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string prefix =
        (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "." + name +
        "." + std::to_string(::getpid()) + ".";
    std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temporary = prefix + std::to_string(entropy() % 1000000000u) + ".tmp";
        // O_EXCL: a name that exists, a symbolic link among them, is never opened.
        int fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                        mode_t(mode));
        if (fd >= 0) {
            path_ = path;
            temporary_ = std::move(temporary);
            fd_ = fd;
            synced_ = false;
            return true;
        }
        if (errno != EEXIST) {
            *code = errno;
            return false;
        }
    }
    *code = EEXIST;
    return false;
}

bool FileReplacement::Commit(int* code, FileSync sync) {
    if (fd_ < 0) {
        *code = EBADF;
        return false;
    }
    int error = sync == FileSync::Deferred || synced_ || ::fsync(fd_) == 0 ? 0 : errno;
    if (::close(fd_) != 0 && error == 0)
        error = errno;
    fd_ = -1;
    if (error == 0 && ::rename(temporary_.c_str(), path_.c_str()) != 0)
        error = errno;
    if (error != 0) {
        *code = error;
        Drop();
        return false;
    }
    temporary_.clear();
    if (sync == FileSync::Deferred)
        return true;
    // Makes the rename itself durable; a folder that cannot be opened or synced (some file
    // systems refuse) leaves the new file in place all the same.
    const std::size_t slash = path_.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path_.substr(0, slash + 1);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool FileReplacement::Sync(int* code) {
    if (fd_ < 0) {
        *code = EBADF;
        return false;
    }
    if (::fsync(fd_) != 0) {
        *code = errno;
        return false;
    }
    synced_ = true;
    return true;
}

void FileReplacement::Drop() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    temporary_.clear();
}

void RemoveAbandonedReplacements(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string prefix =
        "." + (slash == std::string::npos ? path : path.substr(slash + 1)) + ".";
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - 4, 4, ".tmp") != 0)
            continue;
        // PID.N between the prefix and ".tmp", both all digits.
        const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - 4);
        const std::size_t dot = middle.find('.');
        if (dot == 0 || dot == std::string::npos || dot + 1 == middle.size() || dot > 9 ||
            middle.find_first_not_of("0123456789.") != std::string::npos ||
            middle.find('.', dot + 1) != std::string::npos)
            continue;
        const pid_t pid = pid_t(std::stol(middle.substr(0, dot)));
        if (pid <= 0 || pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH)
            continue; // its writer may still be at work
        struct stat st {};
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode) || st.st_uid != ::getuid())
            continue;
        ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(dir);
}
