// Files and folders by DOS-style paths, on the host's descriptors.
#include "platform/kernel/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/ascii_case.h"
#include "platform/kernel/atomic_file.h"
#include "platform/kernel/dos_paths.h"
#include "platform/kernel/regular_file.h"

namespace {

// The host path, or "" with errno set when the path cannot be mapped.
std::string Mapped(LPCSTR path) {
    if (!path || !*path) {
        errno = ENOENT;
        return {};
    }
    std::string host = HostPath(path);
    if (host.empty())
        errno = ENOENT;
    return host;
}

// The platform runs files by their extension (.EXE, .COM, .BAT), the host by their execute bits:
// files of those names are made with them.
bool NamesAProgram(const std::string& path) {
    std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return false;
    std::string ext = path.substr(dot + 1);
    for (char& c : ext)
        c = AsciiUpper(c);
    return ext == "EXE" || ext == "COM" || ext == "BAT";
}

mode_t CreatedPermissions(const std::string& host, int attributes) {
    mode_t permissions = (attributes & ATTR_READONLY) ? 0444 : 0666;
    if (NamesAProgram(host))
        permissions |= (permissions & 0444) >> 2; // read bits give execute bits
    return permissions;
}

// The replacements begun and not yet committed or dropped, by handle.
std::map<HFILE, std::unique_ptr<FileReplacement>>& Replacements() {
    static std::map<HFILE, std::unique_ptr<FileReplacement>> replacements;
    return replacements;
}

// Their temporary files, for a signal that ends the program (Ctrl+C, the session's end) while one
// is written: removed, then the signal's own ending. Kept in fixed buffers, since a signal
// handler can do no more than unlink them.
constexpr int kPendingSlots = 8;
char pendingPaths[kPendingSlots][4096];
volatile sig_atomic_t pendingUsed[kPendingSlots];

void RemovePendingAndEnd(int signal) {
    for (int i = 0; i < kPendingSlots; ++i)
        if (pendingUsed[i])
            unlink(pendingPaths[i]);
    ::signal(signal, SIG_DFL);
    raise(signal);
}

// Notes `path` as pending (or, with `add` false, no longer); a signal handler is put only where
// the program has none of its own.
void NotePending(const std::string& path, bool add) {
    static bool handlers = false;
    if (add && !handlers) {
        handlers = true;
        for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
            struct sigaction old {};
            if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_DFL)
                ::signal(signal, RemovePendingAndEnd);
        }
    }
    for (int i = 0; i < kPendingSlots; ++i) {
        if (add && !pendingUsed[i] && path.size() < sizeof pendingPaths[i]) {
            std::memcpy(pendingPaths[i], path.c_str(), path.size() + 1);
            pendingUsed[i] = 1;
            return;
        }
        if (!add && pendingUsed[i] && path == pendingPaths[i]) {
            pendingUsed[i] = 0;
            return;
        }
    }
}

int AccessFlags(int mode) {
    switch (mode & 0x3) {
    case OF_WRITE:
        return O_WRONLY;
    case OF_READWRITE:
        return O_RDWR;
    default:
        return O_RDONLY;
    }
}

} // namespace

HFILE _lopen(LPCSTR path, int mode) {
    std::string host = Mapped(path);
    if (host.empty())
        return HFILE_ERROR;
    // Opened without waiting, so that a named pipe cannot block; only a regular file is kept.
    struct stat st;
    int fd = OpenIfRegular(host, AccessFlags(mode), &st);
    return fd < 0 ? HFILE_ERROR : fd;
}

HFILE _lcreat(LPCSTR path, int attributes) {
    std::string host = Mapped(path);
    if (host.empty())
        return HFILE_ERROR;
    int fd;
    do
        fd = open(host.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC,
                  CreatedPermissions(host, attributes));
    while (fd < 0 && errno == EINTR);
    return fd < 0 ? HFILE_ERROR : fd;
}

