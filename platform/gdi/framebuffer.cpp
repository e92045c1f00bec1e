#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/gdi/rasterizer.h"

void Framebuffer::resize(int width, int height, std::uint32_t fill) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(std::size_t(width_) * height_, fill);
}

void Framebuffer::fill(std::uint32_t value) {
    std::fill(pixels_.begin(), pixels_.end(), value);
}

bool SaveFramebufferPng(const Framebuffer& framebuffer, const std::string& path,
                        std::string* error) {
    raster::Rasterizer* engine = raster::GetRasterizer();
    if (!engine) {
        if (error)
            *error = "cannot write " + path +
                     ": no PNG writer is installed (the program starts "
                     "one with its Qt application)";
        return false;
    }
    return engine->WritePng(framebuffer.data(), framebuffer.width(), framebuffer.height(), path,
                            error);
}
