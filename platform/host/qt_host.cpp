// The window host on Qt 6 Widgets. Each platform window is one QWidget: a top-level window is a
// frame widget with the desktop's decoration, a QMenuBar, its client widget and QScrollBars laid
// out by hand so that they match the window manager's metrics exactly; a child window is a
// plain widget inside its parent's client widget. Client widgets show the window's framebuffer;
// Qt's input becomes the window manager's messages.
#include <QAbstractSlider>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <xcb/xcb.h>

#include "platform/gdi/charsets.h"
#include "platform/gdi/gdi.h"
#include "platform/host/host.h"
#include "platform/host/host_testing.h"
#include "platform/user/window_host.h"

namespace {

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

// Where a window's client area starts inside the widget that shows it.
QPoint ClientOffset(HWND hwnd) {
    if (!(HostWindowStyle(hwnd) & WS_CHILD))
        return QPoint(0, 0);
    RECT r;
    GetWindowRect(hwnd, &r);
    POINT c{0, 0};
    ClientToScreen(hwnd, &c);
    return QPoint(c.x - r.left, c.y - r.top);
}

WPARAM KeyFlags(Qt::MouseButtons b) {
    WPARAM f = 0;
    if (b & Qt::LeftButton)
        f |= MK_LBUTTON;
    if (b & Qt::RightButton)
        f |= MK_RBUTTON;
    if (b & Qt::MiddleButton)
        f |= MK_MBUTTON;
    return f;
}

void ReportModifiers(Qt::KeyboardModifiers m) {
    HostModifiers(m & Qt::ShiftModifier, m & Qt::ControlModifier, m & Qt::AltModifier);
}

int VirtualKey(int key, Qt::KeyboardModifiers mods) {
    bool keypad = mods & Qt::KeypadModifier;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return keypad ? VK_NUMPAD0 + (key - Qt::Key_0) : '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + (key - Qt::Key_F1);
    // Keys that are on the keypad and on the main keyboard: the keypad's key, the other one.
    static const struct {
        int key;
        int keypad, main;
    } twoPlaces[] = {
        {Qt::Key_Plus, VK_ADD, VK_OEM_PLUS},         {Qt::Key_Minus, VK_SUBTRACT, VK_OEM_MINUS},
        {Qt::Key_Asterisk, VK_MULTIPLY, '8'},        {Qt::Key_Slash, VK_DIVIDE, VK_OEM_2},
        {Qt::Key_Period, VK_DECIMAL, VK_OEM_PERIOD},
    };
    for (auto& k : twoPlaces)
        if (k.key == key)
            return keypad ? k.keypad : k.main;
    // The other keys; a shifted punctuation character is the key that gives it.
    static const struct {
        int key;
        int vk;
    } keys[] = {
        {Qt::Key_Space, VK_SPACE},
        {Qt::Key_Backspace, VK_BACK},
        {Qt::Key_Tab, VK_TAB},
        {Qt::Key_Backtab, VK_TAB},
        {Qt::Key_Return, VK_RETURN},
        {Qt::Key_Enter, VK_RETURN},
        {Qt::Key_Escape, VK_ESCAPE},
        {Qt::Key_Shift, VK_SHIFT},
        {Qt::Key_Control, VK_CONTROL},
        {Qt::Key_Alt, VK_MENU},
        {Qt::Key_CapsLock, VK_CAPITAL},
        {Qt::Key_NumLock, VK_NUMLOCK},
        {Qt::Key_ScrollLock, VK_SCROLL},
        {Qt::Key_Pause, VK_PAUSE},
        {Qt::Key_Print, VK_SNAPSHOT},
        {Qt::Key_PageUp, VK_PRIOR},
        {Qt::Key_PageDown, VK_NEXT},
        {Qt::Key_End, VK_END},
        {Qt::Key_Home, VK_HOME},
        {Qt::Key_Left, VK_LEFT},
        {Qt::Key_Up, VK_UP},
        {Qt::Key_Right, VK_RIGHT},
        {Qt::Key_Down, VK_DOWN},
        {Qt::Key_Insert, VK_INSERT},
        {Qt::Key_Delete, VK_DELETE},
        {Qt::Key_Clear, VK_CLEAR},
        {Qt::Key_Help, VK_HELP},
        {Qt::Key_Comma, VK_OEM_COMMA},
        {Qt::Key_Equal, VK_OEM_PLUS},
        {Qt::Key_Semicolon, VK_OEM_1},
        {Qt::Key_Colon, VK_OEM_1},
        {Qt::Key_Question, VK_OEM_2},
        {Qt::Key_QuoteLeft, VK_OEM_3},
        {Qt::Key_AsciiTilde, VK_OEM_3},
        {Qt::Key_BracketLeft, VK_OEM_4},
        {Qt::Key_BraceLeft, VK_OEM_4},
        {Qt::Key_Backslash, VK_OEM_5},
        {Qt::Key_Bar, VK_OEM_5},
        {Qt::Key_BracketRight, VK_OEM_6},
        {Qt::Key_BraceRight, VK_OEM_6},
        {Qt::Key_Apostrophe, VK_OEM_7},
        {Qt::Key_QuoteDbl, VK_OEM_7},
        {Qt::Key_Exclam, '1'},
        {Qt::Key_At, '2'},
        {Qt::Key_NumberSign, '3'},
        {Qt::Key_Dollar, '4'},
        {Qt::Key_Percent, '5'},
        {Qt::Key_AsciiCircum, '6'},
        {Qt::Key_Ampersand, '7'},
        {Qt::Key_ParenLeft, '9'},
        {Qt::Key_ParenRight, '0'},
        {Qt::Key_Underscore, VK_OEM_MINUS},
        {Qt::Key_Less, VK_OEM_COMMA},
        {Qt::Key_Greater, VK_OEM_PERIOD},
    };
    for (auto& k : keys)
        if (k.key == key)
            return k.vk;
    return 0;
}

// The character a key event gives, in the Windows character set; -1 to let the window manager
// derive it (control characters, whose text differs between X11 and synthetic events).
int Character(const QKeyEvent* e) {
    if (e->modifiers() & Qt::ControlModifier)
        return -1;
    switch (e->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return -1;
    }
    QString t = e->text();
    if (t.size() != 1)
        return -1;
    char16_t u = t[0].unicode();
    if (u >= 0x20 && u < 0x7F)
        return int(u);
    for (int b = 0x80; b < 0x100; ++b)
        if (WindowsToUnicode((unsigned char)b) == char32_t(u))
            return b;
    return -1;
}

bool DeliverKey(HWND hwnd, QKeyEvent* e, bool down) {
    ReportModifiers(e->modifiers());
    int vk = VirtualKey(e->key(), e->modifiers());
    if (vk == 0)
        return false;
    HostKey(hwnd, down, vk, down ? Character(e) : -1, e->isAutoRepeat());
    return true;
}

// A widget's key events go to the window manager; true when one was used. Tab belongs to the
// window too, not to Qt's focus chain, so it is taken before QWidget::event sees it.
bool KeyEventForWindow(HWND hwnd, QEvent* e) {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    bool tab = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
    return DeliverKey(hwnd, k, e->type() == QEvent::KeyPress) || tab;
}

// A cursor or icon picture: its pixels where it is opaque, transparent elsewhere.
QImage PictureImage(const Framebuffer& pixels, const std::vector<unsigned char>& opaque) {
    QImage image(pixels.width(), pixels.height(), QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) {
            bool on = opaque[std::size_t(y * pixels.width() + x)] != 0;
            image.setPixel(x, y, on ? (0xFF000000u | pixels.pixel(x, y)) : 0u);
        }
    return image;
}

class QtHost;
QtHost* TheHost();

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

