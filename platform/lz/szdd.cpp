// The SZDD header, the LZSS compressor and the expander.
#include "platform/lz/szdd.h"

#include <algorithm>
#include <cstring>

namespace lz {

namespace {

constexpr unsigned MinMatch = 3;
constexpr unsigned MaxMatch = 18;          // four bits of length above the minimum
constexpr unsigned MaxDistance = 4095;     // a reference never reaches the byte being written
constexpr unsigned FirstWrite = 4096 - 16; // where the window gets the file's first byte
constexpr unsigned ChainLimit = 256;       // candidates tried per position: ratio against time
constexpr unsigned HashBits = 14;

unsigned Hash3(const std::uint8_t* p) {
    return ((unsigned(p[0]) << 10) ^ (unsigned(p[1]) << 5) ^ p[2]) & ((1u << HashBits) - 1);
}

} // namespace

HeaderKind ParseSzddHeader(std::span<const std::uint8_t> first, SzddHeader* header) {
    std::size_t magic = std::min(first.size(), sizeof SzddMagic);
    if (first.size() < sizeof SzddMagic || std::memcmp(first.data(), SzddMagic, magic) != 0)
        return HeaderKind::Plain;
    if (first.size() < SzddHeaderSize)
        return HeaderKind::Truncated;
    SzddHeader h;
    h.Mode = first[8];
    h.LastChar = first[9];
    h.ExpandedSize = std::uint32_t(first[10]) | std::uint32_t(first[11]) << 8 |
                     std::uint32_t(first[12]) << 16 | std::uint32_t(first[13]) << 24;
    if (header)
        *header = h;
    return h.Mode == SzddModeA ? HeaderKind::Szdd : HeaderKind::UnknownMode;
}

void WriteSzddHeader(const SzddHeader& header, std::uint8_t out[SzddHeaderSize]) {
    std::memcpy(out, SzddMagic, sizeof SzddMagic);
    out[8] = header.Mode;
    out[9] = header.LastChar;
    for (int i = 0; i < 4; ++i)
        out[10 + i] = std::uint8_t(header.ExpandedSize >> (8 * i));
}

std::vector<std::uint8_t> CompressSzdd(std::span<const std::uint8_t> data, std::uint8_t lastChar) {
    std::vector<std::uint8_t> out(SzddHeaderSize);
    WriteSzddHeader({SzddModeA, lastChar, std::uint32_t(data.size())}, out.data());
    out.reserve(SzddHeaderSize + data.size() + data.size() / 8 + 1);

    // The window's starting blanks come first, so that references may reach into them exactly
    // as the expander's window holds them.
    const std::size_t prefix = SzddWindowSize;
    std::vector<std::uint8_t> text(prefix + data.size() + 2, ' ');
    std::copy(data.begin(), data.end(), text.begin() + prefix);
    const std::size_t end = prefix + data.size();

    std::vector<std::int64_t> head(std::size_t(1) << HashBits, -1);
    std::vector<std::int64_t> previous(SzddWindowSize, -1);
    auto insert = [&](std::size_t at) {
        if (at + MinMatch > end)
            return;
        unsigned h = Hash3(&text[at]);
        previous[at % SzddWindowSize] = head[h];
        head[h] = std::int64_t(at);
    };
    for (std::size_t at = prefix - MaxDistance; at < prefix; ++at)
        insert(at);

    std::size_t flagAt = 0;
    unsigned bit = 8;
    auto item = [&](bool literal) {
        if (bit == 8) {
            flagAt = out.size();
            out.push_back(0);
            bit = 0;
        }
        if (literal)
            out[flagAt] |= std::uint8_t(1u << bit);
        ++bit;
    };

    std::size_t at = prefix;
    while (at < end) {
        unsigned longest = 0;
        std::size_t from = 0;
        unsigned limit = unsigned(std::min<std::size_t>(MaxMatch, end - at));
        if (limit >= MinMatch) {
            std::int64_t candidate = head[Hash3(&text[at])];
            std::int64_t last = std::int64_t(at);
            for (unsigned tries = 0; candidate >= 0 && tries < ChainLimit; ++tries) {
                if (candidate >= last || at - std::size_t(candidate) > MaxDistance)
                    break; // out of the window, or a slot reused by a later position
                unsigned length = 0;
                while (length < limit && text[std::size_t(candidate) + length] == text[at + length])
                    ++length;
                if (length > longest) {
                    longest = length;
                    from = std::size_t(candidate);
                    if (length == limit)
                        break;
                }
                last = candidate;
                candidate = previous[std::size_t(candidate) % SzddWindowSize];
            }
        }
        if (longest >= MinMatch) {
            unsigned position = unsigned(from - prefix + FirstWrite) % SzddWindowSize;
            item(false);
            out.push_back(std::uint8_t(position & 0xFF));
            out.push_back(std::uint8_t(((position >> 4) & 0xF0) | (longest - MinMatch)));
            for (unsigned i = 0; i < longest; ++i)
                insert(at + i);
            at += longest;
        } else {
            item(true);
            out.push_back(text[at]);
            insert(at);
            ++at;
        }
    }
    return out;
}

SzddExpander::SzddExpander(ByteSource& body, std::uint32_t expandedSize)
    : body_(body), size_(expandedSize) {
    std::memset(window_, ' ', sizeof window_);
}

long SzddExpander::Finish() {
    if (finished_)
        return 0;
    if (copyLeft_ > 0)
        return Fail(Corrupt);
    int next = body_.Next();
    if (next == ByteSource::SourceError)
        return Fail(ReadFailed);
    if (next != ByteSource::SourceEnd)
        return Fail(Corrupt);
    finished_ = true;
    return 0;
}

long SzddExpander::Read(std::uint8_t* out, std::size_t count) {
    if (failed_)
        return failed_;
    std::size_t n = 0;
    // A failure after some bytes were made answers those bytes first, then sticks.
    auto failAfter = [&](long result) -> long {
        failed_ = result;
        return n > 0 ? long(n) : result;
    };
    auto fetch = [&](int& byte) -> long {
        byte = body_.Next();
        if (byte >= 0)
            return 0;
        return byte == ByteSource::SourceEnd ? Truncated : ReadFailed;
    };
    while (n < count && produced_ < size_) {
        std::uint8_t c;
        if (copyLeft_ > 0) {
            c = window_[copyFrom_];
            copyFrom_ = (copyFrom_ + 1) % SzddWindowSize;
            --copyLeft_;
        } else {
            if (flagsLeft_ == 0) {
                int flags;
                if (long bad = fetch(flags))
                    return failAfter(bad);
                flags_ = unsigned(flags);
                flagsLeft_ = 8;
            }
            bool literal = flags_ & 1;
            flags_ >>= 1;
            --flagsLeft_;
            int b0, b1;
            if (long bad = fetch(b0))
                return failAfter(bad);
            if (literal) {
                c = std::uint8_t(b0);
            } else {
                if (long bad = fetch(b1))
                    return failAfter(bad);
                copyFrom_ = unsigned(b0) | (unsigned(b1 & 0xF0) << 4);
                copyLeft_ = unsigned(b1 & 0x0F) + MinMatch;
                continue;
            }
        }
        window_[writeAt_] = c;
        writeAt_ = (writeAt_ + 1) % SzddWindowSize;
        out[n++] = c;
        ++produced_;
    }
    if (n == 0 && produced_ == size_)
        return Finish();
    return long(n);
}

} // namespace lz
