// What the pieces of the Qt window host share: the widgets that show a platform window, the key
// and mouse translation they use, and the running host's measures. Private to platform/host.
#pragma once

#include <QCloseEvent>
#include <QImage>
#include <QMargins>
#include <QMouseEvent>
#include <QPalette>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/framebuffer.h"
#include "platform/user/window_host.h"

class QKeyEvent;

namespace host {

// ---- Text and coordinates (widgets.cpp) ----
// Text in the Windows character set as Qt shows it.
QString FromWindowsText(const std::string& text);
POINT ToPOINT(const QPoint& p);
// Where a window's client area starts inside the widget that shows it.
QPoint ClientOffset(HWND hwnd);
// A cursor or icon picture: its pixels where it is opaque, transparent elsewhere.
QImage PictureImage(const Framebuffer& pixels, const std::vector<unsigned char>& opaque);

// ---- Keys and mouse buttons (keys.cpp) ----
WPARAM KeyFlags(Qt::MouseButtons buttons);
// Tells the window manager which of Shift, Ctrl and Alt are down.
void ReportModifiers(Qt::KeyboardModifiers modifiers);
// A widget's key events go to the window manager; true when one was used. Tab belongs to the
// window too, not to Qt's focus chain, so it is taken before QWidget::event sees it.
bool KeyEventForWindow(HWND hwnd, QEvent* e);

// ---- The running window host (window_host.cpp) ----
int ScrollExtent();
// The last cursor position the widgets saw, in screen pixels.
void NoteCursor(QPoint global);
// Gives the keyboard focus to the widget of `hwnd`.
void GiveFocus(HWND hwnd);
// Makes the one window host (once; the Qt application must exist).
WindowHost* StartQtWindowHost();
WindowHost* QtWindowHost();

// Shows a window's pixels and hands its mouse and keys to the window manager.
class ClientWidget : public QWidget {
  public:
    ClientWidget(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd) {
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    HWND hwnd() const { return hwnd_; }
    // The window's pixels changed: the parts that differ from what is shown are turned into
    // colours and repainted.
    void PixelsChanged();

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override { Mouse(e, Press); }
    void mouseReleaseEvent(QMouseEvent* e) override { Mouse(e, Release); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { Mouse(e, Double); }
    void mouseMoveEvent(QMouseEvent* e) override { Mouse(e, Move); }
    bool event(QEvent* e) override;
    bool focusNextPrevChild(bool) override { return false; }
    void focusInEvent(QFocusEvent* e) override;

  private:
    enum Kind { Press, Release, Double, Move };
    void Mouse(QMouseEvent* e, Kind kind);
    HWND hwnd_;
    // What is shown: the colours, and the palette indices and table they came from.
    QImage shown_;
    std::vector<std::uint8_t> shownIndices_;
    std::vector<std::uint32_t> shownPalette_;
};

// A part of a top-level window's frame that the window manager draws (its menu bar, its own
// scroll bars): the mouse over it goes to the window manager as the part's hit-test code.
class NonClientStrip : public QWidget {
  public:
    NonClientStrip(HWND hwnd, int hitTest, QWidget* parent)
        : QWidget(parent), hwnd_(hwnd), hitTest_(hitTest) {
        setMouseTracking(true);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    // The window manager's pixels of the part changed.
    void Sync() { update(); }

  protected:
    void mousePressEvent(QMouseEvent* e) override { Mouse(e, WM_NCLBUTTONDOWN); }
    void mouseReleaseEvent(QMouseEvent* e) override { Mouse(e, WM_NCLBUTTONUP); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { Mouse(e, WM_NCLBUTTONDOWN); }
    void mouseMoveEvent(QMouseEvent* e) override { Mouse(e, WM_NCMOUSEMOVE); }
    // Shows the window manager's `pixels` at the top left, the rest in `rest`.
    void Show(const Framebuffer& pixels, QColor rest);
    HWND hwnd_;

  private:
    void Mouse(QMouseEvent* e, UINT message);
    int hitTest_;
};

// The window's menu bar (HostMenuBarPixels).
class MenuStrip : public NonClientStrip {
  public:
    MenuStrip(HWND hwnd, QWidget* parent) : NonClientStrip(hwnd, HTMENU, parent) {}

  protected:
    void paintEvent(QPaintEvent*) override;
};

// The window's own scroll bar SB_VERT or SB_HORZ (HostScrollBarPixels).
class WindowScrollBar : public NonClientStrip {
  public:
    WindowScrollBar(HWND hwnd, int bar, QWidget* parent)
        : NonClientStrip(hwnd, bar == SB_VERT ? HTVSCROLL : HTHSCROLL, parent), bar_(bar) {}

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    int bar_;
};

// A top-level window: decoration from the desktop, menu bar, client and scroll bars.
class FrameWidget : public QWidget {
  public:
    FrameWidget(HWND hwnd, QWidget* owner, Qt::WindowFlags flags)
        : QWidget(owner, flags), hwnd_(hwnd) {
        client = new ClientWidget(hwnd, this);
        menuBar = new MenuStrip(hwnd, this);
        vbar = new WindowScrollBar(hwnd, SB_VERT, this);
        hbar = new WindowScrollBar(hwnd, SB_HORZ, this);
        corner = new QWidget(this);
        // The corner between the scroll bars: the face grey of the window manager's controls.
        QPalette face = corner->palette();
        face.setColor(QPalette::Window, QColor(192, 192, 192));
        corner->setPalette(face);
        corner->setAutoFillBackground(true);
        corner->installEventFilter(this);
        setFocusProxy(client);
    }
    HWND hwnd() const { return hwnd_; }
    // Whether the frame was shown and has not had the focus since (within a moment of showing).
    bool TakeJustShown() { return std::exchange(justShown_, false); }
    void Relayout();
    // Places the menu bar, client, scroll bars and their corner for a client area of cw x ch.
    void PlaceParts(int cw, int ch, int menuH);
    // Whether the window has a title bar or sizing border of the desktop's.
    bool Decorated() const;
    // The menu bar's pixels changed (a title of a menu in use, the menu itself).
    void SyncMenu();

    ClientWidget* client;
    WindowScrollBar* vbar;
    WindowScrollBar* hbar;
    QWidget* corner;
    MenuStrip* menuBar;
    bool applying = false;

  protected:
    void showEvent(QShowEvent* e) override {
        QWidget::showEvent(e);
        justShown_ = true;
        QTimer::singleShot(500, this, [this] { justShown_ = false; });
    }
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        HostCloseRequested(hwnd_);
    }
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        if (!applying)
            ReportPlacement();
    }
    void moveEvent(QMoveEvent* e) override {
        QWidget::moveEvent(e);
        if (!applying)
            ReportPlacement();
    }
    bool event(QEvent* e) override;
    bool focusNextPrevChild(bool) override { return false; }
    // A desktop that minimises a window which cannot be minimised (a dialog, a window held by
    // its modal dialog) finds it shown again.
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseMove && IsWindow(hwnd_)) {
            auto* m = static_cast<QMouseEvent*>(e);
            int hit = o == vbar      ? HTVSCROLL
                      : o == hbar    ? HTHSCROLL
                      : o == menuBar ? HTMENU
                                     : HTBORDER;
            ReportModifiers(m->modifiers());
            HostNonClientMouseMove(hwnd_, hit, ToPOINT(m->globalPosition().toPoint()));
        }
        return QWidget::eventFilter(o, e);
    }

  private:
    void ReportPlacement();
    HWND hwnd_;
    bool justShown_ = false;
};

} // namespace host