  protected:
    void paintEvent(QPaintEvent*) override {
        const Framebuffer* fb = HostWindowPixels(hwnd_);
        if (!fb || fb->width() == 0 || fb->height() == 0)
            return;
        QImage image(reinterpret_cast<const uchar*>(fb->data()), fb->width(), fb->height(),
                     fb->width() * 4, QImage::Format_RGB32);
        QPainter p(this);
        p.drawImage(0, 0, image);
    }
    void mousePressEvent(QMouseEvent* e) override { Mouse(e, Press); }
    void mouseReleaseEvent(QMouseEvent* e) override { Mouse(e, Release); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { Mouse(e, Double); }
    void mouseMoveEvent(QMouseEvent* e) override { Mouse(e, Move); }
    bool event(QEvent* e) override { return KeyEventForWindow(hwnd_, e) || QWidget::event(e); }
    bool focusNextPrevChild(bool) override { return false; }
    void focusInEvent(QFocusEvent* e) override;

  private:
    enum Kind { Press, Release, Double, Move };
    void Mouse(QMouseEvent* e, Kind kind);
    HWND hwnd_;
};

class WindowScrollBar : public QScrollBar {
  public:
    WindowScrollBar(HWND hwnd, int bar, QWidget* parent)
        : QScrollBar(bar == SB_HORZ ? Qt::Horizontal : Qt::Vertical, parent), hwnd_(hwnd),
          bar_(bar) {
        setTracking(false);
        setFocusPolicy(Qt::NoFocus);
        setMouseTracking(true);
        setSingleStep(1);
        setPageStep(1);
        connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) {
            WPARAM code;
            switch (action) {
            case SliderSingleStepAdd:
                code = SB_LINEDOWN;
                break;
            case SliderSingleStepSub:
                code = SB_LINEUP;
                break;
            case SliderPageStepAdd:
                code = SB_PAGEDOWN;
                break;
            case SliderPageStepSub:
                code = SB_PAGEUP;
                break;
            case SliderToMinimum:
                code = SB_TOP;
                break;
            case SliderToMaximum:
                code = SB_BOTTOM;
                break;
            default:
                code = WPARAM(-1);
            }
            if (code != WPARAM(-1))
                HostScroll(hwnd_, bar_, code, StoredPos());
            // The bar never moves by itself: the window sets the thumb.
            if (IsWindow(hwnd_))
                setSliderPosition(StoredPos());
        });
        connect(this, &QAbstractSlider::sliderMoved, this,
                [this](int pos) { HostScroll(hwnd_, bar_, SB_THUMBTRACK, pos); });
        connect(this, &QAbstractSlider::sliderReleased, this,
                [this] { HostScroll(hwnd_, bar_, SB_THUMBPOSITION, sliderPosition()); });
    }
    int StoredPos() const {
        int pos = 0;
        HostScrollState(hwnd_, bar_, nullptr, nullptr, &pos, nullptr);
        return pos;
    }
    void Sync() {
        int lo, hi, pos;
        bool shown;
        HostScrollState(hwnd_, bar_, &lo, &hi, &pos, &shown);
        QSignalBlocker block(this);
        setRange(std::min(lo, hi), std::max(lo, hi));
        if (!isSliderDown())
            setValue(pos);
        setSliderPosition(isSliderDown() ? sliderPosition() : pos);
    }

  protected:
    void mousePressEvent(QMouseEvent* e) override {
        pressed_ = true;
        QScrollBar::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        QScrollBar::mouseReleaseEvent(e);
        if (pressed_ && e->button() == Qt::LeftButton) {
            pressed_ = false;
            // Nothing in Qt marks the end of a click or drag on the bar.
            HostScroll(hwnd_, bar_, SB_ENDSCROLL, 0);
            if (IsWindow(hwnd_))
                Sync();
        }
    }

  private:
    HWND hwnd_;
    int bar_;
    bool pressed_ = false;
};

