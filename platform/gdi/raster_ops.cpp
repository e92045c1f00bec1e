// The ternary raster operations and the colours they work on.
#include "platform/gdi/gdi_internal.h"

namespace gdi_detail {

// Bit k of the operation's index is the result for pattern bit P, source bit S and destination
// bit D where k = 4P + 2S + D; the result is the OR of the minterms whose bit is set, worked
// on all 24 colour bits at once.
std::uint32_t Ternary(std::uint8_t index, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
    std::uint32_t result = 0;
    for (int k = 0; k < 8; ++k) {
        if (!(index & (1u << k)))
            continue;
        std::uint32_t term = (k & 4 ? p : ~p) & (k & 2 ? s : ~s) & (k & 1 ? d : ~d);
        result |= term;
    }
    return result & 0x00FFFFFFu;
}

std::uint32_t SolidPixel(COLORREF c) {
    return PixelFromColor(ResolveColor(c));
}

} // namespace gdi_detail

COLORREF ResolveColor(COLORREF c) {
    static constexpr COLORREF palette[16] = {
        RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
        RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
        RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
        RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};
    if ((c >> 24) == 0x01) {
        WORD index = LOWORD(c);
        return index < 16 ? palette[index] : palette[0];
    }
    return c & 0x00FFFFFFu;
}
