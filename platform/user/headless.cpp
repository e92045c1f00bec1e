// Reading what a window painted: its own framebuffer, and its client area composed with its
// visible child windows.
#include <algorithm>
#include <cstring>

#include "platform/user/headless.h"
#include "platform/user/wm_state.h"

namespace wm {

// The window's pixels with its visible children drawn over them, recursively. A popup among
// them (a dialog made with the window as its parent) is a window of its own, not part of the
// client area.
static Framebuffer Compose(const WindowRecord& w) {
    Framebuffer out = w.pixels;
    for (HWND c : StackingOf(w)) {
        const WindowRecord* k = Find(c);
        if (!k || !(k->style & WS_VISIBLE) || !k->isChild())
            continue;
        Framebuffer kid = Compose(*k);
        int ox = w.clientX + k->rect.left, oy = w.clientY + k->rect.top;
        // Children are clipped to the parent's client area.
        int cx0 = w.clientX, cy0 = w.clientY;
        int cx1 = w.clientX + std::max(0, w.clientWidth());
        int cy1 = w.clientY + std::max(0, w.clientHeight());
        for (int y = 0; y < kid.height(); ++y) {
            int ty = oy + y;
            if (ty < cy0 || ty >= cy1 || ty >= out.height())
                continue;
            for (int x = 0; x < kid.width(); ++x) {
                int tx = ox + x;
                if (tx >= cx0 && tx < cx1 && tx < out.width())
                    out.setPixel(tx, ty, kid.pixel(x, y));
            }
        }
    }
    return out;
}

} // namespace wm

using namespace wm;

const Framebuffer* GetWindowFramebuffer(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    return w ? &w->pixels : nullptr;
}

Framebuffer CaptureClientArea(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return Framebuffer();
    Framebuffer all = Compose(*w);
    int cw = std::max(0, w->clientWidth()), ch = std::max(0, w->clientHeight());
    Framebuffer out(cw, ch);
    for (int y = 0; y < ch && w->clientY + y < all.height(); ++y)
        all.readSpan(w->clientY + y, w->clientX,
                     w->clientX + std::min(cw, all.width() - w->clientX), out.row(y));
    return out;
}
