// The version, the previous-instance lock and program start.
#include "platform/kernel/system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/kernel/dos_paths.h"
#include "platform/kernel/kernel_testing.h"

namespace {

DWORD& VersionWord() {
    static DWORD version = MAKELONG(0x0A03, 0x0500);
    return version;
}

// The claims this program holds: module name (lower case) to the locked descriptor.
std::map<std::string, int>& Claims() {
    static std::map<std::string, int> claims;
    return claims;
}

std::string Lower(LPCSTR s) {
    std::string out = s ? s : "";
    for (char& c : out)
        c = AsciiLower(c);
    return out;
}

// A folder only this user can reach: $XDG_RUNTIME_DIR, or else one of our own under /tmp.
std::string RuntimeFolder() {
    auto ours = [](const std::string& folder) {
        struct stat st;
        return lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
               (st.st_mode & 0077) == 0;
    };
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg == '/' && ours(xdg))
        return xdg;
    std::string folder = "/tmp/" PRODUCT_FOLDER "-" + std::to_string(getuid());
    mkdir(folder.c_str(), 0700);
    return ours(folder) ? folder : std::string();
}

std::string Folder(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string OwnFolder() {
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    return Folder(std::string(buffer, std::size_t(n)));
}

std::vector<std::string> Words(LPCSTR text) {
    std::vector<std::string> words;
    std::string word;
    for (const char* c = text; c && *c; ++c) {
        if (*c == ' ' || *c == '\t') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += *c;
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

bool IsFile(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

DWORD GetVersion() {
    return VersionWord();
}

void SetVersionForTesting(BYTE major, BYTE minor) {
    VersionWord() = MAKELONG(WORD(major | (minor << 8)), 0x0500);
}

std::string InstanceLockPath(LPCSTR moduleName) {
    std::string folder = RuntimeFolder();
    if (folder.empty())
        return {};
    std::string name;
    for (char c : Lower(moduleName))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return folder + "/" PRODUCT_FOLDER "-" + name + ".lock";
}

BOOL HasPreviousInstance(LPCSTR moduleName) {
    std::string key = Lower(moduleName);
    if (Claims().count(key))
        return FALSE;
    std::string path = InstanceLockPath(moduleName);
    if (path.empty())
        return FALSE;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return FALSE;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        bool held = errno == EWOULDBLOCK;
        close(fd);
        return held ? TRUE : FALSE;
    }
    Claims()[key] = fd;
    return FALSE;
}

void ReleaseInstanceClaimsForTesting() {
    for (auto& [name, fd] : Claims())
        close(fd);
    Claims().clear();
}

UINT WinExec(LPCSTR commandLine, UINT /*show*/) {
    std::vector<std::string> words = Words(commandLine);
    if (words.empty())
        return WINEXEC_FILE_NOT_FOUND;
    std::string name = words[0];
    std::size_t base = name.find_last_of("\\/:");
    base = base == std::string::npos ? 0 : base + 1;
    if (name.find('.', base) == std::string::npos)
        name += ".EXE";

    std::string path = HostPath(name);
    if (path.empty())
        return WINEXEC_PATH_NOT_FOUND;
    if (base == 0 && !IsFile(path)) {
        std::string own = OwnFolder();
        if (!own.empty())
            path = HostPathIn(own, name);
    }
    if (!IsFile(path))
        return WINEXEC_FILE_NOT_FOUND;
    if (access(path.c_str(), X_OK) != 0)
        return WINEXEC_BAD_FORMAT;
    if (path.find('/') == std::string::npos)
        path = "./" + path;

    std::vector<char*> argv;
    argv.push_back(path.data());
    for (std::size_t i = 1; i < words.size(); ++i)
        argv.push_back(words[i].data());
    argv.push_back(nullptr);

    // The program runs as the grandchild, in a session of its own; a pipe that closes on exec
    // tells whether exec worked.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return 0;
    pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return 0;
    }
    if (child == 0) {
        close(report[0]);
        setsid();
        pid_t grandchild = fork();
        if (grandchild != 0)
            _exit(grandchild < 0 ? 1 : 0);
        execv(path.c_str(), argv.data());
        int error = errno;
        (void)!write(report[1], &error, sizeof error);
        _exit(127);
    }
    close(report[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t n;
    do
        n = read(report[0], &error, sizeof error);
    while (n < 0 && errno == EINTR);
    close(report[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return 0;
    if (n == ssize_t(sizeof error))
        return error == ENOEXEC || error == EACCES ? WINEXEC_BAD_FORMAT : WINEXEC_FILE_NOT_FOUND;
    return WINEXEC_STARTED;
}