// A top-level window: decoration from the desktop, menu bar, client and scroll bars.
class FrameWidget : public QWidget {
  public:
    FrameWidget(HWND hwnd, QWidget* owner, Qt::WindowFlags flags)
        : QWidget(owner, flags), hwnd_(hwnd) {
        client = new ClientWidget(hwnd, this);
        vbar = new WindowScrollBar(hwnd, SB_VERT, this);
        hbar = new WindowScrollBar(hwnd, SB_HORZ, this);
        corner = new QWidget(this);
        corner->setAutoFillBackground(true);
        for (QWidget* w : {static_cast<QWidget*>(vbar), static_cast<QWidget*>(hbar), corner})
            w->installEventFilter(this);
        setFocusProxy(client);
    }
    HWND hwnd() const { return hwnd_; }
    // Whether the frame was shown and has not had the focus since (within a moment of showing).
    bool TakeJustShown() { return std::exchange(justShown_, false); }
    void Relayout();
    // Places the menu bar, client, scroll bars and their corner for a client area of cw x ch.
    void PlaceParts(int cw, int ch, int menuH);
    QMargins Margins() const;
    void RebuildMenu();
    void SyncMenu();

    ClientWidget* client;
    WindowScrollBar* vbar;
    WindowScrollBar* hbar;
    QWidget* corner;
    QMenuBar* menuBar = nullptr;
    QMenuBar* rightBar = nullptr;
    bool applying = false;
    std::string menuSignature;
    struct ActionRef {
        QPointer<QAction> action;
        HMENU menu;
        int position;
    };
    std::vector<ActionRef> actions;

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
    bool event(QEvent* e) override { return KeyEventForWindow(hwnd_, e) || QWidget::event(e); }
    bool focusNextPrevChild(bool) override { return false; }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseMove && IsWindow(hwnd_)) {
            auto* m = static_cast<QMouseEvent*>(e);
            int hit = o == vbar                         ? HTVSCROLL
                      : o == hbar                       ? HTHSCROLL
                      : (o == menuBar || o == rightBar) ? HTMENU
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

class QtHost final : public WindowHost {
  public:
    QtHost() {
        wake_.setSingleShot(true);
        QObject::connect(&wake_, &QTimer::timeout, [] {});
        QStyle* style = QApplication::style();
        scrollExtent_ = style ? style->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
        QMenuBar probe;
        probe.setNativeMenuBar(false);
        probe.addMenu("&File");
        menuHeight_ = probe.sizeHint().height();
        offscreen_ = QGuiApplication::platformName() == "offscreen";
        // What the platform puts around a decorated window. A desktop's window manager tells
        // only once a window is mapped; MeasureFrame learns it then.
        QWidget frameProbe;
        frameProbe.winId();
        frame_ = frameProbe.windowHandle() ? frameProbe.windowHandle()->frameMargins() : QMargins();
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
            e.client->hide();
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
            e.frame = new FrameWidget(hwnd, ownerFrame, flags);
            e.client = e.frame->client;
            e.frame->setAttribute(Qt::WA_DontShowOnScreen, false);
        }
        entries_[hwnd] = e;
        ApplyClassLook(hwnd);
        if (e.frame) {
            TextChanged(hwnd);
            e.frame->RebuildMenu();
        }
        GeometryChanged(hwnd);
    }

    void WindowDestroyed(HWND hwnd) override {
        auto it = entries_.find(hwnd);
        if (it == entries_.end())
            return;
        QWidget* w = it->second.frame ? static_cast<QWidget*>(it->second.frame) : it->second.client;
        entries_.erase(it);
        if (w) {
            w->hide();
            w->deleteLater();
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
            e->client->setGeometry(p.x + off.x(), p.y + off.y(), r.right - r.left,
                                   r.bottom - r.top);
        }
        PixelsChanged(hwnd);
    }

    void VisibilityChanged(HWND hwnd) override {
        Entry* e = Get(hwnd);
        if (!e)
            return;
        bool show = HostWindowStyle(hwnd) & WS_VISIBLE;
        QWidget* w = e->frame ? static_cast<QWidget*>(e->frame) : e->client;
        w->setVisible(show);
        if (show && e->frame && !offscreen_)
            MeasureFrame(e->frame);
    }

    void EnabledChanged(HWND hwnd) override {
        Entry* e = Get(hwnd);
        if (!e)
            return;
        bool enabled = !(HostWindowStyle(hwnd) & WS_DISABLED);
        e->client->setEnabled(enabled);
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
        e->client->setFocus(Qt::OtherFocusReason);
        if (!e->client->window()->isActiveWindow() && e->client->window()->isVisible())
            e->client->window()->activateWindow();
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
            grabbed_ = e->client;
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
        if (Entry* e = Get(hwnd))
            e->client->update();
    }

    void Wait(int timeoutMs) override {
        if (timeoutMs == 0) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            return;
        }
        if (timeoutMs > 0)
            wake_.start(timeoutMs);
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        wake_.stop();
    }

    void OpenMessageBox(int token, HWND owner, const std::string& text, const std::string& caption,
                        UINT type) override {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        switch (type & MB_ICONMASK) {
        case MB_ICONHAND:
            icon = QMessageBox::Critical;
            break;
        case MB_ICONQUESTION:
            icon = QMessageBox::Question;
            break;
        case MB_ICONEXCLAMATION:
            icon = QMessageBox::Warning;
            break;
        case MB_ICONASTERISK:
            icon = QMessageBox::Information;
            break;
        }
        struct Button {
            QMessageBox::StandardButton qt;
            int id;
        };
        std::vector<Button> buttons;
        switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
            break;
        case MB_ABORTRETRYIGNORE:
            buttons = {{QMessageBox::Abort, IDABORT},
                       {QMessageBox::Retry, IDRETRY},
                       {QMessageBox::Ignore, IDIGNORE}};
            break;
        case MB_YESNOCANCEL:
            buttons = {{QMessageBox::Yes, IDYES},
                       {QMessageBox::No, IDNO},
                       {QMessageBox::Cancel, IDCANCEL}};
            break;
        case MB_YESNO:
            buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
            break;
        case MB_RETRYCANCEL:
            buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
            break;
        default:
            buttons = {{QMessageBox::Ok, IDOK}};
        }
        QMessageBox::StandardButtons set;
        for (auto& b : buttons)
            set |= b.qt;
        QString body = FromWindowsText(text);
        body.replace("\r\n", "\n"); // the platform's line break
        auto* box = new QMessageBox(icon, FromWindowsText(caption), body, set, FrameOf(owner));
        std::size_t def = std::size_t((type & 0x0F00) >> 8);
        if (def < buttons.size())
            box->setDefaultButton(buttons[def].qt);
        box->setWindowModality(Qt::ApplicationModal);
        box->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(box, &QMessageBox::finished, box, [box, buttons, token](int) {
            int answer = buttons.size() == 1 ? buttons[0].id : IDCANCEL;
            QMessageBox::StandardButton clicked = box->standardButton(box->clickedButton());
            for (auto& b : buttons)
                if (b.qt == clicked)
                    answer = b.id;
            HostMessageBoxDone(token, answer);
        });
        box->show();
    }

    void Beep(UINT) override { QApplication::beep(); }

    POINT CursorPos() override { return lastCursor_; }
    void NoteCursor(QPoint global) { lastCursor_ = ToPOINT(global); }

    void MeasureFrame(FrameWidget* f) {
        // The desktop adds its decoration once the window is mapped.
        QTimer::singleShot(50, f, [this, f] {
            QRect fg = f->frameGeometry(), g = f->geometry();
            QMargins m(g.left() - fg.left(), g.top() - fg.top(), fg.right() - g.right(),
                       fg.bottom() - g.bottom());
            frame_ = m;
            f->Relayout();
        });
    }

    struct Entry {
        FrameWidget* frame = nullptr;
        ClientWidget* client = nullptr;
    };
    Entry* Get(HWND hwnd) {
        auto it = entries_.find(hwnd);
        return it == entries_.end() ? nullptr : &it->second;
    }
    FrameWidget* FrameOf(HWND hwnd) {
        Entry* e = Get(hwnd);
        return e ? e->frame : nullptr;
    }
    ClientWidget* ClientOf(HWND hwnd) {
        Entry* e = Get(hwnd);
        return e ? e->client : nullptr;
    }
    int menuHeight() const { return menuHeight_; }
    int scrollExtent() const { return scrollExtent_; }
    QMargins frame() const { return frame_; }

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
        if (HCURSOR c = HostClassCursor(hwnd))
            e->client->setCursor(CursorFor(c));
        if (e->frame)
            if (HICON i = HostClassIcon(hwnd); i)
                e->frame->setWindowIcon(IconFor(i));
    }

    std::unordered_map<HWND, Entry> entries_;
    QTimer wake_;
    int scrollExtent_ = 16;
    int menuHeight_ = 20;
    bool offscreen_ = true;
    QMargins frame_;
    QPointer<QWidget> grabbed_;
    bool overridden_ = false;
    POINT lastCursor_;
};

