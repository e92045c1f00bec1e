// PNG encoding through libpng, into memory. A picture of at most 256 colours (a sky map has a
// handful) becomes a palette image of as few bits a pixel as its colours need (1, 2, 4 or 8);
// any other a true-colour image. Rows are converted one at a time as libpng takes them.
// Palette rows go unfiltered (filters rarely pay on indices) and true-colour rows use the Sub
// filter; deflate looks for runs only (Z_RLE), which is what a dark sky with a few dots and lines
// is made of: several times faster than the default search and, for a sky map, about as small as
// the default level (always smaller than a true-colour file of it).
#include <png.h>
#include <zlib.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/kernel/atomic_file.h"

namespace {

constexpr int kCompressionLevel = 1; // with Z_RLE the level only says "compress"

// The colours of a picture, in order of first appearance, while there are at most 256.
class Palette {
  public:
    // The index of `pixel`, adding it; -1 once a 257th colour turns up.
    int IndexOf(std::uint32_t pixel) {
        if (count_ > 0 && pixel == lastPixel_)
            return lastIndex_;
        std::size_t slot = Hash(pixel);
        while (used_[slot]) {
            if (keys_[slot] == pixel) {
                lastPixel_ = pixel;
                lastIndex_ = values_[slot];
                return lastIndex_;
            }
            slot = (slot + 1) & (kSlots - 1);
        }
        if (count_ == 256)
            return -1;
        used_[slot] = true;
        keys_[slot] = pixel;
        values_[slot] = std::uint8_t(count_);
        colours_[std::size_t(count_)] = pixel;
        lastPixel_ = pixel;
        lastIndex_ = count_;
        return count_++;
    }
    int Count() const { return count_; }
    std::uint32_t Colour(int i) const { return colours_[std::size_t(i)]; }

  private:
    static constexpr std::size_t kSlots = 1024; // a power of two, well above 256
    static std::size_t Hash(std::uint32_t p) { return ((p * 2654435761u) >> 22) & (kSlots - 1); }

    std::array<std::uint32_t, kSlots> keys_{};
    std::array<std::uint8_t, kSlots> values_{};
    std::array<bool, kSlots> used_{};
    std::array<std::uint32_t, 256> colours_{};
    int count_ = 0;
    std::uint32_t lastPixel_ = 0;
    int lastIndex_ = 0;
};

struct Output {
    std::vector<std::uint8_t>* bytes;
    std::string message;
};

void WriteBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Output*>(png_get_io_ptr(png));
    out->bytes->insert(out->bytes->end(), data, data + length);
}

void Flush(png_structp) {}

void OnError(png_structp png, png_const_charp message) {
    auto* out = static_cast<Output*>(png_get_error_ptr(png));
    out->message = message ? message : "unknown libpng error";
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Everything libpng touches after its setjmp lives here, outside the function that calls setjmp.
struct Encoding {
    const std::uint32_t* pixels; // a 32-bit picture, or
    const Framebuffer* indexed;  // an indexed framebuffer
    int width;
    int height;
    Palette palette;
    bool paletted = true;
    int bitDepth = 8; // of a palette image: the fewest bits a pixel that hold every index
    // Of an indexed framebuffer: the PNG's index of each of its palette's (those it uses), or
    // the framebuffer's own palette as it is (`sameIndices`).
    std::array<std::uint8_t, 256> remap{};
    bool sameIndices = false;
};

// The end of the run of `colour` that starts at `from`: the first index at or after it (below
// `count`) whose pixel is another colour, or `count`.
std::size_t RunEnd(const std::uint32_t* pixels, std::size_t from, std::size_t count,
                   std::uint32_t colour) {
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi32(int(colour));
    for (; i + 4 <= count; i += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
        const int same = _mm_movemask_epi8(_mm_cmpeq_epi32(four, wanted));
        if (same != 0xFFFF)
            return i + std::size_t(__builtin_ctz(unsigned(~same) & 0xFFFFu) / 4);
    }
#endif
    while (i < count && pixels[i] == colour)
        ++i;
    return i;
}

// The end of the run of index `value` that starts at `from` (as RunEnd, a byte a pixel).
std::size_t ByteRunEnd(const std::uint8_t* bytes, std::size_t from, std::size_t count,
                       std::uint8_t value) {
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(char(value));
    for (; i + 16 <= count; i += 16) {
        const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const int same = _mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, wanted));
        if (same != 0xFFFF)
            return i + std::size_t(__builtin_ctz(unsigned(~same) & 0xFFFFu));
    }
#endif
    while (i < count && bytes[i] == value)
        ++i;
    return i;
}

