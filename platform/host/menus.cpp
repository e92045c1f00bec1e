// The menu bar of a top-level window as the window manager draws it, and the mouse over it
// handed to the window manager, which runs the menus (their popups are windows of its own).
#include <QMouseEvent>
#include <QPainter>

#include "platform/host/host_internal.h"

namespace host {

void MenuStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const Framebuffer bar = IsWindow(hwnd_) ? HostMenuBarPixels(hwnd_) : Framebuffer();
    if (bar.width() <= 0 || bar.height() <= 0) {
        p.fillRect(rect(), Qt::white);
        return;
    }
    QImage image(bar.width(), bar.height(), QImage::Format_RGB32);
    for (int y = 0; y < bar.height(); ++y) {
        auto* out = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        for (int x = 0; x < bar.width(); ++x)
            out[x] = 0xFF000000u | bar.pixel(x, y);
    }
    p.drawImage(0, 0, image);
    if (width() > bar.width())
        p.fillRect(bar.width(), 0, width() - bar.width(), height(), Qt::white);
}

void MenuStrip::Mouse(QMouseEvent* e, UINT message) {
    if (!IsWindow(hwnd_))
        return;
    if (message != WM_NCMOUSEMOVE && e->button() != Qt::LeftButton)
        return;
    ReportModifiers(e->modifiers());
    const QPoint global = e->globalPosition().toPoint();
    NoteCursor(global);
    HostNonClientMouse(hwnd_, message, HTMENU, ToPOINT(global));
}

void FrameWidget::SyncMenu() {
    menuBar->update();
}

} // namespace host
