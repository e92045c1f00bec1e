// The compressed-file format of the distribution ("SZDD"): a 14-byte header and an LZSS body.
//
// Header: the magic "SZDD" 0x88 0xF0 0x27 0x33, the mode byte 'A', the last character of the
// file's name (which the compressed name replaces with '_'; 0 when there is none) and the expanded
// size as a 32-bit little-endian number.
//
// Body: groups of one flag byte and up to eight items, the flag's bits read from the lowest. A set
// bit is a literal byte; a clear bit is a reference of two bytes b0 b1 to the 4,096-byte window:
// position b0 | (b1 & 0xF0) << 4, length (b1 & 0x0F) + 3. The window starts filled with blanks and
// the first byte is written at position 4,080.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace lz {

constexpr std::size_t SzddHeaderSize = 14;
constexpr std::size_t SzddWindowSize = 4096;
constexpr std::uint8_t SzddMagic[8] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
constexpr std::uint8_t SzddModeA = 'A';

struct SzddHeader {
    std::uint8_t Mode = SzddModeA;
    std::uint8_t LastChar = 0;
    std::uint32_t ExpandedSize = 0;
};

enum class HeaderKind {
    Plain,       // does not begin with the magic: a file stored as it is
    Szdd,        // a whole header in mode 'A'
    Truncated,   // the magic, but fewer than 14 bytes
    UnknownMode, // the magic and a mode other than 'A'
};

// Reads the header from the first bytes of a file (any number of them).
HeaderKind ParseSzddHeader(std::span<const std::uint8_t> first, SzddHeader* header);
void WriteSzddHeader(const SzddHeader& header, std::uint8_t out[SzddHeaderSize]);

// The whole compressed file for `data`: the header with `lastChar` and the body. Files of 4 GiB and
// more do not fit the header's size field; the caller refuses them.
std::vector<std::uint8_t> CompressSzdd(std::span<const std::uint8_t> data, std::uint8_t lastChar);

// Where the expander takes the body's bytes from.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // The next byte (0..255), SourceEnd at the end, SourceError when the read failed.
    virtual int Next() = 0;
    static constexpr int SourceEnd = -1;
    static constexpr int SourceError = -2;
};

// A body held in memory.
class MemorySource final : public ByteSource {
  public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    int Next() override { return at_ < bytes_.size() ? bytes_[at_++] : SourceEnd; }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// Expands a body, pulled from its source as the output is read. The body must make exactly the
// header's expanded size: one that ends early is truncated, one that goes on past it is corrupt.
// Nothing is ever written outside the window or the caller's buffer.
class SzddExpander {
  public:
    SzddExpander(ByteSource& body, std::uint32_t expandedSize);

    enum : long {
        Truncated = -1, // the body ended before the expanded size was reached
        Corrupt = -2,   // the body holds more than the expanded size
        ReadFailed = -3,
    };
    // Up to `count` expanded bytes into `out`: answers how many (0 once the whole file is out) or
    // one of the negative results above, which then sticks.
    long Read(std::uint8_t* out, std::size_t count);
    std::uint32_t Produced() const { return produced_; }
    std::uint32_t ExpandedSize() const { return size_; }

  private:
    long Fail(long result) { return failed_ = result; }
    long Finish();

    ByteSource& body_;
    std::uint32_t size_;
    std::uint32_t produced_ = 0;
    std::uint8_t window_[SzddWindowSize];
    unsigned writeAt_ = SzddWindowSize - 16;
    unsigned flags_ = 0;     // the current flag byte, shifted as its bits are used
    unsigned flagsLeft_ = 0; // bits of it not yet used
    unsigned copyFrom_ = 0;  // a reference being copied
    unsigned copyLeft_ = 0;
    bool finished_ = false;
    long failed_ = 0;
};

} // namespace lz
