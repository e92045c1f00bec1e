// A block of 32-bit pixels that device contexts draw into: a window's client area, a memory
// bitmap, a rendered map. Rows run top-down, `width` pixels each with no padding; a pixel is
// 0x00RRGGBB (the layout of QImage::Format_RGB32, so the host can show it without converting).
// Note that COLORREF is 0x00BBGGRR: convert with PixelFromColor / ColorFromPixel.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/windef.h"

class Framebuffer {
  public:
    Framebuffer() = default;
    Framebuffer(int width, int height, std::uint32_t fill = 0) { resize(width, height, fill); }

    int width() const { return width_; }
    int height() const { return height_; }
    // Pixels per row; equal to width.
    int stride() const { return width_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Changes the size in place (so pointers to this object stay valid); every pixel becomes
    // `fill`. Negative sizes count as 0.
    void resize(int width, int height, std::uint32_t fill = 0);
    void fill(std::uint32_t value);

    std::uint32_t pixel(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }
    void setPixel(int x, int y, std::uint32_t value) {
        pixels_[std::size_t(y) * width_ + x] = value;
    }
    std::uint32_t* data() { return pixels_.data(); }
    const std::uint32_t* data() const { return pixels_.data(); }
    std::uint32_t* row(int y) { return pixels_.data() + std::size_t(y) * width_; }
    const std::uint32_t* row(int y) const { return pixels_.data() + std::size_t(y) * width_; }

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

constexpr std::uint32_t PixelFromColor(COLORREF c) {
    return (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}
constexpr COLORREF ColorFromPixel(std::uint32_t p) {
    return RGB(BYTE((p >> 16) & 0xFF), BYTE((p >> 8) & 0xFF), BYTE(p & 0xFF));
}
