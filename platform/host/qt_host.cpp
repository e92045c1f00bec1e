// The host on Qt 6: the SurfaceHost the window manager talks to. Each surface (a top-level window
// of the window manager's: main window, dialog, message box, popup menu, cursor window) is one
// top-level widget; the window manager draws every pixel in it. Here live the surfaces' widgets
// by handle and what the desktop should know of them, the pointer, the clipboard, the beep and
// waiting for Qt's events.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QEventLoop>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>

#include <xcb/xcb.h>

#include "platform/gdi/charsets.h"
#include "platform/host/host_internal.h"
#include "platform/host/host_testing.h"
#include "platform/user/window_host.h"

namespace host {
namespace {

xcb_connection_t* X11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The name of the X server's window manager (it names its window in _NET_SUPPORTING_WM_CHECK on
// the root window, as every desktop's does, and its own name there), or nothing when none runs.
std::optional<std::string> DesktopWindowManager() {
    xcb_connection_t* c = X11Connection();
    if (!c)
        return std::nullopt;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    if (!screens.rem)
        return std::nullopt;
    const xcb_atom_t check = Atom(c, "_NET_SUPPORTING_WM_CHECK");
    if (check == XCB_ATOM_NONE)
        return std::nullopt;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, screens.data->root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    if (!reply || xcb_get_property_value_length(reply) < 4) {
        std::free(reply);
        return std::nullopt;
    }
    const xcb_window_t wm = *static_cast<xcb_window_t*>(xcb_get_property_value(reply));
    std::free(reply);
    // A window manager that ended leaves the root's property behind: the window it names must
    // still name itself.
    reply = xcb_get_property_reply(c, xcb_get_property(c, 0, wm, check, XCB_ATOM_WINDOW, 0, 1),
                                   nullptr);
    const bool alive = reply && xcb_get_property_value_length(reply) >= 4 &&
                       *static_cast<xcb_window_t*>(xcb_get_property_value(reply)) == wm;
    std::free(reply);
    if (!alive)
        return std::nullopt;
    std::string name;
    reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, wm, Atom(c, "_NET_WM_NAME"), Atom(c, "UTF8_STRING"), 0, 64),
        nullptr);
    if (reply)
        name.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                    std::size_t(xcb_get_property_value_length(reply)));
    std::free(reply);
    return name;
}

// A cursor or icon picture: its pixels where it is opaque, transparent elsewhere.
QImage PictureImage(int width, int height, const std::uint32_t* pixels,
                    const std::uint8_t* opaque) {
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const std::size_t at = std::size_t(y) * std::size_t(width) + std::size_t(x);
            out[x] = opaque[at] ? 0xFF000000u | pixels[at] : 0u;
        }
    }
    return image;
}

// Whether the Windows character set has a character for `c`.
bool InWindowsSet(char32_t c) {
    for (int b = 0x80; b < 0x100; ++b)
        if (WindowsToUnicode((unsigned char)b) == c && c != 0xFFFD)
            return true;
    return false;
}

// An icon loaded from a resource, as the desktop shows it (none for a system icon).
QIcon IconFor(HICON icon) {
    const Framebuffer* pixels = nullptr;
    const std::vector<unsigned char>* opaque = nullptr;
    int hotX = 0, hotY = 0, system = 0;
    if (!HostCursorPicture(reinterpret_cast<HCURSOR>(icon), &pixels, &opaque, &hotX, &hotY,
                           &system) ||
        !pixels || !opaque || pixels->width() <= 0 || pixels->height() <= 0)
        return QIcon();
    QImage image(pixels->width(), pixels->height(), QImage::Format_ARGB32);
    for (int y = 0; y < pixels->height(); ++y)
        for (int x = 0; x < pixels->width(); ++x) {
            const std::size_t at = std::size_t(y) * std::size_t(pixels->width()) + std::size_t(x);
            image.setPixel(x, y, (*opaque)[at] ? 0xFF000000u | pixels->pixel(x, y) : 0u);
        }
    return QIcon(QPixmap::fromImage(image));
}