HFILE BeginReplacement(LPCSTR path, int attributes) {
    std::string host = Mapped(path);
    if (host.empty())
        return HFILE_ERROR;
    // What an earlier run killed outright (SIGKILL, a power cut) left of this name goes first.
    RemoveAbandonedReplacements(host);
    auto replacement = std::make_unique<FileReplacement>();
    int code = 0;
    // The signals that end the program wait from before the file is made until it is noted, so
    // that none can fall between the two and leave it.
    sigset_t ending, before;
    sigemptyset(&ending);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&ending, signal);
    pthread_sigmask(SIG_BLOCK, &ending, &before);
    const bool begun = replacement->Begin(host, CreatedPermissions(host, attributes), &code);
    if (begun)
        NotePending(replacement->TemporaryPath(), true);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (!begun) {
        errno = code;
        return HFILE_ERROR;
    }
    HFILE file = replacement->Descriptor();
    Replacements()[file] = std::move(replacement);
    return file;
}

BOOL CommitReplacement(HFILE file) {
    auto it = Replacements().find(file);
    if (it == Replacements().end()) {
        errno = EBADF;
        return FALSE;
    }
    int code = 0;
    // The note stays until the commit returned: a signal while the file is synced and renamed
    // still removes the temporary file (once renamed, its name is gone and nothing is removed).
    const std::string temporary = it->second->TemporaryPath();
    bool done = it->second->Commit(&code);
    NotePending(temporary, false);
    Replacements().erase(it);
    errno = code;
    return done ? TRUE : FALSE;
}

BOOL SyncReplacement(HFILE file) {
    auto it = Replacements().find(file);
    if (it == Replacements().end()) {
        errno = EBADF;
        return FALSE;
    }
    int code = 0;
    if (it->second->Sync(&code))
        return TRUE;
    errno = code;
    return FALSE;
}

void DropReplacement(HFILE file) {
    auto it = Replacements().find(file);
    if (it == Replacements().end())
        return;
    const std::string temporary = it->second->TemporaryPath();
    Replacements().erase(it); // removes the temporary file
    NotePending(temporary, false);
}

HFILE _lclose(HFILE file) {
    if (file < 0)
        return HFILE_ERROR;
    return close(file) == 0 || errno == EINTR ? 0 : HFILE_ERROR;
}

UINT _lread(HFILE file, void* buffer, UINT count) {
    char* at = static_cast<char*>(buffer);
    UINT done = 0;
    while (done < count) {
        ssize_t n = read(file, at + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return UINT(HFILE_ERROR);
        if (n == 0)
            break;
        done += UINT(n);
    }
    return done;
}

UINT _lwrite(HFILE file, const void* buffer, UINT count) {
    const char* at = static_cast<const char*>(buffer);
    UINT done = 0;
    while (done < count) {
        ssize_t n = write(file, at + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return UINT(HFILE_ERROR);
        done += UINT(n);
    }
    return done;
}

LONG _llseek(HFILE file, LONG offset, int origin) {
    int whence = origin == FILE_CURRENT ? SEEK_CUR : origin == FILE_END ? SEEK_END : SEEK_SET;
    off_t at = lseek(file, offset, whence);
    if (at < 0 || at > LONG_MAX)
        return HFILE_ERROR;
    return LONG(at);
}

HFILE OpenFile(LPCSTR path, OFSTRUCT* info, UINT style) {
    OFSTRUCT local;
    if (!info)
        info = &local;
    info->nErrCode = 0;
    std::string host = Mapped(path);
    std::strncpy(info->szPathName, host.c_str(), sizeof info->szPathName - 1);
    info->szPathName[sizeof info->szPathName - 1] = 0;
    auto fail = [&]() {
        info->nErrCode = WORD(errno);
        return HFILE_ERROR;
    };
    if (host.empty())
        return fail();
    if (style & OF_PARSE)
        return 0;
    if (style & OF_DELETE)
        return unlink(host.c_str()) == 0 ? 1 : fail();
    HFILE file = (style & OF_CREATE) ? _lcreat(path, ATTR_NORMAL) : _lopen(path, int(style));
    if (file == HFILE_ERROR)
        return fail();
    if (style & OF_EXIST) {
        _lclose(file);
        return 1;
    }
    return file;
}

int MakeDirectory(LPCSTR path) {
    std::string host = Mapped(path);
    if (host.empty())
        return -1;
    return mkdir(host.c_str(), 0777) == 0 ? 0 : -1;
}

int ChangeDirectory(LPCSTR path) {
    std::string host = Mapped(path);
    if (host.empty())
        return -1;
    return chdir(host.c_str()) == 0 ? 0 : -1;
}
