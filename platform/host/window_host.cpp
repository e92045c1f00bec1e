// The window host on Qt 6 Widgets: the WindowHost the window manager talks to. Each platform
// window is one QWidget: a top-level window is a frame widget with the desktop's decoration, the
// window manager's menu bar, its client widget and the scroll bars laid out by hand so that they
// match the window manager's metrics exactly; a child window is a plain widget inside its
// parent's client widget.
// Here live the windows' widgets by handle, cursors and icons, beeps and waiting for Qt's
// events.
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <unordered_map>

#include <xcb/xcb.h>

#include "platform/gdi/charsets.h"
#include "platform/host/host_internal.h"
#include "platform/host/host_testing.h"

namespace host {
namespace {

bool DesktopWindowManagerRuns();

class QtHost final : public WindowHost {
  public:
    QtHost() {
        wake_.setSingleShot(true);
        QObject::connect(&wake_, &QTimer::timeout, [] {});
        offscreen_ = QGuiApplication::platformName() == "offscreen";
        // What the platform puts around a decorated window (nothing where no desktop frames it;
        // where one does, the window manager keeps frames of its own measures).
        QWidget frameProbe;
        frameProbe.winId();
        frame_ = frameProbe.windowHandle() ? frameProbe.windowHandle()->frameMargins() : QMargins();
        desktopFrames_ = DesktopWindowManagerRuns();
    }

    HostMetrics Metrics() override {
        HostMetrics m;
        if (QScreen* s = QGuiApplication::primaryScreen()) {
            m.screenWidth = s->geometry().width();
            m.screenHeight = s->geometry().height();
        }
        m.frameLeft = frame_.left();
        m.frameTop = frame_.top();
        m.frameRight = frame_.right();
        m.frameBottom = frame_.bottom();
        m.menuHeight = menuHeight_;
        m.scrollExtent = scrollExtent_;
        m.doubleClickWidth = m.doubleClickHeight = 4;
        m.desktopFrames = desktopFrames_;
        m.windowManagerDrawsMenus = true;
        return m;
    }

    void WindowCreated(HWND hwnd) override {
        DWORD style = HostWindowStyle(hwnd);
        Entry e;
        if (style & WS_CHILD) {
            QWidget* parent = ClientOf(GetParent(hwnd));
            if (!parent)
                return;
            e.client = new ClientWidget(hwnd, parent);
            // A click moves the keyboard only where the window itself says so (SetFocus on its
            // press, as the controls do): a click on the button bar leaves the keys with the map.
            e.client->setFocusPolicy(Qt::NoFocus);
            e.Widget()->hide();
        } else {
            FrameWidget* ownerFrame = FrameOf(GetWindow(hwnd, GW_OWNER));
            Qt::WindowFlags flags = Qt::Window;
            if (ownerFrame)
                flags = Qt::Tool;
            if ((style & WS_CAPTION) != WS_CAPTION && !(style & WS_THICKFRAME)) {
                flags |= Qt::FramelessWindowHint;
            } else {
                // The title bar's buttons are those the style asks for.
                flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
                if (style & WS_SYSMENU)
                    flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
                if (!ownerFrame && (style & WS_MINIMIZEBOX))
                    flags |= Qt::WindowMinimizeButtonHint;
                if (!ownerFrame && (style & WS_MAXIMIZEBOX))
                    flags |= Qt::WindowMaximizeButtonHint;
            }
            // A menu's popup or a field's tip: the window manager's own, above everything, never
            // framed by a desktop nor given the keyboard (a menu takes the keys through its
            // owner).
            const bool menuPopup = HostWindowManagersPopup(hwnd);
            if (menuPopup)
                flags = Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                        Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint;
            e.frame = new FrameWidget(hwnd, ownerFrame, flags);
            if (menuPopup)
                e.frame->setAttribute(Qt::WA_ShowWithoutActivating);
            e.client = e.frame->client;
            e.frame->setAttribute(Qt::WA_DontShowOnScreen, false);
        }
        entries_[hwnd] = e;
        ApplyClassLook(hwnd);
        if (e.frame)
            TextChanged(hwnd);
        GeometryChanged(hwnd);
    }

