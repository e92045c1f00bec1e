// The test seams of the Qt host: where a window's parts lie on the widget of its surface, and
// what that widget shows.
#include <QPixmap>
#include <QWidget>

#include "platform/host/host_testing.h"
#include "platform/user/window_host.h"

namespace {

// Where `hwnd`'s surface widget lies on the screen.
QPoint SurfaceOrigin(HWND hwnd) {
    QWidget* w = HostSurfaceWidget(hwnd);
    // With no surface widget the origin is (0, 0), so the callers' results stay in screen
    // coordinates.
    return w ? w->geometry().topLeft() : QPoint();
}

QRect ClientOnScreen(HWND hwnd) {
    RECT c{};
    GetClientRect(hwnd, &c);
    POINT at{0, 0};
    ClientToScreen(hwnd, &at);
    // GetClientRect puts the left and top at 0, so right and bottom are the width and height.
    return QRect(at.x, at.y, c.right, c.bottom);
}

} // namespace

QPoint HostSurfacePoint(HWND hwnd, QPoint client) {
    POINT at{client.x(), client.y()};
    ClientToScreen(hwnd, &at);
    return QPoint(at.x, at.y) - SurfaceOrigin(hwnd);
}

QRect HostWindowRect(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top)
        .translated(-SurfaceOrigin(hwnd));
}

QRect HostClientRect(HWND hwnd) {
    return ClientOnScreen(hwnd).translated(-SurfaceOrigin(hwnd));
}

QRect HostScrollBarRect(HWND hwnd, int bar) {
    const LONG style = GetWindowLong(hwnd, GWL_STYLE);
    const QRect c = HostClientRect(hwnd);
    // QRect::right() is the last column inside: a client area at x 4, 100 wide, ends at 103, and
    // the bar starts at 104.
    if (bar == SB_VERT && (style & WS_VSCROLL))
        return QRect(c.right() + 1, c.top(), GetSystemMetrics(SM_CXVSCROLL), c.height());
    if (bar == SB_HORZ && (style & WS_HSCROLL))
        return QRect(c.left(), c.bottom() + 1, c.width(), GetSystemMetrics(SM_CYHSCROLL));
    return QRect();
}

QRect HostMenuBarRect(HWND hwnd) {
    const int height = GetMenu(hwnd) ? HostMenuBarHeight(hwnd) : 0;
    if (height <= 0)
        return QRect();
    const QRect c = HostClientRect(hwnd);
    const bool v = GetWindowLong(hwnd, GWL_STYLE) & WS_VSCROLL;
    // The bar sits directly on top of the client area and also spans the vertical scroll bar's
    // column.
    return QRect(c.left(), c.top() - height, c.width() + (v ? GetSystemMetrics(SM_CXVSCROLL) : 0),
                 height);
}

QImage HostShown(HWND hwnd, QRect rect) {
    QWidget* w = HostSurfaceWidget(hwnd);
    if (!w)
        return QImage();
    // An empty rect grabs the whole widget, so an empty result from HostScrollBarRect or
    // HostMenuBarRect passed on here yields the full picture, not an empty one.
    return (rect.isEmpty() ? w->grab() : w->grab(rect)).toImage();
}
