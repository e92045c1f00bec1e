// PNG encoding through libpng, into memory. A picture of at most 256 colours (a sky map has a
// handful) becomes an 8-bit palette image, one byte per pixel; any other a true-colour image.
// Palette rows go unfiltered (filters rarely pay on indices) and true-colour rows use the Sub
// filter; deflate looks for runs only (Z_RLE), which is what a dark sky with a few dots and lines
// is made of: several times faster than the default search and, for a sky map, about as small as
// the default level (always smaller than a true-colour file of it).
#include <png.h>
#include <zlib.h>

#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "platform/gdi/gdi.h"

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
    const std::uint32_t* pixels;
    int width;
    int height;
    Palette palette;
    bool paletted = true;
    std::vector<std::uint8_t> rows; // the picture as the PNG's rows, before filtering
};

void PrepareRows(Encoding& e) {
    const std::size_t count = std::size_t(e.width) * std::size_t(e.height);
    e.rows.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const int index = e.palette.IndexOf(e.pixels[i]);
        if (index < 0) {
            e.paletted = false;
            break;
        }
        e.rows[i] = std::uint8_t(index);
    }
    if (e.paletted)
        return;
    e.rows.resize(count * 3);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = e.pixels[i];
        e.rows[3 * i] = std::uint8_t(p >> 16);
        e.rows[3 * i + 1] = std::uint8_t(p >> 8);
        e.rows[3 * i + 2] = std::uint8_t(p);
    }
}

bool Encode(Encoding& e, png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_compression_level(png, kCompressionLevel);
    png_set_compression_strategy(png, Z_RLE);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, e.paletted ? PNG_FILTER_NONE : PNG_FILTER_SUB);
    png_set_IHDR(png, info, png_uint_32(e.width), png_uint_32(e.height), 8,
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
    const std::size_t stride = std::size_t(e.width) * (e.paletted ? 1 : 3);
    for (int y = 0; y < e.height; ++y)
        png_write_row(png, e.rows.data() + std::size_t(y) * stride);
    png_write_end(png, info);
    return true;
}

} // namespace

bool EncodePng(const std::uint32_t* pixels, int width, int height, std::vector<std::uint8_t>& out,
               std::string* error) {
    out.clear();
    if (!pixels || width <= 0 || height <= 0) {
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
    Encoding encoding{pixels, width, height, {}, true, {}};
    PrepareRows(encoding);
    const bool done = Encode(encoding, png, info);
    png_destroy_write_struct(&png, &info);
    if (!done) {
        out.clear();
        if (error)
            *error = "cannot encode the picture as PNG: " + output.message;
        return false;
    }
    return true;
}

bool SaveFramebufferPng(const Framebuffer& framebuffer, const std::string& path,
                        std::string* error) {
    std::vector<std::uint8_t> bytes;
    if (!EncodePng(framebuffer.data(), framebuffer.width(), framebuffer.height(), bytes, error))
        return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        if (error)
            *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const int savedErrno = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::remove(path.c_str());
        if (error)
            *error = "cannot write " + path + ": " + std::strerror(written ? errno : savedErrno);
        return false;
    }
    return true;
}