    void WindowDestroyed(HWND hwnd) override {
        auto it = entries_.find(hwnd);
        if (it == entries_.end())
            return;
        QWidget* w =
            it->second.frame ? static_cast<QWidget*>(it->second.frame) : it->second.Widget();
        entries_.erase(it);
        if (w) {
            w->hide();
            // Qt may be delivering an event to this widget right now (a click that closed its
            // dialog): it goes when no event of Qt's is being handled. Qt's own deferred delete
            // would wait for an event loop of Qt's, which the program never runs.
            buried_.emplace_back(w);
        }
    }

    void GeometryChanged(HWND hwnd) override {
        Entry* e = Get(hwnd);
        if (!e)
            return;
        if (e->frame) {
            e->frame->Relayout();
        } else {
            RECT r;
            GetWindowRect(hwnd, &r);
            HWND parent = GetParent(hwnd);
            POINT p{r.left, r.top};
            ScreenToClient(parent, &p);
            QPoint off = ClientOffset(parent);
            e->Widget()->setGeometry(p.x + off.x(), p.y + off.y(), r.right - r.left,
                                     r.bottom - r.top);
        }
        PixelsChanged(hwnd);
    }

    void VisibilityChanged(HWND hwnd) override {
        Entry* e = Get(hwnd);
        if (!e)
            return;
        bool show = HostWindowStyle(hwnd) & WS_VISIBLE;
        QWidget* w = e->frame ? static_cast<QWidget*>(e->frame) : e->Widget();
        w->setVisible(show);
    }

    void EnabledChanged(HWND hwnd) override {
        Entry* e = Get(hwnd);
        if (!e)
            return;
        bool enabled = !(HostWindowStyle(hwnd) & WS_DISABLED);
        e->Widget()->setEnabled(enabled);
        if (e->frame) {
            // While a modal dialog runs its owner takes no input: no menu, no scroll bars. They
            // look as they did (the period drew them so).
            for (QWidget* part :
                 {static_cast<QWidget*>(e->frame->menuBar), static_cast<QWidget*>(e->frame->vbar),
                  static_cast<QWidget*>(e->frame->hbar)})
                if (part) {
                    part->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
                    if (!enabled && part->hasFocus())
                        part->clearFocus();
                }
        }
        // Qt takes the focus from a disabled widget; it comes back with the window's.
        if (enabled && (GetFocus() == hwnd || IsChild(hwnd, GetFocus())))
            FocusChanged(GetFocus());
    }

    void TextChanged(HWND hwnd) override {
        Entry* e = Get(hwnd);
        if (!e || !e->frame)
            return;
        char buffer[512];
        int n = GetWindowText(hwnd, buffer, sizeof buffer);
        e->frame->setWindowTitle(FromWindowsText(std::string(buffer, std::size_t(n))));
    }

    void MenuChanged(HWND hwnd) override {
        Entry* e = Get(hwnd);
        if (e && e->frame)
            e->frame->SyncMenu();
    }

    void ScrollBarChanged(HWND hwnd, int bar) override {
        Entry* e = Get(hwnd);
        if (!e || !e->frame)
            return;
        (bar == SB_HORZ ? e->frame->hbar : e->frame->vbar)->Sync();
    }

    void FocusChanged(HWND hwnd) override {
        Entry* e = Get(hwnd);
        if (!e)
            return;
        QWidget* w = e->Widget();
        w->setFocus(Qt::OtherFocusReason);
        if (!w->window()->isActiveWindow() && w->window()->isVisible())
            w->window()->activateWindow();
    }

    void CaptureChanged(HWND hwnd) override {
        // The offscreen platform cannot grab; routing to the capture window happens in the
        // window manager either way.
        if (offscreen_)
            return;
        if (grabbed_)
            grabbed_->releaseMouse();
        grabbed_ = nullptr;
        if (Entry* e = Get(hwnd)) {
            grabbed_ = e->Widget();
            grabbed_->grabMouse();
        }
    }