class QtHost final : public SurfaceHost {
  public:
    QtHost() {
        wake_.setSingleShot(true);
        QObject::connect(&wake_, &QTimer::timeout, [] {});
        offscreen_ = QGuiApplication::platformName() == "offscreen";
        const std::optional<std::string> desktop = DesktopWindowManager();
        desktopFrames_ = desktop.has_value();
        // Openbox lets no Motif hint take its minimise button away; it offers none for a
        // toolbar's window.
        noMinimiseByType_ = desktop && *desktop == "Openbox";
    }

    HostScreen Screen() override {
        HostScreen s;
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            s.width = screen->geometry().width();
            s.height = screen->geometry().height();
        }
        s.scale = Scale();
        s.desktopFrames = desktopFrames_;
        s.frameLeft = frame_.left();
        s.frameTop = frame_.top();
        s.frameRight = frame_.right();
        s.frameBottom = frame_.bottom();
        return s;
    }

    void SurfaceCreated(HWND surface, const RECT& rect, const SurfaceHints& hints,
                        const std::string& title) override {
        SurfaceDestroyed(surface); // a handle used again
        Entry& e = entries_[surface];
        e.hints = hints;
        e.widget = new SurfaceWidget(surface, OwnerWidget(e.hints), Flags(e.hints));
        e.widget->setWindowTitle(QString::fromUtf8(title.data(), qsizetype(title.size())));
        // The desktop shows the class's icon in the title bar and the task bar.
        if (HICON icon = HostClassIcon(surface))
            e.widget->setWindowIcon(IconFor(icon));
        ApplyHints(e);
        SurfacePlaced(surface, rect);
    }

    void SurfaceDestroyed(HWND surface) override {
        auto it = entries_.find(surface);
        if (it == entries_.end())
            return;
        QPointer<SurfaceWidget> w = it->second.widget;
        entries_.erase(it);
        if (grabbed_ == w)
            grabbed_ = nullptr;
        if (!w)
            return;
        w->hide();
        // Qt may be delivering an event to this widget right now (a click that closed its
        // dialog): it goes when no event of Qt's is being handled. Qt's own deferred delete
        // would wait for an event loop of Qt's, which the program never runs.
        buried_.emplace_back(w.data());
    }

    void SurfacePlaced(HWND surface, const RECT& rect) override {
        Entry* e = Get(surface);
        if (!e)
            return;
        const QRect want(rect.left, rect.top, std::max(1, int(rect.right - rect.left)),
                         std::max(1, int(rect.bottom - rect.top)));
        SurfaceWidget* w = e->widget;
        w->placed = want;
        e->asked.push_back(want);
        if (e->asked.size() > 8)
            e->asked.pop_front();
        if (!e->hints.resizable || e->hints.popupMenu) {
            w->setFixedSize(want.size());
        } else {
            w->setMinimumSize(1, 1);
            w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
        if (w->geometry() != want)
            w->setGeometry(want);
    }

    void SurfaceShown(HWND surface, bool shown) override {
        Entry* e = Get(surface);
        if (!e || e->widget->isVisible() == shown)
            return;
        if (!shown) {
            e->widget->hide();
            return;
        }
        e->widget->show();
        // A desktop reads what a window may do when it maps it; Qt may have written its own
        // idea of it meanwhile.
        WriteDesktopHints(*e);
        // Made active before it showed: it takes the keyboard now.
        if (asked_ == surface && !e->hints.popupMenu)
            e->widget->activateWindow();
    }

    void SurfaceTitle(HWND surface, const std::string& title) override {
        if (Entry* e = Get(surface))
            e->widget->setWindowTitle(QString::fromUtf8(title.data(), qsizetype(title.size())));
    }

    void SurfaceHintsChanged(HWND surface, const SurfaceHints& hints) override {
        Entry* e = Get(surface);
        if (!e)
            return;
        const bool visible = e->widget->isVisible();
        const bool same = hints.owner == e->hints.owner && Flags(hints) == Flags(e->hints) &&
                          hints.modal == e->hints.modal;
        e->hints = hints;
        if (!same) {
            // Qt hides a window whose flags or parent change; it shows again as it was.
            e->widget->setParent(OwnerWidget(hints), Flags(hints));
            ApplyHints(*e);
            e->widget->setGeometry(e->widget->placed);
            if (visible) {
                e->widget->show();
                WriteDesktopHints(*e);
            }
        }
        const QRect placed = e->widget->placed;
        SurfacePlaced(surface, RECT{placed.left(), placed.top(), placed.left() + placed.width(),
                                    placed.top() + placed.height()});
    }

    void SurfaceActivate(HWND surface) override {
        Entry* e = Get(surface);
        if (!e || e->hints.popupMenu)
            return;
        SurfaceWidget* w = e->widget;
        if (!offscreen_)
            w->raise();
        if (QApplication::focusWidget() == w && w->isActiveWindow())
            return;
        asked_ = surface;
        if (w->isVisible())
            w->activateWindow();
        w->setFocus(Qt::OtherFocusReason);
    }

    void ShowFrame(HWND surface, const SurfaceFrame& frame) override {
        if (Entry* e = Get(surface))
            e->widget->Show(frame, Scale());
    }

    void GrabPointer(HWND surface) override {
        // The offscreen platform cannot grab; the window manager routes the mouse to the
        // capture window either way.
        if (offscreen_)
            return;
        if (grabbed_)
            grabbed_->releaseMouse();
        grabbed_ = nullptr;
        if (Entry* e = Get(surface); e && e->widget->isVisible()) {
            grabbed_ = e->widget;
            grabbed_->grabMouse();
        }
    }

    void SetPointer(PointerShape shape, int width, int height, const std::uint32_t* pixels,
                    const std::uint8_t* opaque, int hotX, int hotY) override {
        // The same shape again (the window manager sets it on every move) changes nothing.
        std::uint64_t key = std::uint64_t(shape) * 1000003u;
        if (shape == PointerShape::Picture && pixels && opaque && width > 0 && height > 0) {
            key = (key ^ std::uint64_t(width)) * 1000003u ^ std::uint64_t(height);
            key = (key * 1000003u ^ std::uint64_t(hotX)) * 1000003u ^ std::uint64_t(hotY);
            const std::size_t n = std::size_t(width) * std::size_t(height);
            for (std::size_t i = 0; i < n; ++i)
                key = (key * 1099511628211u) ^ (opaque[i] ? pixels[i] + 1u : 0u);
        }
        if (pointerSet_ && key == pointerKey_)
            return;
        // Qt's shape for each of the window manager's but the picture.
        static const struct {
            PointerShape shape;
            Qt::CursorShape qt;
        } kShapes[] = {
            {PointerShape::IBeam, Qt::IBeamCursor},
            {PointerShape::Wait, Qt::WaitCursor},
            {PointerShape::Cross, Qt::CrossCursor},
            {PointerShape::UpArrow, Qt::UpArrowCursor},
            {PointerShape::SizeAll, Qt::SizeAllCursor},
            {PointerShape::SizeWE, Qt::SizeHorCursor},
            {PointerShape::SizeNS, Qt::SizeVerCursor},
            {PointerShape::SizeNWSE, Qt::SizeFDiagCursor},
            {PointerShape::SizeNESW, Qt::SizeBDiagCursor},
        };
        QCursor cursor(Qt::ArrowCursor);
        for (const auto& s : kShapes)
            if (s.shape == shape)
                cursor = QCursor(s.qt);
        if (shape == PointerShape::Picture && pixels && opaque && width > 0 && height > 0)
            cursor = QCursor(QPixmap::fromImage(PictureImage(width, height, pixels, opaque)), hotX,
                             hotY);
        if (pointerSet_)
            QGuiApplication::changeOverrideCursor(cursor);
        else
            QGuiApplication::setOverrideCursor(cursor);
        pointerSet_ = true;
        pointerKey_ = key;
    }

    POINT PointerPos() override {
        // The offscreen platform has no pointer of its own: where the mouse was last seen.
        if (offscreen_)
            return POINT{lastMouse_.x(), lastMouse_.y()};
        const QPoint p = QCursor::pos();
        return POINT{p.x(), p.y()};
    }

    std::string ClipboardText() override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!clipboard)
            return std::string();
        // What the Windows character set cannot hold is left out, not pasted as a '?'.
        std::string text;
        const std::u32string all = clipboard->text().toStdU32String();
        for (char32_t c : all)
            if (c < 0x80 || InWindowsSet(c))
                AppendUtf8(text, c);
        return text;
    }

    void SetClipboardText(const std::string& text) override {
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
    }

    void Beep() override { QApplication::beep(); }

    void Wait(int timeoutMs) override {
        // Outside every Wait no handler of a Qt event is running: the destroyed surfaces'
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
        if (waiting_ == 0)
            DeleteBuried();
    }

    void Wake() override {
        if (QCoreApplication* app = QCoreApplication::instance())
            if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(app->thread()))
                d->wakeUp();
    }

    // ---- For the widgets ----
    void NoteMouse(QPoint global) { lastMouse_ = global; }

    void NoteDesktopFrame(SurfaceWidget* w) {
        Entry* e = Get(w->surface());
        if (!e || e->widget != w || !w->isVisible())
            return;
        if (desktopFrames_ && e->hints.framed && w->windowHandle()) {
            const QMargins m = w->windowHandle()->frameMargins();
            if (!m.isNull())
                frame_ = m;
        }
        const QRect now = w->geometry();
        // Qt's answers to the window manager's own placements are no news.
        for (auto it = e->asked.begin(); it != e->asked.end(); ++it)
            if (*it == now) {
                e->asked.erase(e->asked.begin(), it + 1);
                return;
            }
        if (now == w->placed)
            return;
        e->asked.clear();
        w->placed = now;
        SurfaceMovedByDesktop(w->surface(), RECT{now.left(), now.top(), now.left() + now.width(),
                                                 now.top() + now.height()});
    }

    bool ActivationAsked(HWND surface) {
        if (asked_ != surface)
            return false;
        asked_ = nullptr;
        return true;
    }

    bool MayMinimise(HWND surface) {
        Entry* e = Get(surface);
        return e && e->hints.minimisable && !e->hints.owner && IsWindowEnabled(surface);
    }

    SurfaceWidget* WidgetOf(HWND surface) {
        Entry* e = Get(surface);
        return e ? e->widget.data() : nullptr;
    }

  private:
    struct Entry {
        QPointer<SurfaceWidget> widget;
        SurfaceHints hints;
        // The window manager's recent placements, which Qt's moves and sizes answer.
        std::deque<QRect> asked;
    };

    Entry* Get(HWND surface) {
        auto it = entries_.find(surface);
        if (it == entries_.end() || !it->second.widget)
            return nullptr;
        return &it->second;
    }

    QWidget* OwnerWidget(const SurfaceHints& hints) {
        Entry* owner = hints.owner ? Get(hints.owner) : nullptr;
        return owner ? owner->widget.data() : nullptr;
    }

    Qt::WindowFlags Flags(const SurfaceHints& h) const {
        // A menu's popup: the window manager's own, above everything, never framed by a
        // desktop nor given the keyboard (the menu takes the keys through its owner).
        if (h.popupMenu)
            return Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                   Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint;
        // Where no desktop frames windows the surface is the whole window, frame and caption
        // drawn by the window manager.
        if (!desktopFrames_ || !h.framed)
            return (h.owner ? Qt::Tool : Qt::Window) | Qt::FramelessWindowHint;
        Qt::WindowFlags f = (h.owner ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint |
                            Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint;
        if (h.minimisable && !h.owner)
            f |= Qt::WindowMinimizeButtonHint;
        if (h.maximisable && !h.owner)
            f |= Qt::WindowMaximizeButtonHint;
        return f;
    }

    void ApplyHints(Entry& e) {
        SurfaceWidget* w = e.widget;
        if (e.hints.popupMenu)
            w->setFocusPolicy(Qt::NoFocus);
        // The desktop keeps the owner from input while a modal window shows over it; where no
        // desktop frames windows the window manager alone does.
        if (desktopFrames_ && !w->isVisible())
            w->setWindowModality(e.hints.modal && e.hints.owner ? Qt::WindowModal : Qt::NonModal);
        w->winId(); // the native window, so that its properties can be written
        WriteDesktopHints(e);
    }

    // What the window may do, in the properties every desktop reads (Qt's flags are not read the
    // same way by all of them): the title bar's buttons and functions the hints allow, and an
    // owned window is a dialog.
    void WriteDesktopHints(const Entry& e) {
        xcb_connection_t* c = desktopFrames_ ? X11Connection() : nullptr;
        if (!c || !e.widget || !e.hints.framed || e.hints.popupMenu)
            return;
        const auto window = xcb_window_t(e.widget->winId());
        enum : std::uint32_t {
            kFunctions = 1,
            kDecorations = 2,
            kResize = 2,
            kMove = 4,
            kMinimise = 8,
            kMaximise = 16,
            kClose = 32,
            kBorder = 2,
            kResizeHandle = 4,
            kTitle = 8,
            kMenu = 16,
            kMinimiseButton = 32,
            kMaximiseButton = 64,
        };
        const bool minimise = e.hints.minimisable && !e.hints.owner;
        const bool maximise = e.hints.maximisable && !e.hints.owner;
        std::uint32_t functions = kMove | kClose, decorations = kBorder | kTitle | kMenu;
        if (e.hints.resizable) {
            functions |= kResize;
            decorations |= kResizeHandle;
        }
        if (minimise) {
            functions |= kMinimise;
            decorations |= kMinimiseButton;
        }
        if (maximise) {
            functions |= kMaximise;
            decorations |= kMaximiseButton;
        }
        const std::uint32_t motif[5] = {kFunctions | kDecorations, functions, decorations, 0, 0};
        const xcb_atom_t motifAtom = Atom(c, "_MOTIF_WM_HINTS");
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, motifAtom, motifAtom, 32, 5, motif);
        if (e.hints.owner) {
            // The types in the order of preference: a desktop takes the first it knows.
            std::vector<xcb_atom_t> types;
            if (noMinimiseByType_ && !minimise && !maximise)
                types.push_back(Atom(c, "_NET_WM_WINDOW_TYPE_TOOLBAR"));
            types.push_back(Atom(c, "_NET_WM_WINDOW_TYPE_DIALOG"));
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, Atom(c, "_NET_WM_WINDOW_TYPE"),
                                XCB_ATOM_ATOM, 32, std::uint32_t(types.size()), types.data());
        }
        xcb_flush(c);
    }

    void DeleteBuried() {
        std::vector<QPointer<QWidget>> buried;
        buried.swap(buried_);
        for (QPointer<QWidget>& w : buried)
            delete w.data(); // an owned surface may have gone with its owner already
    }

    std::unordered_map<HWND, Entry> entries_;
    // Widgets of destroyed surfaces, deleted by the next Wait outside every other.
    std::vector<QPointer<QWidget>> buried_;
    int waiting_ = 0;
    QTimer wake_;
    bool offscreen_ = true;
    bool desktopFrames_ = false;
    bool noMinimiseByType_ = false;
    QMargins frame_;
    QPointer<SurfaceWidget> grabbed_;
    HWND asked_ = nullptr;
    bool pointerSet_ = false;
    std::uint64_t pointerKey_ = 0;
    QPoint lastMouse_;
};

