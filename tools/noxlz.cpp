// noxlz: compresses a file into the distribution's LZ format and expands one, through the
// platform's LZ layer.
//
//   noxlz compress IN OUT   OUT is IN in the SZDD format, with IN's last character in the header
//   noxlz expand IN OUT     OUT is IN expanded (a plain IN is copied as it is)
//
// Exit status 0 on success; otherwise a message on standard error and 1. OUT appears whole or not
// at all: it is written to a temporary file in its own folder and renamed when complete.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/kernel/files.h"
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

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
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

// The output, written under a temporary name beside its final place.
class Output {
  public:
    explicit Output(std::string path) : path_(std::move(path)) {
        temp_ = FolderOf(path_) + "/." + BaseName(path_) + ".noxlz-XXXXXX";
        fd_ = mkstemp(temp_.data());
    }
    ~Output() {
        if (fd_ >= 0)
            close(fd_);
        if (!done_ && fd_ >= 0)
            unlink(temp_.c_str());
    }
    bool Opened() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    // Gives the file its permissions and its name; false with errno set when that fails.
    bool Commit(bool program) {
        mode_t mask = umask(0);
        umask(mask);
        mode_t mode = (program ? 0777 : 0666) & ~mask;
        if (fchmod(fd_, mode) != 0 || fsync(fd_) != 0)
            return false;
        int fd = fd_;
        fd_ = -1;
        if (close(fd) != 0) {
            unlink(temp_.c_str());
            done_ = true;
            return false;
        }
        if (rename(temp_.c_str(), path_.c_str()) != 0) {
            int error = errno;
            unlink(temp_.c_str());
            errno = error;
            done_ = true;
            return false;
        }
        done_ = true;
        return true;
    }

  private:
    std::string path_, temp_;
    int fd_ = -1;
    bool done_ = false;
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

std::string LzMessage(LONG result) {
    switch (result) {
    case LZERROR_READ:
        return "it is truncated or corrupt, or cannot be read";
    case LZERROR_UNKNOWNALG:
        return "it is compressed in a mode other than 'A'";
    case LZERROR_GLOBALLOC:
        return "out of memory";
    default:
        return "error " + std::to_string(result);
    }
}

// The input, when it is a regular file (a folder or a named pipe is refused at once).
int OpenInput(const std::string& in) {
    std::string why;
    int fd = OpenRegularFile(in, &why);
    if (fd < 0)
        Fail("cannot open " + in + ": " + why);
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
        return Fail("cannot read " + in + ": " + std::strerror(error));
    if (data.size() > 0xFFFFFFFFull)
        return Fail(in + " is too large (4 GiB or more) for the compressed format");
    std::string name = BaseName(in);
    std::uint8_t last = name.empty() ? 0 : std::uint8_t(name.back());
    std::vector<std::uint8_t> packed = lz::CompressSzdd(data, last);
    Output output(out);
    if (!output.Opened())
        return Fail("cannot create " + out + ": " + std::strerror(errno));
    if (!WriteWhole(output.Fd(), packed) || !output.Commit(false))
        return Fail("cannot write " + out + ": " + std::strerror(errno));
    return 0;
}

int Expand(const std::string& in, const std::string& out) {
    int fd = OpenInput(in);
    if (fd < 0)
        return 1;
    char expanded[260];
    GetExpandedName(in.c_str(), expanded);
    Output output(out);
    if (!output.Opened()) {
        int error = errno;
        close(fd);
        return Fail("cannot create " + out + ": " + std::strerror(error));
    }
    LONG result = LZCopy(fd, output.Fd());
    const int writeError = errno;
    close(fd);
    if (result == LZERROR_WRITE)
        return Fail("cannot write " + out + ": " +
                    (writeError ? std::strerror(writeError) : "the file takes no more bytes"));
    if (result < 0)
        return Fail("cannot expand " + in + ": " + LzMessage(result));
    if (!output.Commit(NamesAProgram(BaseName(out)) || NamesAProgram(BaseName(expanded))))
        return Fail("cannot write " + out + ": " + std::strerror(errno));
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
