// The widget of one surface: the window manager's frames turned into pixels (only the
// rectangles that changed, each window pixel a crisp square of scale x scale device pixels) and
// Qt's input on it handed to the window manager in the surface's pixels.
#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include <sys/mman.h>

#include "platform/host/host_internal.h"

namespace host {

namespace {

// The picture of what a surface shows. A large one lies in huge pages where the system gives
// them: the changed rectangles of a frame are scattered over it, and in pages of 4 KiB nearly
// every row of each would cost a miss of the address cache.
QImage ShownImage(int width, int height) {
    constexpr std::size_t kHugePage = std::size_t(2) << 20;
    const std::size_t bytes = std::size_t(width) * std::size_t(height) * 4;
    if (bytes < 4 * kHugePage)
        return QImage(width, height, QImage::Format_RGB32);
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* memory = std::aligned_alloc(kHugePage, rounded);
    if (!memory)
        return QImage(width, height, QImage::Format_RGB32);
    madvise(memory, rounded, MADV_HUGEPAGE);
    return QImage(
        static_cast<uchar*>(memory), width, height, qsizetype(width) * 4, QImage::Format_RGB32,
        [](void* p) { std::free(p); }, memory);
}

} // namespace

SurfaceWidget::SurfaceWidget(HWND surface, QWidget* owner, Qt::WindowFlags flags)
    : QWidget(owner, flags), surface_(surface) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // The window manager says which window is active (SurfaceActivate); showing one is not
    // asking for the keyboard.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Qt would lay out and deliver to children; a surface has none, and what it shows is ours.
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void SurfaceWidget::Convert(int left, int top, int right, int bottom, const std::uint8_t* indices,
                            int stride, int scale) {
    for (int y = top; y < bottom; ++y) {
        const std::uint8_t* in = indices + std::size_t(y) * std::size_t(stride);
        if (scale == 1) {
            auto* out = reinterpret_cast<std::uint32_t*>(shown_.scanLine(y));
            for (int x = left; x < right; ++x)
                out[x] = colours_[in[x]];
            continue;
        }
        auto* out = reinterpret_cast<std::uint32_t*>(shown_.scanLine(y * scale));
        for (int x = left; x < right; ++x) {
            const std::uint32_t c = colours_[in[x]];
            for (int k = 0; k < scale; ++k)
                out[x * scale + k] = c;
        }
        // The other device rows of the window pixel row are the same.
        const std::size_t bytes = std::size_t(right - left) * std::size_t(scale) * 4;
        for (int k = 1; k < scale; ++k)
            std::memcpy(shown_.scanLine(y * scale + k) + std::size_t(left * scale) * 4,
                        shown_.scanLine(y * scale) + std::size_t(left * scale) * 4, bytes);
    }
}

void SurfaceWidget::Show(const SurfaceFrame& frame, int scale) {
    if (frame.width <= 0 || frame.height <= 0 || !frame.indices || !frame.palette) {
        shown_ = QImage();
        update();
        return;
    }
    const bool whole = shown_.width() != frame.width * scale ||
                       shown_.height() != frame.height * scale || frame.paletteChanged;
    for (int i = 0; i < 256; ++i)
        colours_[i] = 0xFF000000u | frame.palette[i];
    if (shown_.width() != frame.width * scale || shown_.height() != frame.height * scale) {
        shown_ = ShownImage(frame.width * scale, frame.height * scale);
        shown_.setDevicePixelRatio(scale);
    }
    if (whole) {
        Convert(0, 0, frame.width, frame.height, frame.indices, frame.stride, scale);
        update();
        return;
    }
    std::vector<QRegion> parts;
    parts.reserve(frame.dirty.size());
    for (const RECT& r : frame.dirty) {
        const int l = std::max(0, int(r.left)), t = std::max(0, int(r.top));
        const int rt = std::min(frame.width, int(r.right)),
                  b = std::min(frame.height, int(r.bottom));
        if (l >= rt || t >= b)
            continue;
        Convert(l, t, rt, b, frame.indices, frame.stride, scale);
        parts.emplace_back(QRect(l, t, rt - l, b - t));
    }
    // Joined in pairs, then the pairs in pairs: a frame of many small rectangles (a pan of a
    // large map) costs Qt a few unions each, not one a rectangle with all the others.
    for (std::size_t step = 1; step < parts.size(); step *= 2)
        for (std::size_t i = 0; i + step < parts.size(); i += 2 * step)
            parts[i] += parts[i + step];
    if (!parts.empty())
        update(parts.front());
}

void SurfaceWidget::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    const int scale = std::max(1, int(shown_.devicePixelRatio()));
    const QRect have(0, 0, shown_.width() / scale, shown_.height() / scale);
    for (const QRect& r : e->region()) {
        const QRect in = r & have;
        if (!in.isEmpty())
            p.drawImage(
                in.topLeft(), shown_,
                QRect(in.x() * scale, in.y() * scale, in.width() * scale, in.height() * scale));
    }
    // Beyond the last frame (the desktop sized the surface before the window manager drew it
    // anew): the face colour of the window manager's frames.
    const QRegion rest = e->region() - QRegion(have);
    for (const QRect& r : rest)
        p.fillRect(r, QColor(192, 192, 192));
}

