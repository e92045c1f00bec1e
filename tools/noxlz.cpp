// noxlz: compresses a file into the distribution's LZ format and expands one, through the
// platform's LZ layer.
//
//   noxlz compress IN OUT   OUT is IN in the SZDD format, with IN's last character in the header
//   noxlz expand IN OUT     OUT is IN expanded (a plain IN is copied as it is)
//
// Exit status 0 on success; otherwise a message on standard error and 1. OUT appears whole or not
// at all: it is written to a temporary file in its own folder and renamed when complete (a link
// of that name stays and its file is replaced); a device or a named pipe is written in place, a
// folder refused.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/kernel/atomic_file.h"
#include "platform/kernel/files.h"
#include "platform/kernel/message_path.h"
#include "platform/kernel/regular_file.h"
#include "platform/lz/lzexpand.h"
#include "platform/lz/szdd.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: noxlz compress IN OUT\n"
                         "       noxlz expand IN OUT\n");
    return 1;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "noxlz: %s\n", message.c_str());
    return 1;
}

std::string BaseName(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A name the platform runs (.EXE, .COM, .BAT) gets the host's execute bits.
bool NamesAProgram(const std::string& name) {
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    std::string ext = name.substr(dot + 1);
    for (char& c : ext)
        c = AsciiUpper(c);
    return ext == "EXE" || ext == "COM" || ext == "BAT";
}

// Where OUT's bytes go. A regular file (or a new name) is replaced whole: the bytes go to a
// temporary file beside it, renamed into place when complete. A symbolic link stays, and the file
// it names is replaced, as `noxsky render` does. A device or a named pipe (/dev/null, a FIFO) is
// written in place: it cannot be replaced, and must not be (renaming over /dev/null would put a
// file where the system's device was). A folder is refused.
class Output {
  public:
    // False with the reason in `why`.
    bool Open(const std::string& path, bool program, std::string* why) {
        struct stat st {};
        std::string target = path;
        if (::stat(path.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode)) {
                *why = "it is a folder";
                return false;
            }
            if (!S_ISREG(st.st_mode)) {
                do
                    fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
                while (fd_ < 0 && errno == EINTR);
                if (fd_ < 0) {
                    *why = std::strerror(errno);
                    return false;
                }
                return true;
            }
            char* real = ::realpath(path.c_str(), nullptr);
            if (real == nullptr) {
                *why = std::strerror(errno);
                return false;
            }
            target = real;
            std::free(real);
        } else if (errno != ENOENT) {
            *why = std::strerror(errno);
            return false;
        }
        int code = 0;
        if (!replacement_.Begin(target, program ? 0777 : 0666, &code)) {
            *why = std::strerror(code);
            return false;
        }
        return true;
    }
    int Fd() const { return fd_ >= 0 ? fd_ : replacement_.Descriptor(); }
    // Puts the file in its place (or closes the device); false with errno set when that fails.
    bool Commit() {
        if (fd_ >= 0) {
            const int fd = fd_;
            fd_ = -1;
            return ::close(fd) == 0 || errno == EINTR;
        }
        int code = 0;
        if (replacement_.Commit(&code))
            return true;
        errno = code;
        return false;
    }
    ~Output() {
        if (fd_ >= 0)
            ::close(fd_);
    }

  private:
    FileReplacement replacement_; // dropped (its temporary file removed) unless committed
    int fd_ = -1;                 // a device or a pipe written in place
};

bool ReadWhole(int fd, std::vector<std::uint8_t>& data) {
    std::uint8_t buffer[65536];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        data.insert(data.end(), buffer, buffer + n);
    }
}

bool WriteWhole(int fd, const std::vector<std::uint8_t>& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

// The input, when it is a regular file (a folder or a named pipe is refused at once).
int OpenInput(const std::string& in) {
    std::string why;
    int fd = OpenRegularFile(in, &why);
    if (fd < 0)
        Fail("cannot open " + PathInMessage(in) + ": " + why);
    return fd;
}

int Compress(const std::string& in, const std::string& out) {
    int fd = OpenInput(in);
    if (fd < 0)
        return 1;
    std::vector<std::uint8_t> data;
    bool read = ReadWhole(fd, data);
    int error = errno;
    close(fd);
    if (!read)
        return Fail("cannot read " + PathInMessage(in) + ": " + std::strerror(error));
    if (data.size() > 0xFFFFFFFFull)
        return Fail(PathInMessage(in) + " is too large (4 GiB or more) for the compressed format");
    std::string name = BaseName(in);
    std::uint8_t last = name.empty() ? 0 : std::uint8_t(name.back());
    std::vector<std::uint8_t> packed = lz::CompressSzdd(data, last);
    Output output;
    std::string why;
    if (!output.Open(out, false, &why))
        return Fail("cannot create " + PathInMessage(out) + ": " + why);
    if (!WriteWhole(output.Fd(), packed) || !output.Commit())
        return Fail("cannot write " + PathInMessage(out) + ": " + std::strerror(errno));
    return 0;
}

int Expand(const std::string& in, const std::string& out) {
    int fd = OpenInput(in);
    if (fd < 0)
        return 1;
    char expanded[260];
    GetExpandedName(in.c_str(), expanded);
    Output output;
    std::string why;
    if (!output.Open(out, NamesAProgram(BaseName(out)) || NamesAProgram(BaseName(expanded)),
                     &why)) {
        close(fd);
        return Fail("cannot create " + PathInMessage(out) + ": " + why);
    }
    std::uint64_t copied = 0;
    LONG result = LZCopyCounted(fd, output.Fd(), &copied);
    const int writeError = errno;
    close(fd);
    if (result == LZERROR_WRITE)
        return Fail("cannot write " + PathInMessage(out) + ": " +
                    (writeError ? std::strerror(writeError) : "the file takes no more bytes"));
    if (result < 0)
        return Fail("cannot expand " + PathInMessage(in) + ": " + LZErrorText(result));
    if (!output.Commit())
        return Fail("cannot write " + PathInMessage(out) + ": " + std::strerror(errno));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4)
        return Usage();
    std::string command = argv[1];
    if (command == "compress")
        return Compress(argv[2], argv[3]);
    if (command == "expand")
        return Expand(argv[2], argv[3]);
    return Usage();
}
