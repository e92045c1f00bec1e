#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "platform/gdi/gdi.h"

namespace {

template <class T> T* Allocate(std::size_t count, bool zeroed) {
    if (count == 0)
        return nullptr;
    // calloc takes fresh pages from the system already cleared, so a large framebuffer is not
    // written twice (cleared, then filled).
    void* p = zeroed ? std::calloc(count, sizeof(T)) : std::malloc(count * sizeof(T));
    if (!p)
        throw std::bad_alloc();
    return static_cast<T*>(p);
}

} // namespace

Framebuffer::Framebuffer(const Framebuffer& other) {
    *this = other;
}

Framebuffer& Framebuffer::operator=(const Framebuffer& other) {
    if (this == &other)
        return *this;
    const std::size_t count = std::size_t(other.width_) * std::size_t(other.height_);
    width_ = other.width_;
    height_ = other.height_;
    preferred_ = other.preferred_;
    format_ = other.format_;
    generation_ = other.generation_;
    drawnAll_ = true;
    filled_ = false;
    pixels_.reset();
    indices_.reset();
    palette_.reset();
    if (other.indexed()) {
        indices_.reset(Allocate<std::uint8_t>(count, false));
        if (count)
            std::memcpy(indices_.get(), other.indices_.get(), count);
        palette_ = std::make_unique<Palette>(*other.palette_);
    } else {
        pixels_.reset(Allocate<std::uint32_t>(count, false));
        if (count)
            std::memcpy(pixels_.get(), other.pixels_.get(), count * sizeof(std::uint32_t));
    }
    return *this;
}

Framebuffer::Framebuffer(Framebuffer&& other) noexcept {
    *this = std::move(other);
}

Framebuffer& Framebuffer::operator=(Framebuffer&& other) noexcept {
    if (this == &other)
        return *this;
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    preferred_ = other.preferred_;
    format_ = other.format_;
    generation_ = std::max(generation_, other.generation_) + 1; // other indices, other colours
    pixels_ = std::move(other.pixels_);
    indices_ = std::move(other.indices_);
    palette_ = std::move(other.palette_);
    other.format_ = Format::Rgb32; // empty, and holds no palette
    drawnAll_ = true;
    filled_ = false;
    return *this;
}

void Framebuffer::startPalette(std::uint32_t first) {
    if (!palette_)
        palette_ = std::make_unique<Palette>();
    else
        *palette_ = Palette();
    format_ = Format::Indexed8;
    ++generation_;
    lookUp(first); // index 0
}

int Framebuffer::lookUp(std::uint32_t value) {
    Palette& p = *palette_;
    std::size_t slot = ((value * 2654435761u) >> 22) & (Palette::kSlots - 1);
    while (p.slotIndex[slot] != 0) {
        if (p.slotValue[slot] == value) {
            p.lastValue = value;
            p.lastIndex = p.slotIndex[slot] - 1;
            return p.lastIndex;
        }
        slot = (slot + 1) & (Palette::kSlots - 1);
    }
    if (p.size == 256)
        return -1;
    p.slotValue[slot] = value;
    p.slotIndex[slot] = std::uint16_t(p.size + 1);
    p.colours[std::size_t(p.size)] = value;
    p.lastValue = value;
    p.lastIndex = p.size;
    return p.size++;
}

void Framebuffer::allocate(std::size_t count, std::uint32_t fill) {
    drawnAll_ = true;
    filled_ = false;
    pixels_.reset();
    indices_.reset();
    if (preferred_ == Format::Indexed8) {
        startPalette(fill);
        indices_.reset(Allocate<std::uint8_t>(count, true));
        return;
    }
    palette_.reset();
    format_ = Format::Rgb32;
    pixels_.reset(Allocate<std::uint32_t>(count, fill == 0));
    if (fill != 0)
        std::fill(pixels_.get(), pixels_.get() + count, fill);
}

void Framebuffer::resize(int width, int height, std::uint32_t fill) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    allocate(std::size_t(width_) * std::size_t(height_), fill);
}

void Framebuffer::resizeKeeping(int width, int height) {
    Framebuffer fresh(preferred_);
    fresh.resize(width, height, 0);
    const int cw = std::min(width_, fresh.width_), ch = std::min(height_, fresh.height_);
    const bool keeps = cw > 0 && ch > 0;
    if (keeps && indexed() && fresh.indexed()) {
        // The old palette goes on; its black is where nothing was kept.
        fresh.palette_ = std::make_unique<Palette>(*palette_);
        int black = fresh.indexOf(0);
        if (black < 0) {
            fresh.toRgb32();
        } else if (black != 0) {
            std::memset(fresh.indices_.get(), black,
                        std::size_t(fresh.width_) * std::size_t(fresh.height_));
        }
    } else if (keeps && fresh.indexed()) {
        // Pixels of more colours than a palette holds stay 32-bit values.
        fresh.toRgb32();
    }
    for (int y = 0; keeps && y < ch; ++y) {
        if (fresh.indexed())
            std::memcpy(fresh.indexRow(y), indexRow(y), std::size_t(cw));
        else
            readSpan(y, 0, cw, fresh.row(y));
    }
    const Format preferred = preferred_;
    *this = std::move(fresh);
    preferred_ = preferred;
}