QtHost*& HostPointer() {
    static QtHost* host = nullptr;
    return host;
}
QtHost* TheHost() {
    return HostPointer();
}

void ClientWidget::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    // Qt (or the desktop) activates a window when it shows; the window manager has decided
    // by then which window has the keyboard (a program often gives it back to the owner of a
    // popup it just made), and that choice stands.
    auto* frame = dynamic_cast<FrameWidget*>(window());
    if (frame && frame->TakeJustShown() && IsWindow(GetFocus()) &&
        GetActiveWindow() != frame->hwnd()) {
        TheHost()->FocusChanged(GetFocus());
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
    if (TheHost())
        TheHost()->NoteCursor(QPoint(p.x, p.y));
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
    QtHost* host = TheHost();
    RECT r, c;
    GetWindowRect(hwnd_, &r);
    GetClientRect(hwnd_, &c);
    DWORD style = HostWindowStyle(hwnd_);
    bool v = style & WS_VSCROLL, h = style & WS_HSCROLL;
    int ext = host->scrollExtent();
    int menuH = GetMenu(hwnd_) ? host->menuHeight() : 0;
    int cw = c.right, ch = c.bottom;
    applying = true;
    PlaceParts(cw, ch, menuH);
    if (menuBar)
        menuBar->setVisible(menuH > 0);
    vbar->setVisible(v);
    hbar->setVisible(h);
    corner->setVisible(v && h);
    vbar->Sync();
    hbar->Sync();
    QMargins m = Margins();
    QRect want(r.left + m.left(), r.top + m.top(), cw + (v ? ext : 0), menuH + ch + (h ? ext : 0));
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

QMargins FrameWidget::Margins() const {
    DWORD style = HostWindowStyle(hwnd_);
    bool decorated = (style & WS_CAPTION) == WS_CAPTION || (style & WS_THICKFRAME);
    if (!decorated)
        return QMargins();
    if (QWindow* w = windowHandle())
        return w->frameMargins();
    return TheHost()->frame();
}

void FrameWidget::ReportPlacement() {
    if (!IsWindow(hwnd_))
        return;
    QtHost* host = TheHost();
    DWORD style = HostWindowStyle(hwnd_);
    bool v = style & WS_VSCROLL, h = style & WS_HSCROLL;
    int ext = host->scrollExtent();
    int menuH = GetMenu(hwnd_) ? host->menuHeight() : 0;
    QRect g = geometry(), fg = g.marginsAdded(Margins());
    int cw = std::max(0, g.width() - (v ? ext : 0));
    int ch = std::max(0, g.height() - menuH - (h ? ext : 0));
    RECT window{fg.left(), fg.top(), fg.left() + fg.width(), fg.top() + fg.height()};
    RECT clientRect{g.left(), g.top() + menuH, g.left() + cw, g.top() + menuH + ch};
    HostWindowPlaced(hwnd_, window, clientRect);
    // Lay the parts out for the new size without asking Qt to move the frame again.
    applying = true;
    PlaceParts(cw, ch, menuH);
    applying = false;
}

void FrameWidget::PlaceParts(int cw, int ch, int menuH) {
    int ext = TheHost()->scrollExtent();
    bool v = HostWindowStyle(hwnd_) & WS_VSCROLL;
    if (menuBar)
        menuBar->setGeometry(0, 0, cw + (v ? ext : 0), menuH);
    client->setGeometry(0, menuH, cw, ch);
    vbar->setGeometry(cw, menuH, ext, ch);
    hbar->setGeometry(0, menuH + ch, cw, ext);
    corner->setGeometry(cw, menuH + ch, ext, ext);
}

// A description of the menu's structure; a change of it rebuilds the bar, anything else only
// updates the actions' states.
std::string Signature(HMENU menu) {
    std::string s;
    int n = HostMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        HostMenuItem item = HostMenuItemAt(menu, i);
        s += std::to_string(item.flags & (MF_POPUP | MF_SEPARATOR | MF_HELP)) + ":" +
             std::to_string(item.id) + ":" + item.text + ";";
        if (item.popup)
            s += "[" + Signature(item.popup) + "]";
    }
    return s;
}

