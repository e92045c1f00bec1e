// System metrics, answered from what the host really lays out, and rectangle helpers.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/wm_state.h"

using namespace wm;

void SetWindowHost(WindowHost* host) {
    S().host = host;
}
WindowHost* GetWindowHost() {
    return S().host;
}

void SetDisplaySize(int width, int height) {
    if (width <= 0 || height <= 0)
        width = height = 0; // back to what the host (or the default) says
    S().displayWidth = width;
    S().displayHeight = height;
    HostMetrics m = Metrics();
    SetScreenSize(m.screenWidth, m.screenHeight);
}

int GetSystemMetrics(int index) {
    HostMetrics m = Metrics();
    if (m.desktopFrames) {
        // A sizing frame's measures are the window manager's own (the desktop's frame lies
        // around the client area).
        const FrameSides f = TopLevelFrame(WS_OVERLAPPEDWINDOW);
        m.frameLeft = f.left;
        m.frameTop = f.top;
        m.frameRight = f.right;
        m.frameBottom = f.bottom;
    }
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
        return m.screenWidth;
    case SM_CYSCREEN:
        return m.screenHeight;
    case SM_CYFULLSCREEN:
        return m.screenHeight - std::max(0, m.frameTop - m.frameBottom);
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return m.scrollExtent;
    case SM_CYCAPTION:
        // The title bar above the frame's bottom-edge thickness: window top + caption + frame
        // + menu is the client area's top.
        return std::max(0, m.frameTop - m.frameBottom);
    case SM_CXFRAME:
        return m.frameLeft;
    case SM_CYFRAME:
        return m.frameBottom;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 4;
    case SM_CYMENU:
        return m.menuHeight;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_MOUSEPRESENT:
        return 1;
    case SM_CXMIN:
        return 100;
    case SM_CYMIN:
        return m.frameTop + m.frameBottom;
    case SM_CXDOUBLECLK:
        return m.doubleClickWidth;
    case SM_CYDOUBLECLK:
        return m.doubleClickHeight;
    }
    return 0;
}

BOOL SetRect(RECT* r, int left, int top, int right, int bottom) {
    if (!r)
        return FALSE;
    *r = RECT{left, top, right, bottom};
    return TRUE;
}
BOOL SetRectEmpty(RECT* r) {
    return SetRect(r, 0, 0, 0, 0);
}
BOOL IsRectEmpty(const RECT* r) {
    return !r || r->right <= r->left || r->bottom <= r->top;
}
BOOL PtInRect(const RECT* r, POINT p) {
    return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}
BOOL OffsetRect(RECT* r, int dx, int dy) {
    if (!r)
        return FALSE;
    r->left += dx, r->right += dx, r->top += dy, r->bottom += dy;
    return TRUE;
}
BOOL InflateRect(RECT* r, int dx, int dy) {
    if (!r)
        return FALSE;
    r->left -= dx, r->right += dx, r->top -= dy, r->bottom += dy;
    return TRUE;
}
BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b) {
    if (!out || !a || !b)
        return FALSE;
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        *out = RECT{};
        return FALSE;
    }
    *out = r;
    return TRUE;
}
BOOL UnionRect(RECT* out, const RECT* a, const RECT* b) {
    if (!out || !a || !b)
        return FALSE;
    if (IsRectEmpty(a)) {
        *out = *b;
    } else if (IsRectEmpty(b)) {
        *out = *a;
    } else {
        *out = RECT{std::min(a->left, b->left), std::min(a->top, b->top),
                    std::max(a->right, b->right), std::max(a->bottom, b->bottom)};
    }
    return !IsRectEmpty(out);
}
BOOL EqualRect(const RECT* a, const RECT* b) {
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right &&
           a->bottom == b->bottom;
}