void Framebuffer::startTracking() {
    tilesAcross_ = (width_ + kDrawnTileWidth - 1) / kDrawnTileWidth;
    const std::size_t tiles = std::size_t(tilesAcross_) *
                              std::size_t((height_ + kDrawnTileHeight - 1) / kDrawnTileHeight);
    drawn_.reset(new std::uint8_t[std::max<std::size_t>(tiles, 1)]());
    drawnAll_ = false;
}

void Framebuffer::forgetDrawn() {
    startTracking();
    filled_ = false;
}

bool Framebuffer::drawnIn(int x0, int y0, int x1, int y1) const {
    if (drawnAll_)
        return true;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_);
    y1 = std::min(y1, height_);
    for (int ty = y0 / kDrawnTileHeight; ty <= (y1 - 1) / kDrawnTileHeight && y0 < y1; ++ty)
        for (int tx = x0 / kDrawnTileWidth; tx <= (x1 - 1) / kDrawnTileWidth && x0 < x1; ++tx)
            if (drawn_[std::size_t(ty) * std::size_t(tilesAcross_) + std::size_t(tx)])
                return true;
    return false;
}

void Framebuffer::noteDrawn(int x0, int y0, int x1, int y1) {
    if (drawnAll_)
        return;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_);
    y1 = std::min(y1, height_);
    if (x0 >= x1 || y0 >= y1)
        return;
    for (int ty = y0 / kDrawnTileHeight; ty <= (y1 - 1) / kDrawnTileHeight; ++ty)
        std::memset(drawn_.get() + std::size_t(ty) * std::size_t(tilesAcross_) +
                        std::size_t(x0 / kDrawnTileWidth),
                    1, std::size_t((x1 - 1) / kDrawnTileWidth - x0 / kDrawnTileWidth + 1));
}

void Framebuffer::fill(std::uint32_t value) {
    // Every tile holds `value` now: what was drawn before is gone.
    startTracking();
    filled_ = true;
    fillValue_ = value;
    const std::size_t count = std::size_t(width_) * std::size_t(height_);
    if (indexed() && palette_->size < kKeptPalette) {
        // A window erased again and again keeps its palette while that is small, so that an
        // index keeps its colour across the erase (see paletteGeneration).
        if (const int index = indexOf(value); index >= 0) {
            if (count)
                std::memset(indices_.get(), index, count);
            return;
        }
    }
    if (preferred_ == Format::Indexed8) {
        if (!indexed()) {
            pixels_.reset();
            indices_.reset(Allocate<std::uint8_t>(count, false));
        }
        startPalette(value);
        if (count)
            std::memset(indices_.get(), 0, count);
        return;
    }
    std::fill(pixels_.get(), pixels_.get() + count, value);
}

void Framebuffer::fillSpan(int y, int x0, int x1, std::uint32_t value) {
    if (x1 <= x0)
        return;
    noteDrawn(x0, y, x1, y + 1);
    if (indexed()) {
        const int index = indexOf(value);
        if (index >= 0) {
            std::memset(indices_.get() + std::size_t(y) * std::size_t(width_) + std::size_t(x0),
                        index, std::size_t(x1 - x0));
            return;
        }
    }
    std::uint32_t* r = pixelsForDrawing() + std::size_t(y) * std::size_t(width_);
    std::fill(r + x0, r + x1, value);
}

void Framebuffer::readSpan(int y, int x0, int x1, std::uint32_t* out) const {
    if (x1 <= x0)
        return;
    if (!indexed()) {
        std::memcpy(out, row(y) + x0, std::size_t(x1 - x0) * sizeof *out);
        return;
    }
    const std::uint8_t* from = indexRow(y) + x0;
    const std::uint32_t* colours = palette_->colours.data();
    for (int i = 0; i < x1 - x0; ++i)
        out[i] = colours[from[i]];
}

void Framebuffer::toRgb32() {
    if (!indexed())
        return;
    const std::size_t count = std::size_t(width_) * std::size_t(height_);
    pixels_.reset(Allocate<std::uint32_t>(count, false));
    const std::uint32_t* colours = palette_->colours.data();
    for (std::size_t i = 0; i < count; ++i)
        pixels_[i] = colours[indices_[i]];
    indices_.reset();
    palette_.reset();
    format_ = Format::Rgb32;
    drawnAll_ = true; // other storage: whoever shows it reads it again
}
