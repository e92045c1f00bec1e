// The widgets that show a platform window: the client widget (the framebuffer on screen, mouse
// and keys in), the frame of a top-level window laid out by hand to the window manager's metrics,
// and the helpers they share.
#include <QKeyEvent>
#include <QPainter>
#include <QWindow>

#include <cstddef>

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

void ClientWidget::paintEvent(QPaintEvent*) {
    const Framebuffer* fb = HostWindowPixels(hwnd_);
    if (!fb)
        return;
    QPainter p(this);
    if (fb->width() > 0 && fb->height() > 0 && fb->indexed()) {
        // A palette image as it is: Qt turns the indices into colours as it draws.
        QImage image(fb->indices(), fb->width(), fb->height(), fb->width(),
                     QImage::Format_Indexed8);
        QList<QRgb> colours(fb->paletteSize());
        for (int i = 0; i < fb->paletteSize(); ++i)
            colours[i] = 0xFF000000u | fb->paletteColour(i);
        image.setColorTable(colours);
        p.drawImage(0, 0, image);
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
    // Qt lets a window owned by another use its owner's menu shortcuts. An Alt key typed in a
    // window without a menu bar of its own (the owned popups, dialogs) is that window's: it
    // goes to the window manager as a system key, and no menu opens.
    if (e->type() == QEvent::ShortcutOverride &&
        (static_cast<QKeyEvent*>(e)->modifiers() & Qt::AltModifier)) {
        auto* frame = dynamic_cast<FrameWidget*>(window());
        if (frame && !frame->menuBar) {
            e->accept();
            return true;
        }
    }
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
    int menuH = GetMenu(hwnd_) ? MenuHeight() : 0;
    int cw = c.cx, ch = c.cy;
    applying = true;
    PlaceParts(cw, ch, menuH);
    if (menuBar)
        menuBar->setVisible(menuH > 0);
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
    int menuH = GetMenu(hwnd_) ? MenuHeight() : 0;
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
    // Lay the parts out for the new size without asking Qt to move the frame again.
    applying = true;
    PlaceParts(cw, ch, menuH);
    applying = false;
}

void FrameWidget::PlaceParts(int cw, int ch, int menuH) {
    int ext = ScrollExtent();
    bool v = HostWindowStyle(hwnd_) & WS_VSCROLL;
    if (menuBar)
        menuBar->setGeometry(0, 0, cw + (v ? ext : 0), menuH);
    client->setGeometry(0, menuH, cw, ch);
    vbar->setGeometry(cw, menuH, ext, ch);
    hbar->setGeometry(0, menuH + ch, cw, ext);
    corner->setGeometry(cw, menuH + ch, ext, ext);
}

} // namespace host