QtHost*& HostPointer() {
    static QtHost* host = nullptr;
    return host;
}

} // namespace

int Scale() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double ratio = screen ? screen->devicePixelRatio() : 1.0;
    return std::clamp(int(std::lround(ratio)), 1, 2);
}

void NoteMouse(QPoint global) {
    if (HostPointer())
        HostPointer()->NoteMouse(global);
}

void NoteDesktopFrame(QWidget* surface) {
    if (HostPointer())
        HostPointer()->NoteDesktopFrame(static_cast<SurfaceWidget*>(surface));
}

bool ActivationAsked(HWND surface) {
    return HostPointer() && HostPointer()->ActivationAsked(surface);
}

bool MayMinimise(HWND surface) {
    return HostPointer() && HostPointer()->MayMinimise(surface);
}

bool ActivateAgain(HWND surface) {
    if (!HostPointer() || !HostPointer()->WidgetOf(surface))
        return false;
    HostPointer()->SurfaceActivate(surface);
    return true;
}

SurfaceHost* StartQtSurfaceHost() {
    if (!HostPointer())
        HostPointer() = new QtHost();
    return HostPointer();
}

SurfaceHost* QtSurfaceHost() {
    return HostPointer();
}

} // namespace host

QWidget* HostSurfaceWidget(HWND hwnd) {
    if (!host::HostPointer() || !IsWindow(hwnd))
        return nullptr;
    HWND top = hwnd;
    while (GetWindowLong(top, GWL_STYLE) & WS_CHILD)
        top = GetParent(top);
    return host::HostPointer()->WidgetOf(top);
}