void FrameWidget::RebuildMenu() {
    HMENU menu = GetMenu(hwnd_);
    menuSignature = menu ? Signature(menu) : "";
    actions.clear();
    if (menuBar) {
        menuBar->hide();
        menuBar->deleteLater();
        menuBar = nullptr;
        rightBar = nullptr;
    }
    if (!menu) {
        Relayout();
        return;
    }
    menuBar = new QMenuBar(this);
    menuBar->setNativeMenuBar(false);
    menuBar->setMouseTracking(true);
    menuBar->installEventFilter(this);
    HWND hwnd = hwnd_;
    std::function<void(QWidget*, HMENU)> fill = [&](QWidget* target, HMENU m) {
        int n = HostMenuItemCount(m);
        QMenuBar* bar = qobject_cast<QMenuBar*>(target);
        for (int i = 0; i < n; ++i) {
            HostMenuItem item = HostMenuItemAt(m, i);
            if (item.flags & MF_SEPARATOR) {
                if (auto* qm = qobject_cast<QMenu*>(target))
                    qm->addSeparator();
                continue;
            }
            QString text = FromWindowsText(item.text);
            if (item.popup) {
                QWidget* into = target;
                if (bar && (item.flags & MF_HELP)) {
                    // This popup and the ones after it sit at the bar's right end.
                    if (!rightBar) {
                        rightBar = new QMenuBar(menuBar);
                        rightBar->setNativeMenuBar(false);
                        rightBar->setMouseTracking(true);
                        rightBar->installEventFilter(this);
                        menuBar->setCornerWidget(rightBar, Qt::TopRightCorner);
                    }
                }
                if (bar && rightBar)
                    into = rightBar;
                auto* sub = new QMenu(text, into);
                sub->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
                HMENU popup = item.popup;
                QObject::connect(sub, &QMenu::aboutToShow, sub, [hwnd, popup, i, this] {
                    // The window may check, gray or rename items before they show.
                    SendMessage(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup),
                                MAKELPARAM(WORD(i), 0));
                    SyncMenu();
                });
                if (auto* b = qobject_cast<QMenuBar*>(into))
                    b->addMenu(sub);
                else
                    static_cast<QMenu*>(into)->addMenu(sub);
                actions.push_back({sub->menuAction(), m, i});
                fill(sub, item.popup);
                continue;
            }
            auto* action = new QAction(text, target);
            UINT id = item.id;
            QObject::connect(action, &QAction::triggered, action, [hwnd, id, this] {
                HostMenuCommand(hwnd, id);
                SyncMenu(); // the window, not Qt, decides the check mark
            });
            target->addAction(action);
            actions.push_back({action, m, i});
        }
    };
    fill(menuBar, menu);
    SyncMenu();
    Relayout();
}