int BitDepthFor(int colours) {
    return colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8;
}

// Collects the palette (until a 257th colour shows it cannot be one) and picks the bit depth.
void ChoosePalette(Encoding& e) {
    const std::size_t count = std::size_t(e.width) * std::size_t(e.height);
    if (e.indexed) {
        // The colours the indices use, in the order they first appear (as a 32-bit picture of
        // the same pixels would have them).
        std::array<bool, 256> seen{};
        const std::uint8_t* indices = e.indexed->indices();
        for (std::size_t i = 0; i < count;) {
            const std::uint8_t index = indices[i];
            if (!seen[index]) {
                seen[index] = true;
                e.remap[index] = std::uint8_t(e.palette.IndexOf(e.indexed->paletteColour(index)));
            }
            i = ByteRunEnd(indices, i + 1, count, index);
        }
        e.bitDepth = BitDepthFor(e.palette.Count());
        // Colours drawn over since cost nothing in the file unless they need more bits a pixel:
        // then the framebuffer's palette is the file's, and its rows need only packing.
        const int all = e.indexed->paletteSize();
        if (BitDepthFor(all) == e.bitDepth) {
            e.sameIndices = true;
            e.palette = Palette();
            for (int i = 0; i < all; ++i) {
                e.palette.IndexOf(e.indexed->paletteColour(i));
                e.remap[std::size_t(i)] = std::uint8_t(i);
            }
        }
        return;
    }
    for (std::size_t i = 0; i < count;) {
        const std::uint32_t colour = e.pixels[i];
        if (e.palette.IndexOf(colour) < 0) {
            e.paletted = false;
            return;
        }
        i = RunEnd(e.pixels, i + 1, count, colour);
    }
    e.bitDepth = BitDepthFor(e.palette.Count());
}

// A row of an indexed framebuffer as the PNG's indices, packed `bitDepth` to a byte.
void ConvertIndexedRow(const Encoding& e, int y, std::vector<std::uint8_t>& row) {
    const std::uint8_t* from = e.indexed->indexRow(y);
    const std::size_t width = std::size_t(e.width);
    const auto& map = e.remap;
    if (e.sameIndices && e.bitDepth == 8) {
        std::memcpy(row.data(), from, width);
        return;
    }
    if (e.sameIndices && e.bitDepth == 4) {
        std::size_t x = 0;
#if defined(__SSE2__)
        // Sixteen indices into eight bytes: each pair (low byte first) as (first << 4) | second.
        const __m128i low = _mm_set1_epi16(0x00FF);
        for (; x + 16 <= width; x += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
            const __m128i pairs =
                _mm_or_si128(_mm_slli_epi16(_mm_and_si128(v, low), 4), _mm_srli_epi16(v, 8));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(row.data() + x / 2),
                             _mm_packus_epi16(pairs, pairs));
        }
#endif
        for (; x + 2 <= width; x += 2)
            row[x / 2] = std::uint8_t(from[x] << 4 | from[x + 1]);
        if (x < width)
            row[x / 2] = std::uint8_t(from[x] << 4);
        return;
    }
    switch (e.bitDepth) {
    case 8:
        for (std::size_t x = 0; x < width; ++x)
            row[x] = map[from[x]];
        return;
    case 4: {
        std::size_t x = 0;
        for (; x + 2 <= width; x += 2)
            row[x / 2] = std::uint8_t(map[from[x]] << 4 | map[from[x + 1]]);
        if (x < width)
            row[x / 2] = std::uint8_t(map[from[x]] << 4);
        return;
    }
    default: {
        const int depth = e.bitDepth, perByte = 8 / depth;
        std::fill(row.begin(), row.end(), 0);
        for (std::size_t x = 0; x < width; ++x)
            row[x / std::size_t(perByte)] |=
                std::uint8_t(map[from[x]] << (8 - depth * int(x % std::size_t(perByte) + 1)));
    }
    }
}

