// The XPM picture decoder (bitmaps, cursors and icons of the resources) on hostile text: it
// answers a picture or a message, and a picture's pixels and mask fit its size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/gdi/xpm.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    XpmPicture picture;
    std::string error;
    const bool decoded = DecodeXpm(reinterpret_cast<const char*>(data), size, picture, &error);
    if (!decoded) {
        if (error.empty())
            std::abort();
        return 0;
    }
    const std::size_t pixels =
        std::size_t(picture.pixels.width()) * std::size_t(picture.pixels.height());
    if (picture.opaque.size() != pixels)
        std::abort();
    for (int y = 0; y < picture.pixels.height(); ++y)
        for (int x = 0; x < picture.pixels.width(); ++x)
            if (!picture.opaque[std::size_t(y) * std::size_t(picture.pixels.width()) +
                                std::size_t(x)] &&
                picture.pixels.pixel(x, y) != 0)
                std::abort(); // transparent pixels are black
    return 0;
}
