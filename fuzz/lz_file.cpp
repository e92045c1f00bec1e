// The LZ calls on file handles, as noxlz and the installer use them, on hostile files: any bytes
// as a file (compressed or plain), opened with LZInit and read with LZRead in chunks of varying
// sizes, moved in with LZSeek (forward and back), and copied whole with LZCopy onto another
// file. A read never makes more than the file expands to, a seek lands where it was asked or
// fails, a copy writes exactly what it answers, and every handle is closed again.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/lz/lzexpand.h"
#include "platform/lz/szdd.h"

namespace {

int MemoryFile(const std::uint8_t* data, std::size_t size) {
    const int fd = memfd_create("fuzz", MFD_CLOEXEC);
    if (fd < 0)
        std::abort();
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = write(fd, data + done, size - done);
        if (n <= 0)
            std::abort();
        done += std::size_t(n);
    }
    return fd;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lz::SzddHeader header;
    const lz::HeaderKind kind = lz::ParseSzddHeader({data, size}, &header);
    const std::uint64_t expanded = kind == lz::HeaderKind::Szdd ? header.ExpandedSize : size;

    // The whole copy onto another file.
    const int source = MemoryFile(data, size);
    const int target = MemoryFile(nullptr, 0);
    std::uint64_t copied = 0;
    const LONG result = LZCopyCounted(source, target, &copied);
    const off_t written = lseek(target, 0, SEEK_END);
    if (written != off_t(copied) || copied > expanded || (result == 0 && copied != expanded))
        std::abort();
    if (LZErrorText(result)[0] == '\0')
        std::abort();
    close(target);

    // Reads and seeks through an LZ handle (or the plain file's own).
    const HFILE file = LZInit(source);
    if (file < 0) {
        if (kind == lz::HeaderKind::Plain || kind == lz::HeaderKind::Szdd)
            std::abort(); // a whole header or no magic always opens
        close(source);
        return 0;
    }
    static char buffer[8192];
    std::uint64_t total = 0;
    int chunk = 1 + int(size % 251);
    for (int step = 0; step < 64; ++step) {
        const int n = LZRead(file, buffer, chunk);
        if (n < 0)
            break;
        if (n > chunk)
            std::abort();
        total += std::uint64_t(n);
        if (total > expanded)
            std::abort();
        if (n == 0)
            break;
        chunk = chunk * 7 % 8191 + 1;
    }
    // Seeks to places taken from the input's last bytes.
    for (std::size_t i = 0; i < 4 && i < size; ++i) {
        const LONG offset = LONG(data[size - 1 - i]) * LONG(1 + i * 37);
        const int origin = int(data[i] % 3);
        const LONG at = LZSeek(file, offset, origin);
        if (file != source && at >= 0 && std::uint64_t(at) > expanded)
            std::abort(); // (a plain file's own seek may go past its end, as lseek does)
    }
    if (file != source)
        LZClose(file); // closes the file it owns
    else
        close(source);
    return 0;
}
