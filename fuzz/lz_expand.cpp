// The LZ expander on hostile files: any bytes as a whole compressed file, expanded in memory with
// reads of varying sizes. It must end, never make more than the header's size, and keep a failure
// once it has answered one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/lz/szdd.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> file(data, size);
    lz::SzddHeader header;
    if (lz::ParseSzddHeader(file, &header) != lz::HeaderKind::Szdd)
        return 0;
    lz::MemorySource body(file.subspan(lz::SzddHeaderSize));
    lz::SzddExpander expander(body, header.ExpandedSize);
    static std::uint8_t out[4096];
    std::uint64_t total = 0;
    std::size_t chunk = 1 + (size % 97);
    // Each read consumes input or ends, and the body yields at most 18 bytes for each 2 of input.
    for (;;) {
        long n = expander.Read(out, chunk);
        if (n < 0) {
            if (expander.Read(out, chunk) != n)
                std::abort();
            break;
        }
        if (n == 0)
            break;
        total += std::uint64_t(n);
        if (total > header.ExpandedSize || total > 9 * std::uint64_t(size) + 18)
            std::abort();
        chunk = chunk % 4096 + 1;
    }
    return 0;
}
