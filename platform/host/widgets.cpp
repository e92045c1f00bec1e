// The widgets that show a platform window: the client widget (the framebuffer on screen, mouse
// and keys in), the frame of a top-level window laid out by hand to the window manager's metrics,
// and the helpers they share.
#include <QKeyEvent>
#include <QPainter>
#include <QWindow>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/gdi/charsets.h"
#include "platform/host/host_internal.h"

namespace host {

QString FromWindowsText(const std::string& text) {
    QString out;
    out.reserve(int(text.size()));
    for (unsigned char c : text)
        out.append(QChar(char16_t(WindowsToUnicode(c))));
    return out;
}

POINT ToPOINT(const QPoint& p) {
    return POINT{p.x(), p.y()};
}

QPoint ClientOffset(HWND hwnd) {
    if (!(HostWindowStyle(hwnd) & WS_CHILD))
        return QPoint(0, 0);
    RECT r;
    GetWindowRect(hwnd, &r);
    POINT c{0, 0};
    ClientToScreen(hwnd, &c);
    return QPoint(c.x - r.left, c.y - r.top);
}

QImage PictureImage(const Framebuffer& pixels, const std::vector<unsigned char>& opaque) {
    QImage image(pixels.width(), pixels.height(), QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) {
            bool on = opaque[std::size_t(y * pixels.width() + x)] != 0;
            image.setPixel(x, y, on ? (0xFF000000u | pixels.pixel(x, y)) : 0u);
        }
    return image;
}

void ClientWidget::PixelsChanged() {
    const Framebuffer* fb = HostWindowPixels(hwnd_);
    if (!fb || !fb->indexed() || fb->width() <= 0 || fb->height() <= 0) {
        shown_ = QImage();
        update();
        return;
    }
    const int w = fb->width(), h = fb->height();
    const std::size_t size = std::size_t(w) * std::size_t(h);
    std::vector<std::uint32_t> palette(256, 0);
    for (int i = 0; i < fb->paletteSize(); ++i)
        palette[std::size_t(i)] = 0xFF000000u | fb->paletteColour(i);
    const std::uint8_t* indices = fb->indices();
    // A colour of the table that changed may be anywhere: everything is turned again then.
    // Entries added to the table are new colours only pixels that changed can use.
    bool whole = shown_.width() != w || shown_.height() != h || shownIndices_.size() != size;
    for (std::size_t i = 0; !whole && i < shownPalette_.size(); ++i)
        whole = i < std::size_t(fb->paletteSize()) && shownPalette_[i] != palette[i];
    if (whole) {
        shown_ = QImage(w, h, QImage::Format_RGB32);
        shownIndices_.assign(indices, indices + size);
    }
    shownPalette_.assign(palette.begin(), palette.begin() + fb->paletteSize());
    // In tiles of 32 x 16 pixels: those whose indices differ from the shown ones are turned into
    // colours, and the runs of them along a band are repainted.
    constexpr int kTileW = 32, kTileH = 16;
    const int columns = (w + kTileW - 1) / kTileW;
    std::vector<char> differs(std::size_t(columns) + 1);
    QRegion changed;
    for (int y0 = 0; y0 < h; y0 += kTileH) {
        const int y1 = std::min(h, y0 + kTileH);
        std::fill(differs.begin(), differs.end(), char(whole));
        for (int y = y0; y < y1 && !whole; ++y) {
            const std::uint8_t* now = indices + std::size_t(y) * std::size_t(w);
            const std::uint8_t* was = shownIndices_.data() + std::size_t(y) * std::size_t(w);
            if (std::memcmp(now, was, std::size_t(w)) == 0)
                continue;
            for (int c = 0; c < columns; ++c) {
                if (differs[std::size_t(c)])
                    continue;
                const int x0 = c * kTileW, n = std::min(w, x0 + kTileW) - x0;
                if (n == kTileW) {
                    std::uint64_t a[4], b[4];
                    std::memcpy(a, now + x0, sizeof a);
                    std::memcpy(b, was + x0, sizeof b);
                    differs[std::size_t(c)] =
                        ((a[0] ^ b[0]) | (a[1] ^ b[1]) | (a[2] ^ b[2]) | (a[3] ^ b[3])) != 0;
                } else {
                    differs[std::size_t(c)] = std::memcmp(now + x0, was + x0, std::size_t(n)) != 0;
                }
            }
        }
        int runStart = -1;
        for (int c = 0; c <= columns; ++c) {
            const int x0 = c * kTileW, x1 = std::min(w, x0 + kTileW);
            if (c < columns && differs[std::size_t(c)]) {
                for (int y = y0; y < y1; ++y) {
                    const std::size_t at = std::size_t(y) * std::size_t(w);
                    auto* out = reinterpret_cast<std::uint32_t*>(shown_.scanLine(y));
                    for (int x = x0; x < x1; ++x)
                        out[x] = palette[indices[at + std::size_t(x)]];
                    std::memcpy(shownIndices_.data() + at + std::size_t(x0),
                                indices + at + std::size_t(x0), std::size_t(x1 - x0));
                }
                if (runStart < 0)
                    runStart = x0;
            } else if (runStart >= 0) {
                changed += QRect(runStart, y0, x0 - runStart, y1 - y0);
                runStart = -1;
            }
        }
    }
    if (whole)
        update();
    else if (!changed.isEmpty())
        update(changed);
}

void ClientWidget::paintEvent(QPaintEvent* e) {
    const Framebuffer* fb = HostWindowPixels(hwnd_);
    if (!fb)
        return;
    QPainter p(this);
    if (fb->width() > 0 && fb->height() > 0 && fb->indexed()) {
        // The colours of what is shown, turned from the indices as they changed.
        if (shown_.size() != QSize(fb->width(), fb->height()))
            PixelsChanged();
        for (const QRect& r : e->region())
            p.drawImage(r.topLeft(), shown_, r);
    } else if (fb->width() > 0 && fb->height() > 0) {
        QImage image(reinterpret_cast<const uchar*>(fb->data()), fb->width(), fb->height(),
                     fb->width() * 4, QImage::Format_RGB32);
        p.drawImage(0, 0, image);
    }
    // A widget larger than the largest client area shows the class background beyond it.
    COLORREF background = 0;
    if ((width() > fb->width() || height() > fb->height()) &&
        HostClassBackground(hwnd_, &background)) {
        const QColor color(GetRValue(background), GetGValue(background), GetBValue(background));
        p.fillRect(fb->width(), 0, width() - fb->width(), height(), color);
        p.fillRect(0, fb->height(), fb->width(), height() - fb->height(), color);
    }
}

bool ClientWidget::event(QEvent* e) {
    return KeyEventForWindow(hwnd_, e) || QWidget::event(e);
}

void ClientWidget::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    // Qt (or the desktop) activates a window when it shows; the window manager has decided
    // by then which window has the keyboard (a program often gives it back to the owner of a
    // popup it just made), and that choice stands.
    auto* frame = dynamic_cast<FrameWidget*>(window());
    if (frame && frame->TakeJustShown() && IsWindow(GetFocus()) &&
        GetActiveWindow() != frame->hwnd()) {
        GiveFocus(GetFocus());
        return;
    }
    HostFocusIn(hwnd_);
}