// One row of the picture as the PNG stores it, before filtering: palette indices packed
// `bitDepth` to a byte (leftmost pixel in the high bits), or R, G, B bytes.
void ConvertRow(Encoding& e, int y, std::vector<std::uint8_t>& row) {
    if (e.indexed) {
        ConvertIndexedRow(e, y, row);
        return;
    }
    const std::uint32_t* pixels = e.pixels + std::size_t(y) * std::size_t(e.width);
    if (!e.paletted) {
        for (int x = 0; x < e.width; ++x) {
            const std::uint32_t p = pixels[x];
            row[3 * std::size_t(x)] = std::uint8_t(p >> 16);
            row[3 * std::size_t(x) + 1] = std::uint8_t(p >> 8);
            row[3 * std::size_t(x) + 2] = std::uint8_t(p);
        }
        return;
    }
    const std::size_t perByte = std::size_t(8 / e.bitDepth);
    const std::size_t width = std::size_t(e.width);
    std::fill(row.begin(), row.end(), 0);
    for (std::size_t x = 0; x < width;) {
        const std::uint32_t colour = pixels[x];
        const unsigned index = unsigned(e.palette.IndexOf(colour));
        const std::size_t end = RunEnd(pixels, x + 1, width, colour);
        // Pixel by pixel up to a whole byte, whole bytes of the index repeated, then the rest.
        auto one = [&](std::size_t at) {
            const int shift = 8 - e.bitDepth * int(at % perByte + 1);
            row[at / perByte] |= std::uint8_t(index << shift);
        };
        for (; x < end && x % perByte != 0; ++x)
            one(x);
        if (const std::size_t bytes = (end - x) / perByte; bytes > 0 && index != 0) {
            const unsigned pattern = e.bitDepth == 8   ? index
                                     : e.bitDepth == 4 ? index * 0x11u
                                     : e.bitDepth == 2 ? index * 0x55u
                                                       : index * 0xFFu;
            std::memset(row.data() + x / perByte, int(pattern), bytes);
        }
        x += (end - x) / perByte * perByte;
        for (; x < end; ++x)
            one(x);
    }
}

bool Encode(Encoding& e, std::vector<std::uint8_t>& row, png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_compression_level(png, kCompressionLevel);
    png_set_compression_strategy(png, Z_RLE);
    png_set_check_for_invalid_index(png, 0); // every index written is one of the palette's
    png_set_filter(png, PNG_FILTER_TYPE_BASE, e.paletted ? PNG_FILTER_NONE : PNG_FILTER_SUB);
    png_set_IHDR(png, info, png_uint_32(e.width), png_uint_32(e.height),
                 e.paletted ? e.bitDepth : 8,
                 e.paletted ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    if (e.paletted) {
        std::array<png_color, 256> colours{};
        for (int i = 0; i < e.palette.Count(); ++i) {
            const std::uint32_t c = e.palette.Colour(i);
            colours[std::size_t(i)] = png_color{png_byte(c >> 16), png_byte(c >> 8), png_byte(c)};
        }
        png_set_PLTE(png, info, colours.data(), e.palette.Count());
    }
    png_write_info(png, info);
    for (int y = 0; y < e.height; ++y) {
        ConvertRow(e, y, row);
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    return true;
}

} // namespace

namespace {

bool EncodeAny(const std::uint32_t* pixels, const Framebuffer* indexed, int width, int height,
               std::vector<std::uint8_t>& out, std::string* error) {
    out.clear();
    if ((!pixels && !indexed) || width <= 0 || height <= 0) {
        if (error)
            *error = "cannot encode an empty picture";
        return false;
    }
    Output output{&out, {}};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &output, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        if (error)
            *error = "out of memory for the PNG encoder";
        return false;
    }
    png_set_write_fn(png, &output, WriteBytes, Flush);
    Encoding encoding{pixels, indexed, width, height, {}, true, 8, {}};
    ChoosePalette(encoding);
    const std::size_t rowBytes = encoding.paletted
                                     ? (std::size_t(width) * std::size_t(encoding.bitDepth) + 7) / 8
                                     : std::size_t(width) * 3;
    std::vector<std::uint8_t> row(rowBytes);
    out.reserve(64 * 1024);
    const bool done = Encode(encoding, row, png, info);
    png_destroy_write_struct(&png, &info);
    if (!done) {
        out.clear();
        if (error)
            *error = "cannot encode the picture as PNG: " + output.message;
        return false;
    }
    return true;
}

} // namespace

bool EncodePng(const std::uint32_t* pixels, int width, int height, std::vector<std::uint8_t>& out,
               std::string* error) {
    return EncodeAny(pixels, nullptr, width, height, out, error);
}

bool EncodePng(const Framebuffer& framebuffer, std::vector<std::uint8_t>& out, std::string* error) {
    return EncodeAny(framebuffer.indexed() ? nullptr : framebuffer.data(),
                     framebuffer.indexed() ? &framebuffer : nullptr, framebuffer.width(),
                     framebuffer.height(), out, error);
}

bool SaveFramebufferPng(const Framebuffer& framebuffer, const std::string& path,
                        std::string* error) {
    std::vector<std::uint8_t> bytes;
    if (!EncodePng(framebuffer, bytes, error))
        return false;
    // Replaced whole, or the old file stays as it was.
    return WriteFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}
