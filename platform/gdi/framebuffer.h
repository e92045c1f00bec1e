// A block of pixels that device contexts draw into: a window's client area, a memory bitmap, a
// rendered map. Rows run top-down, `width` pixels each with no padding. A pixel's value is
// 0x00RRGGBB (the layout of QImage::Format_RGB32); note that COLORREF is 0x00BBGGRR: convert
// with PixelFromColor / ColorFromPixel.
//
// Two ways of storing them:
// - Rgb32: four bytes a pixel, the value itself (bitmaps, pictures, captures);
// - Indexed8: one byte a pixel, an index into a palette of at most 256 values, in the order they
//   were first drawn (windows: a chart is drawn in a handful of colours, so a large one takes a
//   quarter of the memory and its PNG rows are ready but for the packing). Writing a 257th
//   value turns the framebuffer into Rgb32 first, so every picture can be drawn; resizing or
//   filling it whole makes it indexed again.
// pixel() and setPixel() work on either. row() and data() are the Rgb32 pixels: on an indexed
// framebuffer the non-const ones turn it into Rgb32, the const ones answer null.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/windef.h"

class Framebuffer {
  public:
    enum class Format { Rgb32, Indexed8 };

    Framebuffer() = default;
    // An empty framebuffer that takes `format` whenever it is resized.
    explicit Framebuffer(Format format) : preferred_(format) {}
    Framebuffer(int width, int height, std::uint32_t fill = 0, Format format = Format::Rgb32)
        : preferred_(format), format_(format) {
        resize(width, height, fill);
    }
    Framebuffer(const Framebuffer& other);
    Framebuffer& operator=(const Framebuffer& other);
    Framebuffer(Framebuffer&& other) noexcept;
    Framebuffer& operator=(Framebuffer&& other) noexcept;

