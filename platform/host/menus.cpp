// The menu bar and the scroll bars of a top-level window as the window manager draws them, and
// the mouse over them handed to the window manager, which runs the menus (their popups are
// windows of its own) and the bars.
#include <QMouseEvent>
#include <QPainter>

#include "platform/host/host_internal.h"

namespace host {

namespace {

// The window manager's pixels at the widget's top left, the rest in `rest`.
void Show(QWidget* widget, const Framebuffer& pixels, QColor rest) {
    QPainter p(widget);
    if (pixels.width() <= 0 || pixels.height() <= 0) {
        p.fillRect(widget->rect(), rest);
        return;
    }
    QImage image(pixels.width(), pixels.height(), QImage::Format_RGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        auto* out = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            out[x] = 0xFF000000u | pixels.pixel(x, y);
    }
    p.drawImage(0, 0, image);
    if (widget->width() > pixels.width())
        p.fillRect(pixels.width(), 0, widget->width() - pixels.width(), widget->height(), rest);
    if (widget->height() > pixels.height())
        p.fillRect(0, pixels.height(), widget->width(), widget->height() - pixels.height(), rest);
}

void Report(HWND hwnd, QMouseEvent* e, UINT message, int hit) {
    if (!IsWindow(hwnd))
        return;
    if (message != WM_NCMOUSEMOVE && e->button() != Qt::LeftButton)
        return;
    ReportModifiers(e->modifiers());
    const QPoint global = e->globalPosition().toPoint();
    NoteCursor(global);
    HostNonClientMouse(hwnd, message, hit, ToPOINT(global));
}

} // namespace

void MenuStrip::paintEvent(QPaintEvent*) {
    Show(this, IsWindow(hwnd_) ? HostMenuBarPixels(hwnd_) : Framebuffer(), Qt::white);
}

void MenuStrip::Mouse(QMouseEvent* e, UINT message) {
    Report(hwnd_, e, message, HTMENU);
}

void WindowScrollBar::paintEvent(QPaintEvent*) {
    Show(this, IsWindow(hwnd_) ? HostScrollBarPixels(hwnd_, bar_) : Framebuffer(),
         QColor(192, 192, 192));
}

void WindowScrollBar::Mouse(QMouseEvent* e, UINT message) {
    Report(hwnd_, e, message, bar_ == SB_VERT ? HTVSCROLL : HTHSCROLL);
}

void FrameWidget::SyncMenu() {
    menuBar->update();
}

} // namespace host
