// The page's input: the mouse goes to the window under it (its caption moves it, its border sizes
// it, its maximise box fills the desktop with it; its menu bar and scroll bars are the window
// manager's, as are popup menus and message boxes), keys to the active window through the window
// manager (Alt, F10 and Alt with a letter work its menu bar).
#include <algorithm>

#include "platform/host_web/host_web_internal.h"

namespace webhost {
namespace {

constexpr int kShift = 1, kControl = 2, kAlt = 4, kRepeat = 8;

bool Inside(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

HWND TopOf(HWND hwnd) {
    while (hwnd && (HostWindowStyle(hwnd) & WS_CHILD))
        hwnd = GetParent(hwnd);
    return hwnd;
}

// The window that takes the keys: the active one, else the topmost shown.
HWND KeyWindow() {
    HWND active = GetActiveWindow();
    if (active && IsWindowVisible(active))
        return active;
    for (auto it = H().tops.rbegin(); it != H().tops.rend(); ++it)
        if (IsWindowVisible(*it))
            return *it;
    return nullptr;
}

HWND TopAt(POINT p) {
    for (auto it = H().tops.rbegin(); it != H().tops.rend(); ++it) {
        RECT r{};
        GetWindowRect(*it, &r);
        if (IsWindowVisible(*it) && Inside(r, p))
            return *it;
    }
    return nullptr;
}

UINT MouseMessage(const PageEvent& e) {
    bool right = e.button == 2, middle = e.button == 1;
    switch (e.kind) {
    case kMouseDown:
        return right ? WM_RBUTTONDOWN : middle ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
    case kDoubleClick:
        return right ? WM_RBUTTONDBLCLK : middle ? WM_MBUTTONDBLCLK : WM_LBUTTONDBLCLK;
    case kMouseUp:
        return right ? WM_RBUTTONUP : middle ? WM_MBUTTONUP : WM_LBUTTONUP;
    default:
        return WM_MOUSEMOVE;
    }
}

WPARAM KeyFlags(int buttons) {
    WPARAM f = 0;
    if (buttons & 1)
        f |= MK_LBUTTON;
    if (buttons & 2)
        f |= MK_RBUTTON;
    if (buttons & 4)
        f |= MK_MBUTTON;
    return f;
}

// Places a top-level window at `window`, its client area where the page's frame leaves it.
void PlaceAt(HWND hwnd, const RECT& window) {
    HostWindowPlaced(hwnd, window, ClientRectForFrame(hwnd, window));
    H().dirty = true;
}

// The window's rectangle with the dragged edges moved by (dx, dy), no smaller than the least a
// window may be.
RECT Sized(const Drag& d, int dx, int dy) {
    RECT r = d.startRect;
    const int minWidth = GetSystemMetrics(SM_CXMIN), minHeight = GetSystemMetrics(SM_CYMIN);
    if (d.edges & kLeftEdge)
        r.left = std::min<LONG>(r.left + dx, r.right - minWidth);
    if (d.edges & kRightEdge)
        r.right = std::max<LONG>(r.right + dx, r.left + minWidth);
    if (d.edges & kTopEdge)
        r.top = std::min<LONG>(r.top + dy, r.bottom - minHeight);
    if (d.edges & kBottomEdge)
        r.bottom = std::max<LONG>(r.bottom + dy, r.top + minHeight);
    return r;
}

const char* EdgeCursor(int edges) {
    switch (edges) {
    case kLeftEdge:
    case kRightEdge:
        return "ew-resize";
    case kTopEdge:
    case kBottomEdge:
        return "ns-resize";
    case kLeftEdge | kTopEdge:
    case kRightEdge | kBottomEdge:
        return "nwse-resize";
    default:
        return "nesw-resize";
    }
}

// The maximise box: the window fills the desktop, or goes back to where it was.
void ToggleMaximized(HWND hwnd) {
    auto& saved = H().restoreRects;
    auto it =
        std::find_if(saved.begin(), saved.end(), [&](const auto& r) { return r.first == hwnd; });
    if (it != saved.end()) {
        const RECT back = it->second;
        saved.erase(it);
        PlaceAt(hwnd, back);
        return;
    }
    RECT now{};
    GetWindowRect(hwnd, &now);
    saved.emplace_back(hwnd, now);
    const int side = FrameSide(hwnd);
    PlaceAt(hwnd, RECT{-side, -side, H().width + side, H().height + side});
}

// The part of a window's non-client area the window manager runs under `p`: its menu bar
// (HTMENU) or one of its own scroll bars (HTVSCROLL, HTHSCROLL); 0 for none.
int WindowManagersPart(HWND top, POINT p) {
    for (int bar : {SB_VERT, SB_HORZ}) {
        const RECT r = ScrollBarRect(top, bar);
        if (!IsRectEmpty(&r) && Inside(r, p))
            return bar == SB_VERT ? HTVSCROLL : HTHSCROLL;
    }
    if (const int height = HostMenuBarHeight(top)) {
        const RECT client = ClientRectOnScreen(top);
        RECT w{};
        GetWindowRect(top, &w);
        const int side = FrameSide(top);
        const RECT bar{w.left + side, client.top - height, w.right - side, client.top};
        if (Inside(bar, p))
            return HTMENU;
    }
    return 0;
}

void WindowMouse(const PageEvent& e, POINT p) {
    Drag& d = H().drag;
    if (d.kind != Drag::Kind::None) {
        if (d.kind == Drag::Kind::Move && e.kind == kMouseMove) {
            RECT moved = d.startRect;
            OffsetRect(&moved, p.x - d.start.x, p.y - d.start.y);
            PlaceAt(d.window, moved);
        }
        if (d.kind == Drag::Kind::Size && (e.kind == kMouseMove || e.kind == kMouseUp))
            PlaceAt(d.window, Sized(d, p.x - d.start.x, p.y - d.start.y));
        if (e.kind == kMouseUp)
            d = Drag();
        return;
    }
    UINT message = MouseMessage(e);
    WPARAM flags = KeyFlags(e.buttons);
    PointerOver(nullptr);
    if (HWND capture = GetCapture()) {
        PointerOver(capture);
        HostMouse(capture, message, p, flags);
        return;
    }
    HWND top = TopAt(p);
    if (!top)
        return;
    bool press = e.kind == kMouseDown || e.kind == kDoubleClick;
    if (!IsWindowEnabled(top)) {
        if (press)
            MessageBeep(0);
        return;
    }
    RECT client = ClientRectOnScreen(top);
    if (Inside(client, p)) {
        // A popup menu takes no focus of its own: its menu bar's window keeps the keys.
        if (press && GetActiveWindow() != top && !HostWindowManagersPopup(top))
            HostFocusIn(top);
        HWND target = WindowFromPoint(p);
        if (!target || TopOf(target) != top)
            target = top;
        PointerOver(target);
        HostMouse(target, message, p, flags);
        return;
    }
    // The menu bar and the window's own scroll bars are the window manager's to run.
    if (const int part = WindowManagersPart(top, p)) {
        // A quick second press on an arrow or a title is one more press there.
        const UINT press = message == WM_LBUTTONDBLCLK   ? WM_LBUTTONDOWN
                           : message == WM_RBUTTONDBLCLK ? WM_RBUTTONDOWN
                           : message == WM_MBUTTONDBLCLK ? WM_MBUTTONDOWN
                                                         : message;
        HostNonClientMouse(top, press - (WM_MOUSEMOVE - WM_NCMOUSEMOVE), part, p);
        return;
    }
    const int edges = SizingEdgesAt(top, p);
    if (!press) {
        if (e.kind == kMouseMove) {
            if (edges)
                ShowPointerShape(EdgeCursor(edges));
            HostNonClientMouseMove(top, HTBORDER, p);
        }
        return;
    }
    if (GetActiveWindow() != top)
        HostFocusIn(top);
    H().dirty = true;
    RECT box = SystemBoxRect(top);
    if (!IsRectEmpty(&box) && Inside(box, p)) {
        if (e.kind == kDoubleClick)
            HostCloseRequested(top);
        return;
    }
    if (edges && e.button == 0) {
        d.kind = Drag::Kind::Size;
        d.window = top;
        d.edges = edges;
        d.start = p;
        GetWindowRect(top, &d.startRect);
        return;
    }
    RECT maximize = MaximizeBoxRect(top);
    if (!IsRectEmpty(&maximize) && Inside(maximize, p)) {
        if (e.button == 0)
            ToggleMaximized(top);
        return;
    }
    RECT caption = CaptionRect(top);
    if (!IsRectEmpty(&caption) && Inside(caption, p) && e.kind == kDoubleClick &&
        !IsRectEmpty(&maximize)) {
        ToggleMaximized(top);
        return;
    }
    if (!IsRectEmpty(&caption) && Inside(caption, p) && e.button == 0) {
        d.kind = Drag::Kind::Move;
        d.window = top;
        d.start = p;
        GetWindowRect(top, &d.startRect);
        return;
    }
}

void Key(const PageEvent& e) {
    bool down = e.kind == kKeyDown;
    HostModifiers(e.modifiers & kShift, e.modifiers & kControl, e.modifiers & kAlt);
    HWND target = KeyWindow();
    if (!target)
        return;
    if (down && (e.modifiers & kAlt) && !(e.modifiers & kControl) && e.keyCode == VK_F4) {
        HostCloseRequested(TopOf(target));
        return;
    }
    HostKey(target, down, e.keyCode, down ? e.character : -1, e.modifiers & kRepeat);
}

} // namespace

void HandleEvent(const PageEvent& e) {
    if (e.kind == kKeyDown || e.kind == kKeyUp) {
        Key(e);
        return;
    }
    POINT p{e.x, e.y};
    H().cursor = p;
    HostModifiers(e.modifiers & kShift, e.modifiers & kControl, e.modifiers & kAlt);
    WindowMouse(e, p);
}

} // namespace webhost