    int width() const { return width_; }
    int height() const { return height_; }
    // Pixels per row; equal to width.
    int stride() const { return width_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    Format format() const { return format_; }
    bool indexed() const { return format_ == Format::Indexed8; }

    // Changes the size in place (so pointers to this object stay valid) in the format the
    // framebuffer was made for; every pixel becomes `fill`. Negative sizes count as 0.
    void resize(int width, int height, std::uint32_t fill = 0);
    // Changes the size keeping the pixels that still fit; the new ones are 0 (black).
    void resizeKeeping(int width, int height);
    // Every pixel becomes `value` (an indexed framebuffer with more than a few colours starts its
    // palette again).
    void fill(std::uint32_t value);
    // Pixels x0 .. x1 - 1 of row y (inside the framebuffer) become `value`.
    void fillSpan(int y, int x0, int x1, std::uint32_t value);
    // Pixels x0 .. x1 - 1 of row y as values into `out`.
    void readSpan(int y, int x0, int x1, std::uint32_t* out) const;

    std::uint32_t pixel(int x, int y) const {
        const std::size_t at = std::size_t(y) * std::size_t(width_) + std::size_t(x);
        return indexed() ? palette_->colours[indices_[at]] : pixels_[at];
    }
    void setPixel(int x, int y, std::uint32_t value) {
        const std::size_t at = std::size_t(y) * std::size_t(width_) + std::size_t(x);
        if (!drawnAll_)
            drawn_[std::size_t(y / kDrawnTileHeight) * std::size_t(tilesAcross_) +
                   std::size_t(x / kDrawnTileWidth)] = 1;
        if (indexed()) {
            const int index = indexOf(value);
            if (index >= 0) {
                indices_[at] = std::uint8_t(index);
                return;
            }
            toRgb32();
        }
        pixels_[at] = value;
    }

    // Rgb32 pixels (see above). What is written through the non-const pointers counts as drawn
    // everywhere (see drawnIn).
    std::uint32_t* data() {
        toRgb32();
        drawnAll_ = true;
        return pixels_.get();
    }
    const std::uint32_t* data() const { return indexed() ? nullptr : pixels_.get(); }
    std::uint32_t* row(int y) { return data() + std::size_t(y) * std::size_t(width_); }
    const std::uint32_t* row(int y) const {
        return indexed() ? nullptr : pixels_.get() + std::size_t(y) * std::size_t(width_);
    }

    // Indexed8 storage: the indices (null when Rgb32) and the palette.
    std::uint8_t* indices() {
        drawnAll_ = true;
        return indexed() ? indices_.get() : nullptr;
    }
    const std::uint8_t* indices() const { return indexed() ? indices_.get() : nullptr; }
    std::uint8_t* indexRow(int y) { return indices() + std::size_t(y) * std::size_t(width_); }

    // What was drawn since forgetDrawn(), in tiles of kDrawnTileWidth x kDrawnTileHeight pixels
    // from the top-left corner, so that whoever shows the pixels reads only what may have
    // changed. Until the first forgetDrawn or whole fill, after a resize, a change of format or
    // a write through the non-const pointers above, every tile counts as drawn. A whole fill
    // (fill) is kept apart: the tiles drawn before it are forgotten, and filledSince says that
    // every tile not drawn since holds filledValue.
    static constexpr int kDrawnTileWidth = 64;
    static constexpr int kDrawnTileHeight = 16;
    // Whether any tile that the rectangle touches was drawn.
    bool drawnIn(int x0, int y0, int x1, int y1) const;
    bool filledSince() const { return filled_; }
    std::uint32_t filledValue() const { return fillValue_; }
    void forgetDrawn();
    // The storage for a drawing routine that writes it directly and says what it drew with
    // noteDrawn (a line walked into it).
    std::uint8_t* indicesForDrawing() { return indexed() ? indices_.get() : nullptr; }
    std::uint32_t* pixelsForDrawing() {
        toRgb32();
        return pixels_.get();
    }
    void noteDrawn(int x0, int y0, int x1, int y1);
    const std::uint8_t* indexRow(int y) const {
        return indices() + std::size_t(y) * std::size_t(width_);
    }
    int paletteSize() const { return indexed() ? palette_->size : 0; }
    std::uint32_t paletteColour(int index) const { return palette_->colours[std::size_t(index)]; }
    // The palette index of `value`, added if new; -1 when the palette is full (or the
    // framebuffer is Rgb32).
    int indexOf(std::uint32_t value) {
        if (!indexed())
            return -1;
        if (value == palette_->lastValue)
            return palette_->lastIndex;
        return lookUp(value);
    }
    // Counts the palette's fresh starts (resize, whole fill): while it stays the same, an index
    // keeps its colour.
    unsigned paletteGeneration() const { return generation_; }
    // Stores the pixels as Rgb32 from now on (until the next resize or whole fill).
    void toRgb32();

  private:
    static constexpr int kKeptPalette = 64; // a whole fill starts again only above this many
    struct Free {
        void operator()(void* p) const { std::free(p); }
    };
    int lookUp(std::uint32_t value);
    void startPalette(std::uint32_t first);
    void allocate(std::size_t count, std::uint32_t fill);

    int width_ = 0;
    int height_ = 0;
    Format preferred_ = Format::Rgb32;
    Format format_ = Format::Rgb32;
    std::unique_ptr<std::uint32_t[], Free> pixels_;
    std::unique_ptr<std::uint8_t[], Free> indices_;
    struct Palette {
        std::array<std::uint32_t, 256> colours{};
        int size = 0;
        std::uint32_t lastValue = 0; // the value last looked up (always one of the colours)
        int lastIndex = 0;
        // Where each value sits in the palette: open addressing, index + 1 (0: an empty slot).
        static constexpr std::size_t kSlots = 1024;
        std::array<std::uint32_t, kSlots> slotValue{};
        std::array<std::uint16_t, kSlots> slotIndex{};
    };
    std::unique_ptr<Palette> palette_; // while indexed
    unsigned generation_ = 0;
    // The tiles drawn (one byte each, tilesAcross_ a row) while drawnAll_ is false.
    bool drawnAll_ = true;
    int tilesAcross_ = 0;
    std::unique_ptr<std::uint8_t[]> drawn_;
    bool filled_ = false;
    std::uint32_t fillValue_ = 0;
    void startTracking(); // every tile undrawn
};

constexpr std::uint32_t PixelFromColor(COLORREF c) {
    return (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}
constexpr COLORREF ColorFromPixel(std::uint32_t p) {
    return RGB(BYTE((p >> 16) & 0xFF), BYTE((p >> 8) & 0xFF), BYTE(p & 0xFF));
}
