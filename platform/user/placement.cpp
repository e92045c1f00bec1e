// Placement: the non-client parts and the pixels of a window at its size, showing, moving and
// sizing, coordinates between client and screen, the window under a point.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/nonclient.h"
#include "platform/user/wm_state.h"

namespace wm {

// The non-client parts of a window of this style, as the host lays them out.
void ComputeNonClient(WindowRecord& w) {
    HostMetrics m = Metrics();
    w.ncLeft = w.ncTop = w.ncRight = w.ncBottom = 0;
    w.clientX = w.clientY = 0;
    if (w.isChild()) {
        // Our own frames: a 1-pixel line for WS_BORDER, a dialog frame, or a caption.
        int f = 0;
        if ((w.style & WS_CAPTION) == WS_CAPTION)
            f = 1;
        else if (w.style & WS_DLGFRAME)
            f = GetSystemMetrics(SM_CXDLGFRAME);
        else if (w.style & WS_BORDER)
            f = 1;
        w.ncLeft = w.ncTop = w.ncRight = w.ncBottom = f;
        if ((w.style & WS_CAPTION) == WS_CAPTION)
            w.ncTop += GetSystemMetrics(SM_CYCAPTION);
        w.clientX = w.ncLeft;
        w.clientY = w.ncTop;
    } else {
        const FrameSides f = TopLevelFrame(w.style);
        w.ncLeft = f.left;
        w.ncTop = f.top;
        w.ncRight = f.right;
        w.ncBottom = f.bottom;
        // A bar the window manager draws itself takes as many lines as its titles need.
        if (w.menu != nullptr)
            w.ncTop += m.windowManagerDrawsMenus
                           ? MenuBarHeight(w, w.rect.right - w.rect.left - f.left - f.right)
                           : m.menuHeight;
    }
    if (w.style & WS_VSCROLL)
        w.ncRight += m.scrollExtent;
    if (w.style & WS_HSCROLL)
        w.ncBottom += m.scrollExtent;
}

FrameSides TopLevelFrame(DWORD style) {
    // A window with a caption or a sizing border is framed; others are bare.
    if ((style & WS_CAPTION) != WS_CAPTION && !(style & WS_THICKFRAME))
        return FrameSides{};
    const HostMetrics m = Metrics();
    if (m.desktopFrames || SurfaceDriven())
        return OwnFrame(style);
    return FrameSides{m.frameLeft, m.frameTop, m.frameRight, m.frameBottom};
}

void ResizePixels(WindowRecord& w) {
    int cw = std::max(0, w.clientWidth());
    int ch = std::max(0, w.clientHeight());
    int fw = w.isChild() ? std::clamp(w.rect.right - w.rect.left, 0, kLargestClientSize) : cw;
    int fh = w.isChild() ? std::clamp(w.rect.bottom - w.rect.top, 0, kLargestClientSize) : ch;
    if (w.pixels.width() != fw || w.pixels.height() != fh) {
        // Keep what was drawn where it still fits; the rest is invalid and gets painted.
        w.pixels.resizeKeeping(fw, fh);
    }
    RECT clip{0, 0, cw, ch};
    if (w.ownDC) {
        SetDCDeviceOrigin(w.ownDC, w.clientX, w.clientY);
        if (!w.inPaint)
            SetDCClipRect(w.ownDC, &clip);
    }
    for (HDC dc : w.dcPool) {
        SetDCDeviceOrigin(dc, w.clientX, w.clientY);
        SetDCClipRect(dc, &clip);
    }
    PaintNonClient(w);
}

void PaintNonClient(WindowRecord& w) {
    if (!w.isChild() || w.ncLeft + w.ncTop + w.ncRight + w.ncBottom == 0)
        return;
    Framebuffer& fb = w.pixels;
    const std::uint32_t black = 0x000000, face = 0xC0C0C0, white = 0xFFFFFF;
    int W = fb.width(), H = fb.height();
    auto put = [&](int x, int y, std::uint32_t c) {
        if (fb.contains(x, y))
            fb.setPixel(x, y, c);
    };
    int fw = (w.style & WS_DLGFRAME) && !((w.style & WS_CAPTION) == WS_CAPTION)
                 ? GetSystemMetrics(SM_CXDLGFRAME)
                 : 1;
    for (int i = 0; i < fw; ++i) {
        // A 1-pixel black outline; a dialog frame adds a light face with a white inner edge.
        std::uint32_t c = i == 0 ? black : (i == fw - 1 ? white : face);
        for (int x = i; x < W - i; ++x) {
            put(x, i, c);
            put(x, H - 1 - i, c);
        }
        for (int y = i; y < H - i; ++y) {
            put(i, y, c);
            put(W - 1 - i, y, c);
        }
    }
    if ((w.style & WS_CAPTION) == WS_CAPTION) {
        int ch = GetSystemMetrics(SM_CYCAPTION);
        for (int y = 1; y < 1 + ch && y < H - 1; ++y)
            for (int x = 1; x < W - 1; ++x)
                put(x, y, y == ch ? black : 0x000080);
    }
    w.pixelsDirty = true;
}

void InvalidateAfterResize(WindowRecord& w, int oldWidth, int oldHeight) {
    UINT cs = w.cls->wc.style;
    if ((w.clientWidth() != oldWidth && (cs & CS_HREDRAW)) ||
        (w.clientHeight() != oldHeight && (cs & CS_VREDRAW))) {
        InvalidateClient(w, nullptr, true);
        return;
    }
    if (w.clientWidth() > oldWidth) {
        RECT strip{oldWidth, 0, w.clientWidth(), w.clientHeight()};
        InvalidateClient(w, &strip, true);
    }
    if (w.clientHeight() > oldHeight) {
        RECT strip{0, oldHeight, w.clientWidth(), w.clientHeight()};
        InvalidateClient(w, &strip, true);
    }
}

void SendSizeAndMove(WindowRecord& w, bool sized, bool moved) {
    HWND h = w.hwnd;
    if (sized)
        SendMessage(h, WM_SIZE, SIZE_RESTORED,
                    MAKELPARAM(WORD(w.clientWidth()), WORD(w.clientHeight())));
    if (moved && Find(h)) {
        POINT p{0, 0};
        ClientToScreen(h, &p);
        if (w.isChild())
            ScreenToClient(w.parent, &p);
        SendMessage(h, WM_MOVE, 0, MAKELPARAM(WORD(p.x), WORD(p.y)));
    }
}

// Moves and sizes a window to `r` (its outer rectangle), resizing its pixels, invalidating what
// the class asks for (nothing without `redraw`: the caller invalidates what it wants), and
// sending WM_SIZE / WM_MOVE for what changed.
static void PlaceWindow(WindowRecord& w, RECT r, bool redraw, bool fromHost) {
    RECT old = w.rect;
    int oldCw = w.clientWidth(), oldCh = w.clientHeight();
    w.rect = r;
    ComputeNonClient(w);
    bool sized = w.clientWidth() != oldCw || w.clientHeight() != oldCh;
    bool moved = r.left != old.left || r.top != old.top;
    bool outerSized = (r.right - r.left) != (old.right - old.left) ||
                      (r.bottom - r.top) != (old.bottom - old.top);
    if (sized || outerSized)
        ResizePixels(w);
    if ((sized || outerSized) && redraw)
        InvalidateAfterResize(w, oldCw, oldCh);
    if (!fromHost && S().host && (moved || outerSized))
        S().host->GeometryChanged(w.hwnd);
    SendSizeAndMove(w, sized, moved);
}

} // namespace wm