void ClientWidget::Mouse(QMouseEvent* e, Kind kind) {
    if (!IsWindow(hwnd_))
        return;
    ReportModifiers(e->modifiers());
    QPoint off = ClientOffset(hwnd_);
    POINT p{int(e->position().x()) - off.x(), int(e->position().y()) - off.y()};
    ClientToScreen(hwnd_, &p);
    NoteCursor(QPoint(p.x, p.y));
    UINT message = WM_MOUSEMOVE;
    if (kind != Move) {
        Qt::MouseButton b = e->button();
        UINT base = b == Qt::LeftButton     ? WM_LBUTTONDOWN
                    : b == Qt::RightButton  ? WM_RBUTTONDOWN
                    : b == Qt::MiddleButton ? WM_MBUTTONDOWN
                                            : 0;
        if (base == 0)
            return;
        message = kind == Press ? base : kind == Release ? base + 1 : base + 2;
    }
    HostMouse(hwnd_, message, p, KeyFlags(e->buttons()));
}

void FrameWidget::Relayout() {
    if (!IsWindow(hwnd_))
        return;
    RECT r;
    GetWindowRect(hwnd_, &r);
    // The frame's own client area, not the (possibly smaller) one the window draws into.
    const SIZE c = HostFrameClientSize(hwnd_);
    DWORD style = HostWindowStyle(hwnd_);
    bool v = style & WS_VSCROLL, h = style & WS_HSCROLL;
    int ext = ScrollExtent();
    int menuH = HostMenuBarHeight(hwnd_);
    int cw = c.cx, ch = c.cy;
    applying = true;
    PlaceParts(cw, ch, menuH);
    menuBar->setVisible(menuH > 0);
    menuBar->update();
    vbar->setVisible(v);
    hbar->setVisible(h);
    corner->setVisible(v && h);
    vbar->Sync();
    hbar->Sync();
    // The widget is the menu bar, the client area and the scroll bars: it lies where the
    // window manager puts the client area, whatever frame the desktop draws around it.
    POINT at{0, 0};
    ClientToScreen(hwnd_, &at);
    QRect want(at.x, at.y - menuH, cw + (v ? ext : 0), menuH + ch + (h ? ext : 0));
    if (geometry() != want) {
        // Without a sizing border the user cannot resize the window; the program still can.
        if (!(style & WS_THICKFRAME))
            setFixedSize(want.size());
        setGeometry(want);
    }
    applying = false;
    // Where the platform's frame is not what the window manager assumed, it learns the truth.
    POINT origin{0, 0};
    ClientToScreen(hwnd_, &origin);
    if (QPoint(origin.x, origin.y) != geometry().topLeft() + QPoint(0, menuH))
        ReportPlacement();
}