void FrameWidget::SyncMenu() {
    HMENU menu = GetMenu(hwnd_);
    if ((menu ? Signature(menu) : "") != menuSignature) {
        RebuildMenu();
        return;
    }
    for (auto& ref : actions) {
        if (!ref.action)
            continue;
        HostMenuItem item = HostMenuItemAt(ref.menu, ref.position);
        bool checked = item.flags & MF_CHECKED;
        ref.action->setCheckable(checked || ref.action->isCheckable());
        ref.action->setChecked(checked);
        ref.action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
    }
}

// Whether a display can be reached before Qt is asked (Qt aborts the program otherwise).
bool DisplayReachable(std::string* why) {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::string p = platform ? platform : "";
    if (!p.empty() && p.rfind("xcb", 0) != 0 && p.rfind("wayland", 0) != 0)
        return true; // offscreen, vnc, minimal, ...: nothing to connect to
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (p.rfind("wayland", 0) == 0 || (p.empty() && wayland && *wayland)) {
        if (wayland && *wayland)
            return true;
        *why = "no Wayland display: WAYLAND_DISPLAY is not set";
        return false;
    }
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        *why = "no display: DISPLAY is not set (run with QT_QPA_PLATFORM=offscreen to draw "
               "without a screen)";
        return false;
    }
    // A full X connection, authentication included: a server that refuses us would make Qt
    // abort just as a missing one would.
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(display, &screen);
    const int error = xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    const bool ok = error == 0;
    if (!ok)
        *why = std::string("cannot connect to the display ") + display +
               " (run with QT_QPA_PLATFORM=offscreen to draw without a screen)";
    return ok;
}