using namespace wm;

BOOL ShowWindow(HWND hwnd, int how) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return FALSE;
    bool wasVisible = (w->style & WS_VISIBLE) != 0;
    bool show = how != SW_HIDE;
    if (show != wasVisible) {
        SendMessage(hwnd, WM_SHOWWINDOW, show, 0);
        w = Find(hwnd);
        if (!w)
            return wasVisible;
        if (show)
            w->style |= WS_VISIBLE;
        else
            w->style &= ~WS_VISIBLE;
        if (show && !w->everShown) {
            w->everShown = true;
            InvalidateClient(*w, nullptr, true);
        }
        if (S().host)
            S().host->VisibilityChanged(hwnd);
    }
    bool activate = show && !w->isChild() && how != SW_SHOWNA && how != SW_SHOWNOACTIVATE &&
                    how != SW_SHOWMINNOACTIVE;
    if (activate && S().active != hwnd) {
        SetActiveWindow(hwnd);
        if (Find(hwnd))
            SetFocus(hwnd);
    }
    if (!show) {
        // A hidden window keeps neither the focus nor the capture.
        if (S().focus == hwnd || IsChild(hwnd, S().focus))
            SetFocus(nullptr);
        if (S().capture == hwnd)
            ReleaseCapture();
    }
    return wasVisible;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return FALSE;
    PlaceWindow(*w, RECT{x, y, x + std::max(0, width), y + std::max(0, height)}, repaint, false);
    return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND, int x, int y, int width, int height, UINT flags) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return FALSE;
    RECT r = w->rect;
    if (flags & SWP_NOMOVE) {
        x = r.left;
        y = r.top;
    }
    if (flags & SWP_NOSIZE) {
        width = r.right - r.left;
        height = r.bottom - r.top;
    }
    PlaceWindow(*w, RECT{x, y, x + std::max(0, width), y + std::max(0, height)},
                !(flags & SWP_NOREDRAW), false);
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(hwnd, SW_SHOWNA);
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(hwnd, SW_HIDE);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    WindowRecord* w = Find(hwnd);
    if (!w || !rect)
        return FALSE;
    *rect = RECT{0, 0, std::max(0, w->clientWidth()), std::max(0, w->clientHeight())};
    return TRUE;
}