    void CursorChanged(HCURSOR cursor) override {
        if (overridden_) {
            QGuiApplication::restoreOverrideCursor();
            overridden_ = false;
        }
        if (!cursor || IsClassCursor(cursor))
            return;
        QGuiApplication::setOverrideCursor(CursorFor(cursor));
        overridden_ = true;
    }

    void PixelsChanged(HWND hwnd) override {
        if (Entry* e = Get(hwnd); e && e->client)
            e->client->PixelsChanged();
    }

    void ChildrenRestacked(HWND hwnd) override {
        for (HWND child : HostChildStacking(hwnd))
            if (Entry* e = Get(child))
                e->Widget()->raise();
    }

    bool ReadClipboard(std::string* text) override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!clipboard)
            return false;
        // What the Windows character set cannot hold is left out.
        text->clear();
        for (QChar q : clipboard->text()) {
            const char16_t u = q.unicode();
            if (u < 0x80) {
                *text += char(u);
                continue;
            }
            for (int b = 0x80; b < 0x100; ++b)
                if (WindowsToUnicode((unsigned char)b) == char32_t(u) && u != 0xFFFD) {
                    *text += char(b);
                    break;
                }
        }
        return true;
    }

    bool WriteClipboard(const std::string& text) override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!clipboard)
            return false;
        clipboard->setText(FromWindowsText(text));
        return true;
    }

    void Wait(int timeoutMs) override {
        // Outside every Wait no handler of a Qt event is running: the destroyed windows'
        // widgets can go.
        if (waiting_ == 0)
            DeleteBuried();
        ++waiting_;
        if (timeoutMs == 0) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        } else {
            if (timeoutMs > 0)
                wake_.start(timeoutMs);
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            wake_.stop();
        }
        --waiting_;
    }

    void DeleteBuried() {
        std::vector<QPointer<QWidget>> buried;
        buried.swap(buried_);
        for (QPointer<QWidget>& w : buried)
            delete w.data(); // a child widget may have gone with its parent already
    }

    void Beep(UINT) override { QApplication::beep(); }

    POINT CursorPos() override { return lastCursor_; }
    void NoteCursor(QPoint global) { lastCursor_ = ToPOINT(global); }

    struct Entry {
        FrameWidget* frame = nullptr;
        ClientWidget* client = nullptr;
        QWidget* Widget() const { return client; }
    };
    Entry* Get(HWND hwnd) {
        auto it = entries_.find(hwnd);
        return it == entries_.end() ? nullptr : &it->second;
    }
    FrameWidget* FrameOf(HWND hwnd) {
        Entry* e = Get(hwnd);
        return e ? e->frame : nullptr;
    }
    QWidget* WidgetOf(HWND hwnd) {
        Entry* e = Get(hwnd);
        return e ? e->Widget() : nullptr;
    }
    ClientWidget* ClientOf(HWND hwnd) {
        Entry* e = Get(hwnd);
        return e ? e->client : nullptr;
    }
    int menuHeight() const { return menuHeight_; }
    int scrollExtent() const { return scrollExtent_; }

  private:
    bool IsClassCursor(HCURSOR c) {
        int system = 0;
        HostCursorPicture(c, nullptr, nullptr, nullptr, nullptr, &system);
        if (system == 32512)
            return true;
        for (auto& [h, e] : entries_)
            if (HostClassCursor(h) == c)
                return true;
        return false;
    }

    static QCursor CursorFor(HCURSOR c) {
        const Framebuffer* pixels = nullptr;
        const std::vector<unsigned char>* opaque = nullptr;
        int hx = 0, hy = 0, system = 0;
        if (HostCursorPicture(c, &pixels, &opaque, &hx, &hy, &system))
            return QCursor(QPixmap::fromImage(PictureImage(*pixels, *opaque)), hx, hy);
        switch (system) {
        case 32513:
            return QCursor(Qt::IBeamCursor);
        case 32514:
            return QCursor(Qt::WaitCursor);
        case 32515:
            return QCursor(Qt::CrossCursor);
        case 32516:
            return QCursor(Qt::UpArrowCursor);
        }
        return QCursor(Qt::ArrowCursor);
    }

    static QIcon IconFor(HICON icon) {
        const Framebuffer* pixels = nullptr;
        const std::vector<unsigned char>* opaque = nullptr;
        int hx, hy, system;
        if (!HostCursorPicture(reinterpret_cast<HCURSOR>(icon), &pixels, &opaque, &hx, &hy,
                               &system))
            return QIcon();
        return QIcon(QPixmap::fromImage(PictureImage(*pixels, *opaque)));
    }

    void ApplyClassLook(HWND hwnd) {
        Entry* e = Get(hwnd);
        if (HCURSOR c = HostClassCursor(hwnd); c && e->client)
            e->client->setCursor(CursorFor(c));
        if (e->frame)
            if (HICON i = HostClassIcon(hwnd); i)
                e->frame->setWindowIcon(IconFor(i));
    }

    std::unordered_map<HWND, Entry> entries_;
    // Widgets of destroyed windows, deleted by the next Wait outside every other.
    std::vector<QPointer<QWidget>> buried_;
    int waiting_ = 0;
    QTimer wake_;
    int scrollExtent_ = 16;
    int menuHeight_ = 20;
    bool offscreen_ = true;
    bool desktopFrames_ = false;
    QMargins frame_;
    QPointer<QWidget> grabbed_;
    bool overridden_ = false;
    POINT lastCursor_;
};

