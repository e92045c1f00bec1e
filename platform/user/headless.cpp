// Reading what a window painted: its own framebuffer, and its client area composed with its
// visible child windows.
#include <algorithm>
#include <cstring>

#include "platform/user/headless.h"
#include "platform/user/nonclient.h"
#include "platform/user/wm_state.h"

namespace wm {

// A popup among the children (a dialog made with the window as its parent) is a window of its
// own, not part of the client area.
void DrawComposed(const WindowRecord& w, Framebuffer& target, int x, int y, RECT clip) {
    const RECT own{x, y, x + w.pixels.width(), y + w.pixels.height()};
    RECT area{};
    if (!IntersectRect(&area, &own, &clip))
        return;
    for (int row = area.top; row < area.bottom; ++row)
        w.pixels.readSpan(row - y, area.left - x, area.right - x, target.row(row) + area.left);
    const RECT client{x + w.clientX, y + w.clientY, x + w.clientX + std::max(0, w.clientWidth()),
                      y + w.clientY + std::max(0, w.clientHeight())};
    RECT inside{};
    if (!IntersectRect(&inside, &area, &client))
        return;
    for (HWND c : StackingOf(w)) {
        const WindowRecord* k = Find(c);
        if (!k || !k->isChild() || !(k->style & WS_VISIBLE))
            continue; // owned windows are windows of their own
        DrawComposed(*k, target, client.left + k->rect.left, client.top + k->rect.top, inside);
    }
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
    int cw = std::max(0, w->clientWidth()), ch = std::max(0, w->clientHeight());
    Framebuffer out(cw, ch);
    DrawComposed(*w, out, -w->clientX, -w->clientY, RECT{0, 0, cw, ch});
    return out;
}

void DrawClientArea(HWND hwnd, Framebuffer& target, POINT at, const RECT& clip) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return;
    const RECT bounds{0, 0, target.width(), target.height()};
    const RECT client{at.x, at.y, at.x + std::max(0, w->clientWidth()),
                      at.y + std::max(0, w->clientHeight())};
    RECT inside{}, area{};
    if (IntersectRect(&inside, &bounds, &clip) && IntersectRect(&area, &inside, &client))
        DrawComposed(*w, target, at.x - w->clientX, at.y - w->clientY, area);
}
