#include <algorithm>

#include "platform/gdi/gdi.h"

void Framebuffer::resize(int width, int height, std::uint32_t fill) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(std::size_t(width_) * height_, fill);
}

void Framebuffer::fill(std::uint32_t value) {
    std::fill(pixels_.begin(), pixels_.end(), value);
}