// Whether the X server has a window manager (it names its window in
// _NET_SUPPORTING_WM_CHECK on the root window, as every desktop's does).
bool DesktopWindowManagerRuns() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return false;
    const xcb_setup_t* setup = xcb_get_setup(c);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    if (!screens.rem)
        return false;
    static const char kName[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof kName - 1, kName), nullptr);
    if (!atom)
        return false;
    const xcb_atom_t name = atom->atom;
    std::free(atom);
    if (name == XCB_ATOM_NONE)
        return false;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, screens.data->root, name, XCB_ATOM_WINDOW, 0, 1), nullptr);
    const bool found = reply && xcb_get_property_value_length(reply) >= 4;
    std::free(reply);
    return found;
}

QtHost*& HostPointer() {
    static QtHost* host = nullptr;
    return host;
}

} // namespace

int ScrollExtent() {
    return HostPointer() ? HostPointer()->scrollExtent() : 16;
}
void NoteCursor(QPoint global) {
    if (HostPointer())
        HostPointer()->NoteCursor(global);
}
void GiveFocus(HWND hwnd) {
    if (HostPointer())
        HostPointer()->FocusChanged(hwnd);
}

WindowHost* StartQtWindowHost() {
    if (!HostPointer())
        HostPointer() = new QtHost();
    return HostPointer();
}
WindowHost* QtWindowHost() {
    return HostPointer();
}

} // namespace host

using host::FrameWidget;
using host::HostPointer;

QWidget* HostClientWidget(HWND hwnd) {
    return HostPointer() ? HostPointer()->WidgetOf(hwnd) : nullptr;
}
QWidget* HostFrameWidget(HWND hwnd) {
    return HostPointer() ? HostPointer()->FrameOf(hwnd) : nullptr;
}
QWidget* HostScrollBar(HWND hwnd, int bar) {
    FrameWidget* f = HostPointer() ? HostPointer()->FrameOf(hwnd) : nullptr;
    if (!f)
        return nullptr;
    DWORD style = HostWindowStyle(hwnd);
    if (bar == SB_HORZ && (style & WS_HSCROLL))
        return f->hbar;
    if (bar == SB_VERT && (style & WS_VSCROLL))
        return f->vbar;
    return nullptr;
}
QWidget* HostMenuBar(HWND hwnd) {
    FrameWidget* f = HostPointer() ? HostPointer()->FrameOf(hwnd) : nullptr;
    return f && GetMenu(hwnd) ? f->menuBar : nullptr;
}
