// Shared libraries of the program, loaded from its own folder with the system's dynamic loader.
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "platform/kernel/kernel.h"
#include "platform/kernel/regular_file.h"
#include "platform/kernel/resource_table.h"

namespace {

struct Libraries {
    std::map<std::string, HINSTANCE> byPath;
    std::map<HINSTANCE, void*> handles;
    std::string lastError;
};

// Never destroyed: a library's code may still run while the program's statics go away.
Libraries& TheLibraries() {
    static Libraries* libraries = new Libraries;
    return *libraries;
}

int CopyOut(const std::string& text, char* buffer, int bufferSize) {
    if (!buffer || bufferSize <= 0)
        return 0;
    std::size_t n = std::min(text.size(), std::size_t(bufferSize - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return int(n);
}

std::string ProgramFolder() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return {};
    std::string p(path, std::size_t(n));
    std::size_t slash = p.rfind('/');
    return slash == std::string::npos ? std::string() : p.substr(0, slash);
}

// The header fields that say which machine a file is built for: this program's own.
struct Machine {
    unsigned char elfClass, data;
    std::uint16_t machine;
};

constexpr Machine kThisMachine = {
    sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32,
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB,
#if defined(__x86_64__)
    EM_X86_64,
#elif defined(__i386__)
    EM_386,
#elif defined(__aarch64__)
    EM_AARCH64,
#elif defined(__arm__)
    EM_ARM,
#elif defined(__riscv)
    EM_RISCV,
#elif defined(__powerpc64__)
    EM_PPC64,
#elif defined(__s390x__)
    EM_S390,
#elif defined(__loongarch__)
    EM_LOONGARCH,
#elif defined(__wasm__)
    EM_NONE, // a page loads no shared library: every file is refused as another machine's
#else
#error "the machine number of this architecture is not known"
#endif
};

std::string MachineName(unsigned machine) {
    switch (machine) {
    case EM_X86_64:
        return "x86-64";
    case EM_386:
        return "x86 (32-bit)";
    case EM_AARCH64:
        return "ARM64";
    case EM_ARM:
        return "ARM (32-bit)";
    case EM_RISCV:
        return "RISC-V";
    case EM_PPC64:
        return "64-bit PowerPC";
    case EM_PPC:
        return "PowerPC";
    case EM_S390:
        return "s390";
    case EM_MIPS:
        return "MIPS";
#ifdef EM_LOONGARCH
    case EM_LOONGARCH:
        return "LoongArch";
#endif
    default:
        return "machine number " + std::to_string(machine);
    }
}

// Whether a region of `length` bytes at `offset` lies inside a file of `size` bytes.
bool Inside(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
    return offset <= size && length <= size - offset;
}

// Checks that the file on `fd` (`size` bytes) is a shared library the dynamic loader can map
// whole: an ELF header of this machine's class, byte order and architecture, and every loadable
// segment, the program headers and the section table inside the file. The loader maps segments
// as the headers say, so a file cut short would be mapped past its end and the program killed
// (SIGBUS) when it touches those pages. "" when sound, else the reason.
std::string CheckLibraryFile(int fd, std::uint64_t size) {
    using Ehdr = ElfW(Ehdr);
    using Phdr = ElfW(Phdr);
    unsigned char ident[EI_NIDENT] = {};
    const ssize_t got = pread(fd, ident, sizeof ident, 0);
    if (got < 0)
        return "it cannot be read: " + std::string(std::strerror(errno));
    if (got == 0)
        return "it is empty";
    if (std::memcmp(ident, ELFMAG, std::min<std::size_t>(std::size_t(got), SELFMAG)) != 0)
        return "it is not a shared library (it has no ELF header)";
    if (got < EI_NIDENT)
        return "it is cut short (" + std::to_string(size) + " bytes)";
    const char* bits = kThisMachine.elfClass == ELFCLASS64 ? "64-bit" : "32-bit";
    if (ident[EI_CLASS] != kThisMachine.elfClass)
        return std::string("it is built for another architecture: it is ") +
               (ident[EI_CLASS] == ELFCLASS64   ? "64-bit"
                : ident[EI_CLASS] == ELFCLASS32 ? "32-bit"
                                                : "of an unknown class") +
               ", this program is " + bits;
    if (ident[EI_DATA] != kThisMachine.data)
        return std::string("it is built for another architecture: its bytes are in ") +
               (ident[EI_DATA] == ELFDATA2MSB ? "big-endian" : "another") +
               " order, this machine's are not";
    Ehdr header;
    if (size < sizeof header || pread(fd, &header, sizeof header, 0) != ssize_t(sizeof header))
        return "it is cut short (" + std::to_string(size) + " bytes): its ELF header is not whole";
    if (header.e_machine != kThisMachine.machine)
        return "it is built for another architecture: " + MachineName(header.e_machine) +
               ", this machine is " + MachineName(kThisMachine.machine);
    if (header.e_type != ET_DYN)
        return "it is not a shared library (ELF type " + std::to_string(header.e_type) + ")";
    if (header.e_phentsize != sizeof(Phdr) || header.e_phnum == 0)
        return "it is damaged: its program headers do not make sense";
    if (!Inside(header.e_phoff, std::uint64_t(header.e_phnum) * sizeof(Phdr), size))
        return "it is cut short (" + std::to_string(size) +
               " bytes): its program headers lie past its end";
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        Phdr segment;
        if (pread(fd, &segment, sizeof segment, off_t(header.e_phoff + i * sizeof segment)) !=
            ssize_t(sizeof segment))
            return "it cannot be read: " + std::string(std::strerror(errno));
        if (segment.p_type == PT_LOAD && !Inside(segment.p_offset, segment.p_filesz, size))
            return "it is cut short (" + std::to_string(size) + " bytes): a loadable segment " +
                   "reaches to byte " + std::to_string(segment.p_offset + segment.p_filesz);
    }
    if (header.e_shoff != 0 &&
        !Inside(header.e_shoff, std::uint64_t(header.e_shnum) * header.e_shentsize, size))
        return "it is cut short (" + std::to_string(size) +
               " bytes): its section table lies past its end";
    return {};
}

// The loader's words with the descriptor path it was given put back to the library's own path.
std::string NamedAsThePath(std::string text, const std::string& loaded, const std::string& path) {
    for (std::size_t at; (at = text.find(loaded)) != std::string::npos;)
        text.replace(at, loaded.size(), path);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

// A private copy of the library's `size` bytes on `fd` that nothing can change any more (a
// sealed memory file), so that what is checked is what the loader maps, whether the file is
// replaced or rewritten meanwhile (a copy swapped for a cut one between the check and the load
// killed the program with SIGBUS). -1 with errno set when no such copy can be made.
int SealedCopy(int fd, std::uint64_t size) {
    const int copy = memfd_create("library", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (copy < 0)
        return -1;
    char buffer[65536];
    std::uint64_t done = 0;
    while (done < size) {
        const ssize_t n = pread(fd, buffer, sizeof buffer, off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // shorter than it was: the check sees the copy as it is
        for (ssize_t written = 0; written < n;) {
            const ssize_t w = write(copy, buffer + written, std::size_t(n - written));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                const int error = errno;
                close(copy);
                errno = error;
                return -1;
            }
            written += w;
        }
        done += std::uint64_t(n);
    }
    if (fcntl(copy, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0) {
        const int error = errno;
        close(copy);
        errno = error;
        return -1;
    }
    return copy;
}

// Loads `loaded` (the sealed copy's path) once in a child process first: a library that is
// damaged in a way no header check sees (a changed byte in a needed library's name, in a table
// of the dynamic section) can crash the dynamic loader itself, which must end the child, not
// the program. "" when the child loaded it, else the reason, naming `path`.
std::string TryLoadingApart(const std::string& loaded, const std::string& path) {
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0)
        return {}; // no trial: the load itself decides
    const pid_t child = fork();
    if (child < 0) {
        close(channel[0]);
        close(channel[1]);
        return {};
    }
    if (child == 0) {
        // The loader's own messages (an assertion it fails) go to the parent as well.
        dup2(channel[1], STDERR_FILENO);
        // Loaded and unloaded, so that its finalisers run here too (a damaged one would crash
        // the program as it ends).
        if (void* handle = dlopen(loaded.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            if (dlclose(handle) == 0)
                _exit(0);
            const char* why = dlerror();
            if (why)
                (void)!write(channel[1], why, std::strlen(why));
            _exit(1);
        }
        const char* why = dlerror();
        if (why)
            (void)!write(channel[1], why, std::strlen(why));
        _exit(1);
    }
    close(channel[1]);
    std::string said;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool timedOut = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd ready{channel[0], POLLIN, 0};
        const int n = poll(&ready, 1, int(left.count()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            continue;
        char buffer[1024];
        const ssize_t got = read(channel[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break; // the child has ended
        if (said.size() < 4096)
            said.append(buffer, std::size_t(got));
    }
    close(channel[0]);
    if (timedOut)
        kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    said = NamedAsThePath(said, loaded, path);
    if (timedOut)
        return {}; // (a child stuck on a lock another thread held at the fork) the load decides
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return {};
    if (WIFSIGNALED(status))
        return path + ": it is damaged: the dynamic loader was ended by signal " +
               std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) +
               ") while loading it";
    if (said.empty())
        return path + ": it cannot be loaded (the dynamic loader gave up with status " +
               std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
    if (said.size() > 600)
        said.resize(600);
    return said.rfind(path, 0) == 0 ? said : path + ": it cannot be loaded: " + said;
}

} // namespace

int GetProgramFolder(char* buffer, int bufferSize) {
    return CopyOut(ProgramFolder(), buffer, bufferSize);
}

HINSTANCE LoadLibrary(LPCSTR fileName) {
    Libraries& libs = TheLibraries();
    libs.lastError.clear();
    if (!fileName || !*fileName) {
        libs.lastError = "no library file named";
        return nullptr;
    }
    std::string name(fileName);
    std::string path = name;
    if (name.find('/') == std::string::npos) {
        std::string folder = ProgramFolder();
        if (folder.empty()) {
            libs.lastError = name + ": the program's own folder cannot be found";
            return nullptr;
        }
        path = folder + "/" + name;
    }
    if (auto it = libs.byPath.find(path); it != libs.byPath.end())
        return it->second;
    // Only a regular file that holds a whole library of this machine is handed to the loader,
    // and only the sealed copy that was checked, loaded once apart first.
    std::string why;
    std::uint64_t size = 0;
    int fd = OpenRegularFile(path, &why, &size);
    int copy = -1;
    if (fd >= 0) {
        copy = SealedCopy(fd, size);
        if (copy < 0) // no memory files here: the file itself, which a rename cannot change
            copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (copy < 0) {
            why = std::string("it cannot be read: ") + std::strerror(errno);
        } else {
            struct stat st {};
            why = fstat(copy, &st) == 0 ? CheckLibraryFile(copy, std::uint64_t(st.st_size))
                                        : std::string("it cannot be read: ") + std::strerror(errno);
        }
        close(fd);
    }
    if (!why.empty()) {
        if (copy >= 0)
            close(copy);
        libs.lastError = path + ": " + why;
        return nullptr;
    }
    const std::string loaded = "/proc/self/fd/" + std::to_string(copy);
    if (std::string refused = TryLoadingApart(loaded, path); !refused.empty()) {
        close(copy);
        libs.lastError = refused;
        return nullptr;
    }
    // The copy stays open while the program runs, so that its descriptor's name is never reused
    // for another library (the loader would take it for this one).
    void* handle = dlopen(loaded.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = dlerror();
        libs.lastError = error ? NamedAsThePath(error, loaded, path) : path + ": cannot be loaded";
        close(copy);
        return nullptr;
    }
    // The module of the library's resources: its file name without the extension.
    std::string stem = path.substr(path.rfind('/') + 1);
    stem = stem.substr(0, stem.find('.'));
    HINSTANCE module = GetModuleHandle(stem.c_str());
    if (!module || module == GetProgramInstance()) {
        RegisterEmbeddedResources(stem.c_str(), nullptr, 0);
        module = GetModuleHandle(stem.c_str());
    }
    libs.byPath[path] = module;
    libs.handles[module] = handle;
    return module;
}

FARPROC GetProcAddress(HINSTANCE library, LPCSTR name) {
    Libraries& libs = TheLibraries();
    auto it = libs.handles.find(library);
    if (it == libs.handles.end() || !name)
        return nullptr;
    void* symbol = dlsym(it->second, name);
    FARPROC proc = nullptr;
    static_assert(sizeof proc == sizeof symbol);
    std::memcpy(&proc, &symbol, sizeof proc);
    return proc;
}

int GetLibraryErrorText(char* buffer, int bufferSize) {
    return CopyOut(TheLibraries().lastError, buffer, bufferSize);
}