// Whether a Qt application that is not a widget application may be replaced by one: nothing
// of it may be in use but fonts (no window, no running event loop).
bool MayReplace(QCoreApplication* existing, std::string* why) {
    auto* gui = qobject_cast<QGuiApplication*>(existing);
    if (gui && !QGuiApplication::allWindows().isEmpty()) {
        *why = "a Qt application without widgets already shows windows";
        return false;
    }
    if (QThread::currentThread()->loopLevel() > 0) {
        *why = "a Qt application without widgets is running its event loop";
        return false;
    }
    return true;
}

} // namespace

bool StartWindowHost(int* argc, char** argv, std::string* error) {
    if (HostPointer()) {
        SetWindowHost(HostPointer());
        return true;
    }
    QCoreApplication* existing = QCoreApplication::instance();
    if (!qobject_cast<QApplication*>(existing)) {
        std::string why;
        if (!DisplayReachable(&why) || (existing && !MayReplace(existing, &why))) {
            if (error)
                *error = why;
            return false;
        }
        // Text drawn before the host started made the drawing layer open a plain GUI
        // application for its fonts; widgets need a QApplication, and the fonts stay valid
        // across the change.
        delete existing;
        QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
            Qt::HighDpiScaleFactorRoundingPolicy::Round);
        static int fallbackArgc = 1;
        static char name[] = "noxtel";
        static char* fallbackArgv[] = {name, nullptr};
        int& ac = argc ? *argc : fallbackArgc;
        char** av = argc ? argv : fallbackArgv;
        new QApplication(ac, av);
    }
    HostPointer() = new QtHost();
    SetWindowHost(HostPointer());
    HostMetrics m = HostPointer()->Metrics();
    SetScreenSize(m.screenWidth, m.screenHeight);
    return true;
}

bool WindowHostRunning() {
    return HostPointer() && GetWindowHost() == HostPointer();
}

QWidget* HostClientWidget(HWND hwnd) {
    return TheHost() ? TheHost()->ClientOf(hwnd) : nullptr;
}
QWidget* HostFrameWidget(HWND hwnd) {
    return TheHost() ? TheHost()->FrameOf(hwnd) : nullptr;
}
QScrollBar* HostScrollBar(HWND hwnd, int bar) {
    FrameWidget* f = TheHost() ? TheHost()->FrameOf(hwnd) : nullptr;
    if (!f)
        return nullptr;
    DWORD style = HostWindowStyle(hwnd);
    if (bar == SB_HORZ && (style & WS_HSCROLL))
        return f->hbar;
    if (bar == SB_VERT && (style & WS_VSCROLL))
        return f->vbar;
    return nullptr;
}
QMenuBar* HostMenuBar(HWND hwnd) {
    FrameWidget* f = TheHost() ? TheHost()->FrameOf(hwnd) : nullptr;
    return f ? f->menuBar : nullptr;
}
