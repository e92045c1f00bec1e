// The page's input as the thin host's: the mouse goes to the surface under it (or the one that
// holds the pointer) in that surface's pixels, keys to the surface with the keyboard. What lies
// under the point in the surface (a window, the menu bar, a scroll bar, the caption, a border)
// and what a press there does is the window manager's business.
#include "platform/host_web/host_web_internal.h"

namespace webhost {
namespace {

constexpr int kShift = 1, kControl = 2, kAlt = 4, kRepeat = 8;

UINT MouseMessage(const PageEvent& e) {
    const bool right = e.button == 2, middle = e.button == 1;
    switch (e.kind) {
    case kMouseDown:
    case kDoubleClick: // the window manager tells a quick second press itself
        return right ? WM_RBUTTONDOWN : middle ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
    case kMouseUp:
        return right ? WM_RBUTTONUP : middle ? WM_MBUTTONUP : WM_LBUTTONUP;
    default:
        return WM_MOUSEMOVE;
    }
}

WPARAM KeyFlags(const PageEvent& e) {
    WPARAM f = 0;
    if (e.buttons & 1)
        f |= MK_LBUTTON;
    if (e.buttons & 2)
        f |= MK_RBUTTON;
    if (e.buttons & 4)
        f |= MK_MBUTTON;
    if (e.modifiers & kShift)
        f |= MK_SHIFT;
    if (e.modifiers & kControl)
        f |= MK_CONTROL;
    return f;
}

} // namespace

void HandleEvent(const PageEvent& e) {
    HostState& s = H();
    SurfaceModifiers(e.modifiers & kShift, e.modifiers & kControl, e.modifiers & kAlt);
    if (e.kind == kKeyDown || e.kind == kKeyUp) {
        HWND target = s.keys;
        if (!target || !s.surfaces.count(target))
            for (auto it = s.stacking.rbegin(); it != s.stacking.rend() && !target; ++it)
                if (s.surfaces[*it].shown && !s.surfaces[*it].hints.popupMenu)
                    target = *it;
        if (target)
            SurfaceKey(target, e.kind == kKeyDown, e.keyCode, e.kind == kKeyDown ? e.character : -1,
                       e.modifiers & kRepeat);
        return;
    }
    const POINT p{e.x, e.y};
    s.pointer = p;
    HWND target = s.grab && s.surfaces.count(s.grab) ? s.grab : SurfaceAt(p);
    if (!target)
        return; // the bare desktop
    const RECT r = s.surfaces[target].rect;
    SurfaceMouse(target, MouseMessage(e), POINT{p.x - r.left, p.y - r.top}, KeyFlags(e));
}

} // namespace webhost