bool SurfaceWidget::event(QEvent* e) {
    // The desktop activated the surface: the keyboard is its own (Qt would look for a child to
    // give it to, and a surface has none).
    if (e->type() == QEvent::WindowActivate && !hasFocus() && focusPolicy() != Qt::NoFocus)
        setFocus(Qt::ActiveWindowFocusReason);
    // A popup of the window manager's never has the keyboard: where Qt activates it as it shows
    // (the offscreen platform does), the window manager's active window is active again.
    if (e->type() == QEvent::WindowActivate && (windowFlags() & Qt::WindowDoesNotAcceptFocus)) {
        const HWND active = GetActiveWindow();
        if (active && active != surface_)
            ActivateAgain(active);
    }
    return KeyEventForSurface(surface_, e) || QWidget::event(e);
}

void SurfaceWidget::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    if (ActivationAsked(surface_))
        return;
    // Qt (or the desktop) activates a window when it shows; the window manager has decided by
    // then which window has the keyboard (a program often gives it back to the owner of a
    // window it just made), and that choice stands.
    const HWND active = GetActiveWindow();
    if (shownAt_.isValid() && shownAt_.elapsed() < 500 && active && active != surface_ &&
        ActivateAgain(active))
        return;
    // A desktop activates the window clicked on, even one that a modal dialog has disabled: the
    // keyboard goes back to the window the person works in.
    if (IsWindow(surface_) && !IsWindowEnabled(surface_) && active && active != surface_ &&
        IsWindowEnabled(active)) {
        QTimer::singleShot(0, this, [active] {
            if (IsWindow(active) && GetActiveWindow() == active)
                ActivateAgain(active);
        });
        return;
    }
    SurfaceFocus(surface_, true);
}

void SurfaceWidget::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    // The keyboard went to another surface of ours: its focus-in says all. Only when the
    // desktop gives it to another program does the window manager hear of the loss.
    if (e->reason() == Qt::ActiveWindowFocusReason && !QApplication::activeWindow())
        SurfaceFocus(surface_, false);
}

void SurfaceWidget::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    shownAt_.start();
}

void SurfaceWidget::closeEvent(QCloseEvent* e) {
    e->ignore();
    SurfaceCloseRequested(surface_);
}

void SurfaceWidget::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    NoteDesktopFrame(this);
}

void SurfaceWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    NoteDesktopFrame(this);
}

void SurfaceWidget::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange || isMinimized() == minimised_)
        return;
    if (isMinimized() && !MayMinimise(surface_)) {
        // An owned window goes with an owner that the person minimised; otherwise the desktop
        // minimised on its own a window that cannot be (a dialog, a window held by its modal
        // dialog), or an owner with it (a desktop minimises a window's whole group): both come
        // back.
        auto* owner = dynamic_cast<SurfaceWidget*>(parentWidget());
        if (!(owner && owner->isMinimized() && IsWindowEnabled(owner->surface()))) {
            QTimer::singleShot(0, this, [this, owner = QPointer<SurfaceWidget>(owner)] {
                if (owner && owner->isMinimized())
                    owner->showNormal();
                if (isMinimized())
                    showNormal();
            });
            return;
        }
    }
    minimised_ = isMinimized();
    SurfaceMinimised(surface_, minimised_);
}

void SurfaceWidget::Mouse(QMouseEvent* e, Kind kind) {
    ReportModifiers(e->modifiers());
    NoteMouse(e->globalPosition().toPoint());
    // Relative to where the window manager has put the surface, not to where Qt last saw it:
    // while the window manager moves it (a drag by the caption) the events that were on their
    // way come from the old place, and would move it as far again.
    const QPointF at = e->globalPosition() - QPointF(placed.topLeft());
    const POINT p{int(std::floor(at.x())), int(std::floor(at.y()))};
    UINT message = WM_MOUSEMOVE;
    if (kind != Move) {
        const Qt::MouseButton b = e->button();
        const UINT down = b == Qt::LeftButton     ? WM_LBUTTONDOWN
                          : b == Qt::RightButton  ? WM_RBUTTONDOWN
                          : b == Qt::MiddleButton ? WM_MBUTTONDOWN
                                                  : 0;
        if (down == 0)
            return;
        message = kind == Press ? down : down + 1;
    }
    SurfaceMouse(surface_, message, p, KeyFlags(e->buttons(), e->modifiers()));
}

} // namespace host