// The screen position of a window's outer top-left corner.
static POINT ScreenOrigin(const WindowRecord& w) {
    POINT p{w.rect.left, w.rect.top};
    if (w.isChild()) {
        POINT q{0, 0};
        ClientToScreen(w.parent, &q);
        p.x += q.x;
        p.y += q.y;
    }
    return p;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    WindowRecord* w = Find(hwnd);
    if (!w || !rect)
        return FALSE;
    POINT o = ScreenOrigin(*w);
    *rect =
        RECT{o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top)};
    return TRUE;
}

// Moves a point by the screen position of the window's client origin, `sign` times.
static BOOL ShiftByClientOrigin(HWND hwnd, POINT* point, int sign) {
    WindowRecord* w = Find(hwnd);
    if (!w || !point)
        return FALSE;
    POINT o = ScreenOrigin(*w);
    point->x += sign * (o.x + w->ncLeft);
    point->y += sign * (o.y + w->ncTop);
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
    return ShiftByClientOrigin(hwnd, point, 1);
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
    return ShiftByClientOrigin(hwnd, point, -1);
}

static HWND ChildAt(HWND hwnd, POINT screen) {
    WindowRecord* w = Find(hwnd);
    // Later children lie above earlier ones, unless the window stacks them otherwise.
    std::vector<HWND> order = StackingOf(*w);
    std::reverse(order.begin(), order.end());
    for (HWND c : order) {
        RECT r;
        if (IsWindowVisible(c) && GetWindowRect(c, &r) && PtInRect(&r, screen))
            return ChildAt(c, screen);
    }
    return hwnd;
}

HWND WindowFromPoint(POINT screen) {
    // Owned popups lie above their owners; the latest created top-level window is on top.
    HWND best = nullptr;
    for (auto it = S().windows.rbegin(); it != S().windows.rend(); ++it) {
        WindowRecord& w = *it->second;
        if (w.isChild() || !(w.style & WS_VISIBLE))
            continue;
        RECT r;
        GetWindowRect(w.hwnd, &r);
        if (PtInRect(&r, screen)) {
            if (!best || w.owner == best)
                best = w.hwnd;
            if (w.owner == nullptr)
                break;
        }
    }
    return best ? ChildAt(best, screen) : nullptr;
}

// Called by the host when Qt placed a top-level window by itself.
void HostWindowPlaced(HWND hwnd, RECT window, RECT client) {
    WindowRecord* w = Find(hwnd);
    if (!w || w->isChild())
        return;
    int oldW = w->clientWidth(), oldH = w->clientHeight();
    RECT old = w->rect;
    w->rect = window;
    w->ncLeft = client.left - window.left;
    w->ncTop = client.top - window.top;
    w->ncRight = window.right - client.right;
    w->ncBottom = window.bottom - client.bottom;
    // A bar of the window manager's may take another number of lines at the new width: the
    // client area gives way, and the host lays the window out again.
    bool relayout = false;
    if (w->menu && Metrics().windowManagerDrawsMenus) {
        const int top = w->ncTop;
        ComputeNonClient(*w);
        relayout = w->ncTop != top;
    }
    bool sized = w->clientWidth() != oldW || w->clientHeight() != oldH;
    bool moved = old.left != window.left || old.top != window.top;
    if (sized) {
        ResizePixels(*w);
        InvalidateAfterResize(*w, oldW, oldH);
    }
    SendSizeAndMove(*w, sized, moved);
    if (relayout && S().host && Find(hwnd))
        S().host->GeometryChanged(hwnd);
}