bool FrameWidget::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && IsWindow(hwnd_) && !IsWindowEnabled(hwnd_)) {
        // A desktop's window manager activates the window clicked on, even one that a modal
        // dialog has disabled: the activation goes back to the window the person works in.
        const HWND active = GetActiveWindow();
        if (active && active != hwnd_ && IsWindowEnabled(active))
            QTimer::singleShot(0, this, [active] {
                if (IsWindow(active) && GetActiveWindow() == active)
                    GiveFocus(IsWindow(GetFocus()) ? GetFocus() : active);
            });
    }
    return KeyEventForWindow(hwnd_, e) || QWidget::event(e);
}

void FrameWidget::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange || !isMinimized() || !IsWindow(hwnd_))
        return;
    const HWND owner = GetWindow(hwnd_, GW_OWNER);
    const bool minimisable = !owner && (HostWindowStyle(hwnd_) & WS_MINIMIZEBOX);
    if (minimisable && IsWindowEnabled(hwnd_))
        return;
    // An owned window goes with an owner that the person minimised; otherwise the desktop
    // minimised it on its own, or an owner with it (a desktop minimises a window's whole
    // group): both come back.
    auto* ownerFrame = dynamic_cast<FrameWidget*>(parentWidget());
    if (ownerFrame && ownerFrame->isMinimized() && IsWindowEnabled(owner))
        return;
    QTimer::singleShot(0, this, [this, ownerFrame = QPointer<FrameWidget>(ownerFrame)] {
        if (ownerFrame && ownerFrame->isMinimized())
            ownerFrame->showNormal();
        if (isMinimized())
            showNormal();
    });
}

bool FrameWidget::Decorated() const {
    DWORD style = HostWindowStyle(hwnd_);
    return (style & WS_CAPTION) == WS_CAPTION || (style & WS_THICKFRAME);
}

void FrameWidget::ReportPlacement() {
    if (!IsWindow(hwnd_))
        return;
    DWORD style = HostWindowStyle(hwnd_);
    bool v = style & WS_VSCROLL, h = style & WS_HSCROLL;
    int ext = ScrollExtent();
    int menuH = HostMenuBarHeight(hwnd_);
    QRect g = geometry();
    int cw = std::max(0, g.width() - (v ? ext : 0));
    int ch = std::max(0, g.height() - menuH - (h ? ext : 0));
    RECT clientRect{g.left(), g.top() + menuH, g.left() + cw, g.top() + menuH + ch};
    // The window manager's frame around the client area stays as it is.
    RECT old;
    GetWindowRect(hwnd_, &old);
    POINT at{0, 0};
    ClientToScreen(hwnd_, &at);
    const SIZE oldClient = HostFrameClientSize(hwnd_);
    const int left = at.x - old.left, top = at.y - old.top;
    const int right = old.right - old.left - left - oldClient.cx;
    const int bottom = old.bottom - old.top - top - oldClient.cy;
    RECT window{clientRect.left - left, clientRect.top - top, clientRect.right + right,
                clientRect.bottom + bottom};
    HostWindowPlaced(hwnd_, window, clientRect);
    if (!IsWindow(hwnd_))
        return;
    // Lay the parts out for the new size without asking Qt to move the frame again, as the
    // window manager now has them: at the new width its menu bar may take another number of
    // lines, and the client area gives way (laid out with the old bar's height, the client area
    // would show lower than the window manager has it, and a click on the map could reach a
    // button of the bar that the window manager puts there).
    const SIZE placed = HostFrameClientSize(hwnd_);
    applying = true;
    PlaceParts(placed.cx, placed.cy, HostMenuBarHeight(hwnd_));
    applying = false;
}

void FrameWidget::PlaceParts(int cw, int ch, int menuH) {
    int ext = ScrollExtent();
    bool v = HostWindowStyle(hwnd_) & WS_VSCROLL;
    menuBar->setGeometry(0, 0, cw + (v ? ext : 0), menuH);
    client->setGeometry(0, menuH, cw, ch);
    vbar->setGeometry(cw, menuH, ext, ch);
    hbar->setGeometry(0, menuH + ch, cw, ext);
    corner->setGeometry(cw, menuH + ch, ext, ext);
}

} // namespace host
