#include <algorithm>

#include "platform/gdi/gdi.h"

void Framebuffer::resize(int width, int height, std::uint32_t fill) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    const std::size_t count = std::size_t(width_) * std::size_t(height_);
    if (fill == 0) { // the usual case: cleared in one stroke
        pixels_.clear();
        pixels_.resize(count);
    } else {
        pixels_.assign(count, fill);
    }
}

void Framebuffer::fill(std::uint32_t value) {
    std::fill(pixels_.begin(), pixels_.end(), value);
}
