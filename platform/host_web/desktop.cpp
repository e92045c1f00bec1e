// The desktop of the page, painted whole into one framebuffer: the desktop's colour, then each
// top-level window from the bottom up as the window manager draws it where no desktop frames it
// (frame and caption, menu bar, scroll bars, the client area with its child windows; popup menus
// and message boxes are windows of their own).
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/host_web/host_web_internal.h"
#include "platform/user/headless.h"

namespace webhost {
namespace {

void Fill(RECT r, std::uint32_t colour) {
    Framebuffer& fb = H().desktop;
    const RECT& clip = H().clip;
    r.left = std::max<LONG>(r.left, clip.left);
    r.top = std::max<LONG>(r.top, clip.top);
    r.right = std::min<LONG>(r.right, clip.right);
    r.bottom = std::min<LONG>(r.bottom, clip.bottom);
    for (int y = r.top; y < r.bottom; ++y)
        if (r.left < r.right)
            fb.fillSpan(y, r.left, r.right, colour);
}

void Frame(RECT r, std::uint32_t colour) {
    Fill({r.left, r.top, r.right, r.top + 1}, colour);
    Fill({r.left, r.bottom - 1, r.right, r.bottom}, colour);
    Fill({r.left, r.top, r.left + 1, r.bottom}, colour);
    Fill({r.right - 1, r.top, r.right, r.bottom}, colour);
}

RECT WindowRectOf(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

void PaintTop(HWND hwnd) {
    if (!IsWindowVisible(hwnd))
        return;
    const RECT w = WindowRectOf(hwnd);
    const bool active = GetActiveWindow() == hwnd;
    DrawWindow(hwnd, H().desktop, POINT{w.left, w.top}, H().clip, active);
    // A bare popup with a border (no caption, no sizing frame) keeps its one-pixel line.
    if (!Decorated(hwnd) && (HostWindowStyle(hwnd) & (WS_BORDER | WS_DLGFRAME)))
        Frame(w, kBlack);
}

} // namespace

bool Decorated(HWND hwnd) {
    DWORD style = HostWindowStyle(hwnd);
    return (style & WS_CAPTION) == WS_CAPTION || (style & WS_THICKFRAME);
}

int FrameSide(HWND hwnd) {
    if (!Decorated(hwnd))
        return 0;
    const DWORD style = HostWindowStyle(hwnd);
    return (style & (WS_THICKFRAME | DS_MODALFRAME)) ? kFrame : 1;
}

int CaptionHeight(HWND hwnd) {
    return (HostWindowStyle(hwnd) & WS_CAPTION) == WS_CAPTION ? kCaption : 0;
}

RECT ClientRectForFrame(HWND hwnd) {
    return ClientRectForFrame(hwnd, WindowRectOf(hwnd));
}

RECT ClientRectForFrame(HWND hwnd, const RECT& w) {
    const DWORD style = HostWindowStyle(hwnd);
    const int side = FrameSide(hwnd);
    return RECT{w.left + side, w.top + side + CaptionHeight(hwnd) + HostMenuBarHeight(hwnd),
                w.right - side - ((style & WS_VSCROLL) ? kScrollBar : 0),
                w.bottom - side - ((style & WS_HSCROLL) ? kScrollBar : 0)};
}

int SizingEdgesAt(HWND hwnd, POINT p) {
    if (!(HostWindowStyle(hwnd) & WS_THICKFRAME))
        return 0;
    const RECT w = WindowRectOf(hwnd);
    const int side = FrameSide(hwnd), corner = kCaption + side;
    if (p.x < w.left || p.x >= w.right || p.y < w.top || p.y >= w.bottom)
        return 0;
    const bool onBorder = p.x < w.left + side || p.x >= w.right - side || p.y < w.top + side ||
                          p.y >= w.bottom - side;
    if (!onBorder)
        return 0;
    int edges = 0;
    if (p.x < w.left + corner)
        edges |= kLeftEdge;
    if (p.x >= w.right - corner)
        edges |= kRightEdge;
    if (p.y < w.top + corner)
        edges |= kTopEdge;
    if (p.y >= w.bottom - corner)
        edges |= kBottomEdge;
    return edges;
}

RECT MaximizeBoxRect(HWND hwnd) {
    if (!(HostWindowStyle(hwnd) & WS_MAXIMIZEBOX) || !CaptionHeight(hwnd))
        return RECT{};
    const RECT c = CaptionRect(hwnd);
    return RECT{c.right - kCaption, c.top, c.right, c.bottom - 1};
}

RECT CaptionRect(HWND hwnd) {
    RECT w = WindowRectOf(hwnd);
    if (!Decorated(hwnd))
        return RECT{};
    const int side = FrameSide(hwnd);
    return RECT{w.left + side, w.top + side, w.right - side, w.top + side + CaptionHeight(hwnd)};
}

RECT SystemBoxRect(HWND hwnd) {
    if (!Decorated(hwnd) || !(HostWindowStyle(hwnd) & WS_SYSMENU))
        return RECT{};
    RECT c = CaptionRect(hwnd);
    return RECT{c.left, c.top, c.left + kCaption, c.bottom - 1};
}

RECT ClientRectOnScreen(HWND hwnd) {
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    SIZE size = HostFrameClientSize(hwnd);
    return RECT{origin.x, origin.y, origin.x + size.cx, origin.y + size.cy};
}

RECT ScrollBarRect(HWND hwnd, int bar) {
    DWORD style = HostWindowStyle(hwnd);
    if (!(style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)))
        return RECT{};
    RECT c = ClientRectOnScreen(hwnd);
    if (bar == SB_VERT)
        return RECT{c.right, c.top, c.right + kScrollBar, c.bottom};
    return RECT{c.left, c.bottom, c.right, c.bottom + kScrollBar};
}

void PaintDesktop(RECT area, bool background) {
    HostState& s = H();
    if (s.desktop.width() != s.width || s.desktop.height() != s.height) {
        s.desktop.resize(s.width, s.height, kDesktop);
        area = RECT{0, 0, s.width, s.height};
        background = true;
    }
    (void)s.desktop.data(); // the desktop stays four bytes a pixel
    RECT whole{0, 0, s.width, s.height};
    IntersectRect(&s.clip, &area, &whole);
    if (background)
        Fill(s.clip, kDesktop);
    RECT both{};
    for (HWND hwnd : s.tops) {
        RECT r{};
        GetWindowRect(hwnd, &r);
        if (IntersectRect(&both, &r, &s.clip))
            PaintTop(hwnd);
    }
}

} // namespace webhost
