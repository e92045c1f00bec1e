// What the pieces of the Qt host share: the widget that shows one surface (a top-level window of
// the window manager's), the key and mouse translation it uses, and the running host. Private to
// platform/host.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <vector>

#include "platform/user/surface_host.h"

class QKeyEvent;

namespace host {

// ---- Keys and mouse buttons (keys.cpp) ----
// The MK_ flags of the buttons and of Shift and Ctrl.
WPARAM KeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
// Tells the window manager which of Shift, Ctrl and Alt are down.
void ReportModifiers(Qt::KeyboardModifiers modifiers);
// A surface's key events go to the window manager; true when one was used. Tab belongs to the
// window too, not to Qt's focus chain, so it is taken before QWidget::event sees it.
bool KeyEventForSurface(HWND surface, QEvent* e);

// ---- The running host (qt_host.cpp) ----
// The window pixels a device pixel of the screen is (1, or 2 on a screen of twice the density).
int Scale();
// The last mouse position a surface saw, on the screen in window pixels.
void NoteMouse(QPoint global);
// A surface's widget went somewhere or changed its size, from the desktop's doing or Qt's.
void NoteDesktopFrame(QWidget* surface);
// Whether the window manager just asked for `surface` to be active (a focus-in for it is then
// the answer, not news).
bool ActivationAsked(HWND surface);
// Gives the keyboard back to the surface the window manager made active; false when it has none.
bool ActivateAgain(HWND surface);
// Whether the person may minimise the surface: a window without an owner that asks for it and
// that no modal window holds.
bool MayMinimise(HWND surface);
// Makes the one host (once; the Qt application must exist).
SurfaceHost* StartQtSurfaceHost();
SurfaceHost* QtSurfaceHost();

// One surface: a top-level widget as large as the surface, showing its frames and handing its
// mouse, keys, focus, close, move and minimise to the window manager.
class SurfaceWidget : public QWidget {
  public:
    SurfaceWidget(HWND surface, QWidget* owner, Qt::WindowFlags flags);
    HWND surface() const { return surface_; }
    // Turns the frame's changed rectangles into pixels (each a crisp scale x scale square) and
    // repaints them.
    void Show(const SurfaceFrame& frame, int scale);
    // Where the window manager last put the surface (screen, window pixels); Qt's moves to it
    // are no news for the window manager.
    QRect placed;

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override { Mouse(e, Press); }
    void mouseReleaseEvent(QMouseEvent* e) override { Mouse(e, Release); }
    // Qt's double click is the second press: the window manager makes double clicks itself.
    void mouseDoubleClickEvent(QMouseEvent* e) override { Mouse(e, Press); }
    void mouseMoveEvent(QMouseEvent* e) override { Mouse(e, Move); }
    bool event(QEvent* e) override;
    bool focusNextPrevChild(bool) override { return false; }
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    enum Kind { Press, Release, Move };
    void Mouse(QMouseEvent* e, Kind kind);
    void Convert(int left, int top, int right, int bottom, const std::uint8_t* indices, int stride,
                 int scale);
    HWND surface_;
    // What is shown, in device pixels; and the colours of the frame's table.
    QImage shown_;
    std::uint32_t colours_[256] = {};
    bool minimised_ = false;
    QElapsedTimer shownAt_; // since the surface last showed
};

} // namespace host
