// The menu bar and the scroll bars of a top-level window as the window manager draws them, and
// the mouse over them handed to the window manager, which runs the menus (their popups are
// windows of its own) and the bars.
#include <QMouseEvent>
#include <QPainter>

#include "platform/host/host_internal.h"

namespace host {

void NonClientStrip::Show(const Framebuffer& pixels, QColor rest) {
    QPainter p(this);
    if (pixels.width() <= 0 || pixels.height() <= 0) {
        p.fillRect(rect(), rest);
        return;
    }
    QImage image(pixels.width(), pixels.height(), QImage::Format_RGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        auto* out = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            out[x] = 0xFF000000u | pixels.pixel(x, y);
    }
    p.drawImage(0, 0, image);
    if (width() > pixels.width())
        p.fillRect(pixels.width(), 0, width() - pixels.width(), height(), rest);
    if (height() > pixels.height())
        p.fillRect(0, pixels.height(), width(), height() - pixels.height(), rest);
}

void NonClientStrip::Mouse(QMouseEvent* e, UINT message) {
    if (!IsWindow(hwnd_))
        return;
    if (message != WM_NCMOUSEMOVE && e->button() != Qt::LeftButton)
        return;
    ReportModifiers(e->modifiers());
    const QPoint global = e->globalPosition().toPoint();
    NoteCursor(global);
    HostNonClientMouse(hwnd_, message, hitTest_, ToPOINT(global));
}

void MenuStrip::paintEvent(QPaintEvent*) {
    Show(IsWindow(hwnd_) ? HostMenuBarPixels(hwnd_) : Framebuffer(), Qt::white);
}

void WindowScrollBar::paintEvent(QPaintEvent*) {
    Show(IsWindow(hwnd_) ? HostScrollBarPixels(hwnd_, bar_) : Framebuffer(), QColor(192, 192, 192));
}

void FrameWidget::SyncMenu() {
    menuBar->Sync();
}

} // namespace host
