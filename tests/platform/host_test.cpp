// The Qt host: real Qt input on a window's surface becomes the window manager's messages (its
// scroll bars, menus and message boxes are the window manager's own), and what Qt shows is what
// the window manager composed, where it says the window is.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/host/host.h"
#include "platform/host/host_testing.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/resource_table.h"
#include "platform/user/headless.h"
#include "platform/user/resource_text.h"
#include "platform/user/window_host.h"
#include "tests/platform/wm_recorder.h"
#include "tests/support/vga_colours.h"

namespace {

const char kMenu[] = R"(POPUP "&File"
    ITEM "E&xit\tAlt-X" 24340
END
POPUP "&Options"
    ITEM "&Show ...\tCtrl+S" 105
    SEPARATOR
    ITEM "&Cursor position\tCtrl+C" 115
END
POPUP "&Help" HELP
    ITEM "&Index\tF1" 103
    SEPARATOR
    ITEM "&About" 104
END
)";
const EmbeddedResource kResources[] = {
    {nullptr, 4, "HOSTMENU", 0, reinterpret_cast<const unsigned char*>(kMenu), sizeof kMenu - 1},
};
const bool kRegistered = RegisterEmbeddedResources(nullptr, kResources, 1);

const char kAccelerators[] = "KEY VK_SPACE 111\nKEY VK_SPACE 114 CONTROL\nCHAR ^H 113\n"
                             "CHAR ^I 110\nKEY VK_F1 103\nCHAR \"x\" 24340 ALT\n";

class Host : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(kRegistered);
        ASSERT_TRUE(WindowHostRunning());
        ResetWindowManagerForTesting();
        Recorder::Get().Clear();
        Recorder::Get().handler = nullptr;
        Recorder::Register("FRAME", CS_HREDRAW | CS_VREDRAW,
                           static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), "HOSTMENU");
        Recorder::Register("DOUBLE", CS_DBLCLKS, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        Recorder::Register("SINGLE", 0, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    void TearDown() override {
        SetMessageBoxAnswerForTesting(nullptr);
        ResetWindowManagerForTesting();
        QCoreApplication::processEvents();
    }

    HWND MakeMain(int x = 40, int y = 30) {
        HWND h = CreateWindow("FRAME", "Main",
                              WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL | WS_CLIPCHILDREN |
                                  WS_VISIBLE,
                              x, y, 400, 300, nullptr, nullptr, nullptr, nullptr);
        Pump();
        Recorder::Get().Clear();
        return h;
    }
    // Runs Qt and the queue until nothing is left, translating accelerators for `accelWindow`.
    void Pump(HACCEL table = nullptr, HWND accelWindow = nullptr) {
        MSG m;
        for (int idle = 0; idle < 3;) {
            QCoreApplication::processEvents();
            if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
                idle = 0;
                if (m.message == WM_QUIT)
                    continue;
                if (!table || !TranslateAccelerator(accelWindow, table, &m)) {
                    TranslateMessage(&m);
                    DispatchMessage(&m);
                }
            } else {
                ++idle;
            }
        }
    }
    static QPoint InWindow(HWND h, QPoint client) { return HostSurfacePoint(h, client); }
    static QWindow* Surface(HWND h) { return HostSurfaceWidget(h)->windowHandle(); }
    // How many pixels of the surface differ from the whole window as the window manager draws
    // it where no desktop frames it (-1: another size).
    static int DifferingFromWholeWindow(HWND h) {
        WindowCaptureOptions whole;
        whole.frame = true;
        const Framebuffer drawn = CaptureWindow(h, whole);
        const QImage shown = HostShown(h);
        if (shown.size() != QSize(drawn.width(), drawn.height()))
            return -1;
        int differing = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                differing += (shown.pixel(x, y) & 0xFFFFFF) != drawn.pixel(x, y);
        return differing;
    }
    static std::vector<WPARAM> Codes(UINT message) {
        std::vector<WPARAM> out;
        for (auto& r : Recorder::Get().Of(message))
            out.push_back(r.wParam);
        return out;
    }
};

// The window's own scroll bars are the window manager's: the host shows its pixels and hands
// it the mouse. A click on an arrow scrolls a line, beside the thumb a page, each use ending with
// SB_ENDSCROLL; the thumb stays until the window moves it.
TEST_F(Host, ScrollBarClicksGiveTheCodesAndTheThumbWaitsForTheWindow) {
    HWND h = MakeMain();
    SetScrollRange(h, SB_VERT, -89, 89, FALSE);
    SetScrollPos(h, SB_VERT, -55, FALSE);
    Pump();
    const QRect bar = HostScrollBarRect(h, SB_VERT);
    ASSERT_FALSE(bar.isEmpty());
    EXPECT_EQ(bar.width(), GetSystemMetrics(SM_CXVSCROLL));
    const auto same = [&] {
        Pump();
        const QImage shown = HostShown(h, bar);
        const Framebuffer drawn = HostScrollBarPixels(h, SB_VERT);
        int differing = shown.width() == drawn.width() ? 0 : -1;
        for (int y = 0; differing >= 0 && y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                differing += (shown.pixel(x, y) & 0xFFFFFF) != drawn.pixel(x, y);
        return differing;
    };
    EXPECT_EQ(same(), 0);
    const QImage before = HostShown(h, bar);
    EXPECT_TRUE(ColoursBeyondVga(before).empty());
    QWindow* win = Surface(h);
    const int length = bar.height();
    const int thumb = 16 + (length - 48) * 34 / 178; // where -55 of -89..89 puts it
    for (int y : {length - 8, 8, length - 20, thumb - 4}) {
        const QPoint at = bar.topLeft() + QPoint(8, y);
        QTimer::singleShot(20, [&, at] { QTest::mouseRelease(win, Qt::LeftButton, {}, at); });
        QTest::mousePress(win, Qt::LeftButton, {}, at);
        Pump();
    }
    EXPECT_EQ(Codes(WM_VSCROLL),
              (std::vector<WPARAM>{SB_LINEDOWN, SB_ENDSCROLL, SB_LINEUP, SB_ENDSCROLL, SB_PAGEDOWN,
                                   SB_ENDSCROLL, SB_PAGEUP, SB_ENDSCROLL}));
    EXPECT_EQ(HostShown(h, bar), before) << "nobody moved it";
    SetScrollPos(h, SB_VERT, 10, TRUE);
    EXPECT_EQ(same(), 0);
    EXPECT_NE(HostShown(h, bar), before);
}

TEST_F(Host, DraggingTheThumbTracksThenReportsTheReleasePositionAndTheEnd) {
    HWND h = MakeMain();
    SetScrollRange(h, SB_HORZ, 0, 360, FALSE);
    SetScrollPos(h, SB_HORZ, 165, FALSE);
    Pump();
    const QRect bar = HostScrollBarRect(h, SB_HORZ);
    ASSERT_FALSE(bar.isEmpty());
    const QImage before = HostShown(h, bar);
    const int thumb = 16 + (bar.width() - 48) * 165 / 360;
    QWindow* win = Surface(h);
    const QPoint start = bar.topLeft() + QPoint(thumb + 8, 8);
    QTimer::singleShot(20, [&] {
        QTest::mouseMove(win, start + QPoint(40, 0));
        QApplication::processEvents();
        QTest::mouseMove(win, start + QPoint(80, 0));
        QApplication::processEvents();
        QTest::mouseRelease(win, Qt::LeftButton, {}, start + QPoint(80, 0));
    });
    QTest::mousePress(win, Qt::LeftButton, {}, start);
    Pump();
    auto got = Recorder::Get().Of(WM_HSCROLL);
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(got.front().wParam, SB_THUMBTRACK);
    EXPECT_EQ(got[got.size() - 2].wParam, SB_THUMBPOSITION);
    EXPECT_EQ(got.back().wParam, SB_ENDSCROLL);
    int released = std::int16_t(LOWORD(DWORD(got[got.size() - 2].lParam)));
    EXPECT_GT(released, 165);
    EXPECT_EQ(released, std::int16_t(LOWORD(DWORD(got[got.size() - 3].lParam))));
    // The window did not take the new position, so the thumb stays where it was.
    EXPECT_EQ(HostShown(h, bar), before);
}

TEST_F(Host, RealKeysReachTheWindowAndItsAccelerators) {
    HWND h = MakeMain();
    std::vector<ACCEL> entries;
    std::string error;
    ASSERT_TRUE(ParseAcceleratorText(kAccelerators, sizeof kAccelerators - 1, entries, &error));
    HACCEL table = CreateAcceleratorTable(entries.data(), int(entries.size()));
    QWindow* win = Surface(h);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int command; // 0: a key-down without a command
        int vk;
    } cases[] = {
        {Qt::Key_Backspace, Qt::NoModifier, 113, VK_BACK},
        {Qt::Key_Tab, Qt::NoModifier, 110, VK_TAB},
        {Qt::Key_H, Qt::ControlModifier, 113, 'H'},
        {Qt::Key_Space, Qt::NoModifier, 111, 0},
        {Qt::Key_Space, Qt::ControlModifier, 114, 0},
        {Qt::Key_F1, Qt::NoModifier, 103, 0},
        {Qt::Key_X, Qt::AltModifier, 24340, 0},
        {Qt::Key_Plus, Qt::KeypadModifier, 0, VK_ADD},
        {Qt::Key_Minus, Qt::KeypadModifier, 0, VK_SUBTRACT},
        {Qt::Key_PageUp, Qt::NoModifier, 0, VK_PRIOR},
    };
    for (const Case& c : cases) {
        Recorder::Get().Clear();
        QTest::keyClick(win, c.key, c.mods);
        Pump(table, h);
        auto commands = Recorder::Get().Of(WM_COMMAND);
        std::string what = QKeySequence(int(c.key) | int(c.mods)).toString().toStdString();
        if (c.command) {
            ASSERT_EQ(commands.size(), 1u) << what;
            EXPECT_EQ(commands[0].wParam, WPARAM(c.command)) << what;
        } else {
            EXPECT_TRUE(commands.empty()) << what;
        }
        if (c.vk) {
            // Modifier keys come down first, as keys of their own.
            std::vector<WPARAM> downs;
            for (auto& r : Recorder::Get().Of(WM_KEYDOWN))
                downs.push_back(r.wParam);
            EXPECT_NE(std::find(downs.begin(), downs.end(), WPARAM(c.vk)), downs.end()) << what;
        }
    }
}

TEST_F(Host, ARealDoubleClickIsADoubleClickOnlyForClassesThatAskForIt) {
    struct Case {
        const char* cls;
        UINT second;
    };
    for (Case c : {Case{"DOUBLE", WM_LBUTTONDBLCLK}, Case{"SINGLE", WM_LBUTTONDOWN}}) {
        HWND h = CreateWindow(c.cls, "d", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150,
                              nullptr, nullptr, nullptr, nullptr);
        Pump();
        Recorder::Get().Clear();
        QTest::mouseDClick(Surface(h), Qt::LeftButton, {}, InWindow(h, QPoint(30, 40)));
        Pump();
        EXPECT_EQ(Recorder::Get().Messages(h, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK}),
                  (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, c.second, WM_LBUTTONUP}))
            << c.cls;
        auto downs = Recorder::Get().Of(WM_LBUTTONDOWN);
        ASSERT_FALSE(downs.empty());
        EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), 30);
        EXPECT_EQ(GET_Y_LPARAM(downs[0].lParam), 40);
        DestroyWindow(h);
    }
}

TEST_F(Host, ACapturedWindowGetsTheReleaseOverAnotherWindow) {
    HWND a = MakeMain(0, 0);
    HWND b = CreateWindow("SINGLE", "b", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 450, 0, 200, 150,
                          nullptr, nullptr, nullptr, nullptr);
    Pump();
    Recorder::Get().Clear();
    QTest::mousePress(Surface(a), Qt::RightButton, {}, InWindow(a, QPoint(20, 20)));
    Pump();
    ASSERT_EQ(Recorder::Get().Messages(a, {WM_RBUTTONDOWN}).size(), 1u);
    SetCapture(a);
    QTest::mouseRelease(Surface(a), Qt::RightButton, {}, InWindow(a, QPoint(20, 20)));
    Pump();
    Recorder::Get().Clear();
    QTest::mousePress(Surface(b), Qt::RightButton, {}, InWindow(b, QPoint(5, 6)));
    QTest::mouseRelease(Surface(b), Qt::RightButton, {}, InWindow(b, QPoint(5, 6)));
    Pump();
    EXPECT_TRUE(Recorder::Get().Messages(b, {WM_RBUTTONDOWN, WM_RBUTTONUP}).empty());
    auto ups = Recorder::Get().Of(WM_RBUTTONUP);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].hwnd, a);
    POINT p{5, 6};
    ClientToScreen(b, &p);
    ScreenToClient(a, &p);
    EXPECT_EQ(GET_X_LPARAM(ups[0].lParam), p.x);
    EXPECT_EQ(GET_Y_LPARAM(ups[0].lParam), p.y);
    ReleaseCapture();
}

// What a message box of the window manager's shows: its texts (lines, then the buttons') and
// whether it has an icon.
struct BoxContents {
    std::vector<std::string> lines, buttons;
    bool icon = false;
};
BoxContents ContentsOf(HWND box) {
    BoxContents c;
    for (HWND k = GetWindow(box, GW_CHILD); k; k = GetWindow(k, GW_HWNDNEXT)) {
        char text[256] = {};
        GetWindowText(k, text, sizeof text);
        const std::string cls = HostWindowClass(k);
        if (cls == "BUTTON")
            c.buttons.push_back(text);
        else if ((HostWindowStyle(k) & 0x0F) == SS_ICON)
            c.icon = true;
        else
            c.lines.push_back(text);
    }
    return c;
}

// The message box showing over `owner` (the active window), or null.
HWND OpenBox(HWND owner) {
    const HWND active = GetActiveWindow();
    return active && active != owner && GetWindow(active, GW_OWNER) == owner ? active : nullptr;
}

// Types `key` into the message box once it shows and `ready` holds, noting what it shows.
void AnswerMessageBoxWhen(std::function<bool()> ready, Qt::Key key, BoxContents* shown,
                          bool* ownerEnabled, HWND owner) {
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [=] {
        const HWND box = OpenBox(owner);
        if (!box || !ready())
            return;
        poll->stop();
        poll->deleteLater();
        *shown = ContentsOf(box);
        *ownerEnabled = IsWindowEnabled(owner);
        QTest::keyClick(HostSurfaceWidget(box)->windowHandle(), key);
    });
    poll->start();
}

// Message boxes are dialogs of the window manager's: timers tick while one shows, its owner is
// disabled, a key answers it, and the keyboard goes back to the owner.
TEST_F(Host, TimersTickWhileAMessageBoxIsOpenAndItAnswersTheButtonPressed) {
    HWND h = MakeMain();
    SetTimer(h, 1, 10, nullptr);
    BoxContents shown;
    bool ownerEnabled = true;
    // Answered by N (the No button's letter) once five ticks have arrived while it shows.
    AnswerMessageBoxWhen([] { return Recorder::Get().Of(WM_TIMER).size() >= 5; }, Qt::Key_N, &shown,
                         &ownerEnabled, h);
    int answer = MessageBox(h, "Temperature 20\xB0", "Noxtel", MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(answer, IDNO);
    EXPECT_EQ(shown.lines, (std::vector<std::string>{"Temperature 20\xB0"}));
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(IsWindowEnabled(h));
    EXPECT_GE(Recorder::Get().Of(WM_TIMER).size(), 5u);
    KillTimer(h, 1);
    // The keyboard is the window's again.
    EXPECT_EQ(GetFocus(), h);
    Recorder::Get().Clear();
    QTest::keyClick(Surface(h), Qt::Key_Left);
    Pump();
    ASSERT_EQ(Recorder::Get().Of(WM_KEYDOWN).size(), 1u);
    EXPECT_EQ(Recorder::Get().Of(WM_KEYDOWN)[0].hwnd, h);
    // Enter presses the default button; a line break makes two lines.
    AnswerMessageBoxWhen([] { return true; }, Qt::Key_Return, &shown, &ownerEnabled, h);
    EXPECT_EQ(MessageBox(h, "It exists!\r\nContinue?", "Noxtel", MB_OK), IDOK);
    EXPECT_EQ(shown.lines, (std::vector<std::string>{"It exists!", "Continue?"}));
    // A line longer than the screen allows is broken between its words.
    const std::string longLine(60, 'x');
    AnswerMessageBoxWhen([] { return true; }, Qt::Key_Return, &shown, &ownerEnabled, h);
    EXPECT_EQ(MessageBox(h, (longLine + " " + longLine + " " + longLine).c_str(), "Noxtel", MB_OK),
              IDOK);
    EXPECT_EQ(shown.lines, (std::vector<std::string>{longLine, longLine, longLine}));
}

TEST_F(Host, MessageBoxesShowTheIconAndButtonsTheTypeAsksFor) {
    HWND h = MakeMain();
    struct Case {
        UINT type;
        std::vector<std::string> buttons;
        Qt::Key press;
        int answer;
    } cases[] = {
        {MB_OK | MB_ICONSTOP, {"OK"}, Qt::Key_Return, IDOK},
        {MB_YESNO | MB_ICONQUESTION, {"&Yes", "&No"}, Qt::Key_Y, IDYES},
        {MB_OKCANCEL | MB_ICONEXCLAMATION, {"OK", "Cancel"}, Qt::Key_Escape, IDCANCEL},
        {MB_YESNO | MB_ICONINFORMATION | MB_DEFBUTTON2, {"&Yes", "&No"}, Qt::Key_Return, IDNO},
    };
    for (const Case& c : cases) {
        BoxContents shown;
        HWND owner = nullptr;
        std::set<QRgb> beyond{0};
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            const HWND box = OpenBox(h);
            if (!box)
                return;
            poll.stop();
            shown = ContentsOf(box);
            owner = GetWindow(box, GW_OWNER);
            beyond = ColoursBeyondVga(HostShown(box));
            QTest::keyClick(Surface(box), c.press);
        });
        poll.start();
        EXPECT_EQ(MessageBox(h, "Text", "Noxtel", c.type), c.answer) << c.type;
        EXPECT_TRUE(shown.icon) << c.type;
        EXPECT_EQ(shown.buttons, c.buttons) << c.type;
        EXPECT_EQ(owner, h) << c.type; // shown over its owner
        EXPECT_TRUE(beyond.empty()) << c.type << ": only the VGA colours, no antialiasing";
    }
}

// The menu bar is the window manager's: the host shows its pixels and hands it the keys and the
// mouse, and the window manager runs the menu (its popups are windows of its own). Alt+O opens
// Options after WM_INITMENU and WM_INITMENUPOPUP, Down skips the separator, Enter chooses; a
// click on a title opens its popup and a click on an item chooses it; Escape twice leaves.
TEST_F(Host, TheWindowManagerRunsTheMenuBarFromRealKeysAndClicks) {
    HWND h = MakeMain();
    const QRect bar = HostMenuBarRect(h);
    ASSERT_FALSE(bar.isEmpty());
    EXPECT_EQ(bar.height(), GetSystemMetrics(SM_CYMENU));
    RECT c;
    GetClientRect(h, &c);
    EXPECT_EQ(bar.width(), c.right + GetSystemMetrics(SM_CXVSCROLL));
    const QImage shown = HostShown(h, bar);
    const Framebuffer drawn = HostMenuBarPixels(h);
    ASSERT_EQ(shown.width(), drawn.width());
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            differing += (shown.pixel(x, y) & 0xFFFFFF) != drawn.pixel(x, y);
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(ColoursBeyondVga(shown).empty());

    QWindow* window = Surface(h);
    Recorder::Get().handler = [](HWND w, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == WM_INITMENUPOPUP)
            CheckMenuItem(GetMenu(w), 115, MF_BYCOMMAND | MF_CHECKED);
        return false;
    };
    // A popup's surface is one that never takes the keyboard.
    const auto isPopup = [](QWidget* w) {
        return w->isVisible() && (w->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    };
    std::vector<std::string> popups;
    const auto popupShown = [&popups, isPopup] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (isPopup(w))
                popups.push_back(std::to_string(w->width()) + "x" + std::to_string(w->height()));
    };
    QTimer::singleShot(30, [&] {
        popupShown();
        QTest::keyClick(window, Qt::Key_Down);
        QTest::keyClick(window, Qt::Key_Return);
    });
    QTest::keyClick(window, Qt::Key_O, Qt::AltModifier);
    Pump();
    ASSERT_EQ(popups.size(), 1u) << "one popup while the menu is in use";
    auto init = Recorder::Get().Of(WM_INITMENUPOPUP);
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(reinterpret_cast<HMENU>(init[0].wParam), GetSubMenu(GetMenu(h), 1));
    EXPECT_EQ(LOWORD(DWORD(init[0].lParam)), 1);
    EXPECT_EQ(Recorder::Get().Of(WM_INITMENU).size(), 1u);
    auto commands = Recorder::Get().Of(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, 115u);

    // A click on File's title opens its popup under it; a click on its item chooses it.
    Recorder::Get().Clear();
    popups.clear();
    QPoint item;
    QTimer::singleShot(30, [&] {
        popupShown();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (isPopup(w))
                item = w->mapToGlobal(QPoint(20, 8));
        QWidget* under = QApplication::widgetAt(item);
        if (under)
            QTest::mouseClick(under->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              under->window()->mapFromGlobal(item));
    });
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      bar.topLeft() + QPoint(12, bar.height() / 2));
    Pump();
    ASSERT_EQ(popups.size(), 1u);
    commands = Recorder::Get().Of(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, 24340u);

    // Enter in a popup the mouse opened, with no item chosen, leaves the menu.
    Recorder::Get().Clear();
    QTimer::singleShot(30, [&] { QTest::keyClick(window, Qt::Key_Return); });
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      bar.topLeft() + QPoint(12, bar.height() / 2));
    Pump();
    EXPECT_TRUE(Recorder::Get().Of(WM_COMMAND).empty());
    QTest::keyClick(window, Qt::Key_Return);
    Pump();
    EXPECT_TRUE(Recorder::Get().Of(WM_COMMAND).empty()) << "the menu is no longer in use";
    EXPECT_EQ(Recorder::Get().Of(WM_KEYDOWN).size(), 1u);

    // Escape closes the popup and a second one leaves the menu: nothing is chosen, and the
    // keys go to the window again.
    Recorder::Get().Clear();
    QTimer::singleShot(30, [&] {
        QTest::keyClick(window, Qt::Key_Escape);
        QTest::keyClick(window, Qt::Key_Escape);
    });
    QTest::keyClick(window, Qt::Key_H, Qt::AltModifier);
    Pump();
    EXPECT_TRUE(Recorder::Get().Of(WM_COMMAND).empty());
    QTest::keyClick(window, Qt::Key_Right);
    Pump();
    EXPECT_EQ(Recorder::Get().Of(WM_KEYDOWN).size(), 1u);
}

TEST_F(Host, QtShowsTheFramebufferWhereTheWindowManagerSaysTheClientIs) {
    HWND h = MakeMain(50, 60);
    QWidget* surface = HostSurfaceWidget(h);
    RECT c, w;
    GetClientRect(h, &c);
    GetWindowRect(h, &w);
    POINT origin{0, 0};
    ClientToScreen(h, &origin);
    // No desktop frames the window here: its surface is the whole window, frame and caption
    // drawn by the window manager.
    EXPECT_EQ(surface->frameGeometry(), QRect(w.left, w.top, w.right - w.left, w.bottom - w.top));
    const QRect client = HostClientRect(h);
    EXPECT_EQ(surface->mapToGlobal(client.topLeft()), QPoint(origin.x, origin.y));
    EXPECT_EQ(client.size(), QSize(c.right, c.bottom));
    EXPECT_EQ(HostMenuBarRect(h).height(), GetSystemMetrics(SM_CYMENU));
    EXPECT_EQ(HostScrollBarRect(h, SB_VERT).width(), GetSystemMetrics(SM_CXVSCROLL));
    // What the window manager draws around the client area, shown as it drew it.
    EXPECT_EQ(DifferingFromWholeWindow(h), 0);
    HDC dc = GetDC(h);
    SetPixel(dc, 7, 9, RGB(255, 0, 0));
    ReleaseDC(h, dc);
    Pump();
    QImage shown = HostShown(h, client);
    EXPECT_EQ(shown.pixel(7, 9) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shown.pixel(8, 9) & 0xFFFFFF, 0x000000u);

    // The host shows only what changed: after each change the widget is the framebuffer, pixel
    // for pixel (a pixel in a far tile, the first pixel put back, a whole fill in a colour the
    // table did not have, a last pixel at the far corner).
    const auto same = [&] {
        Pump();
        const QImage now = HostShown(h, client);
        const Framebuffer* fb = HostWindowPixels(h);
        int differing = 0;
        for (int y = 0; y < fb->height(); ++y)
            for (int x = 0; x < fb->width(); ++x)
                differing += (now.pixel(x, y) & 0xFFFFFF) != fb->pixel(x, y);
        return differing;
    };
    const std::function<void(HDC)> changes[] = {
        [](HDC d) { SetPixel(d, 300, 200, RGB(0, 0, 255)); },
        [](HDC d) { SetPixel(d, 7, 9, RGB(0, 0, 0)); },
        [&](HDC d) {
            HBRUSH teal = CreateSolidBrush(RGB(0, 128, 128));
            FillRect(d, &c, teal);
            DeleteObject(teal);
        },
        [&](HDC d) { SetPixel(d, c.right - 1, c.bottom - 1, RGB(255, 255, 0)); },
    };
    for (const auto& change : changes) {
        HDC d = GetDC(h);
        change(d);
        ReleaseDC(h, d);
        EXPECT_EQ(same(), 0);
    }
}

// Where no desktop frames the window, a drag by its caption moves it as far as the pointer went,
// also when the moves were on their way from the old place while the window manager moved it.
TEST_F(Host, ADragByTheCaptionMovesTheWindowAsFarAsThePointer) {
    HWND h = MakeMain(40, 30);
    QWidget* surface = HostSurfaceWidget(h);
    RECT before;
    GetWindowRect(h, &before);
    const QPoint start(120, GetSystemMetrics(SM_CYCAPTION) / 2 + 2); // on the caption
    const QPoint origin = surface->geometry().topLeft();
    const auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButton button,
                          Qt::MouseButtons held) {
        // The position in the widget as it was where the drag began.
        QMouseEvent e(type, QPointF(global - origin), QPointF(global), button, held,
                      Qt::NoModifier);
        QApplication::sendEvent(surface, &e);
    };
    send(QEvent::MouseButtonPress, origin + start, Qt::LeftButton, Qt::LeftButton);
    Pump();
    send(QEvent::MouseMove, origin + start + QPoint(30, 20), Qt::NoButton, Qt::LeftButton);
    Pump();
    send(QEvent::MouseMove, origin + start + QPoint(60, 40), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, origin + start + QPoint(60, 40), Qt::LeftButton, Qt::NoButton);
    Pump();
    RECT after;
    GetWindowRect(h, &after);
    EXPECT_EQ(after.left - before.left, 60);
    EXPECT_EQ(after.top - before.top, 40);
    EXPECT_EQ(surface->geometry().topLeft(), QPoint(after.left, after.top));
}

TEST_F(Host, MovingAndResizingEitherSideKeepsBothInStep) {
    HWND h = MakeMain();
    QWidget* frame = HostSurfaceWidget(h);
    MoveWindow(h, 70, 80, 500, 350, TRUE);
    Pump();
    EXPECT_EQ(frame->frameGeometry(), QRect(70, 80, 500, 350));
    Recorder::Get().Clear();
    frame->resize(frame->width() - 100, frame->height() - 50); // as the user would
    Pump();
    RECT w, c;
    GetWindowRect(h, &w);
    GetClientRect(h, &c);
    EXPECT_EQ(w.right - w.left, 400);
    EXPECT_EQ(w.bottom - w.top, 300);
    auto sizes = Recorder::Get().Of(WM_SIZE);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(LOWORD(DWORD(sizes.back().lParam)), c.right);
    EXPECT_EQ(HostClientRect(h).size(), QSize(c.right, c.bottom));
    EXPECT_EQ(HostShown(h).size(), frame->size()) << "composed again at the new size";
}

// Made narrow and wide again by the person, the window's menu bar takes more lines and then one:
// each time the client area shows where the window manager has it, under a bar as tall as the
// window manager's.
TEST_F(Host, AResizeThatWrapsTheMenuBarKeepsTheClientAreaUnderIt) {
    HWND h = MakeMain();
    QWidget* frame = HostSurfaceWidget(h);
    for (int width : {70, 400}) {
        SCOPED_TRACE(width);
        frame->resize(width, frame->height()); // as the user would
        Pump();
        if (width < 100)
            EXPECT_GT(HostMenuBarHeight(h), GetSystemMetrics(SM_CYMENU)) << "wrapped";
        else
            EXPECT_EQ(HostMenuBarHeight(h), GetSystemMetrics(SM_CYMENU));
        // The surface shows the window as the window manager draws it at its new size.
        EXPECT_EQ(DifferingFromWholeWindow(h), 0);
    }
}

TEST_F(Host, AnOwnedCaptionedPopupIsItsOwnTopLevelWindowPlacedAsAsked) {
    HWND main = MakeMain();
    HWND popup = CreateWindow("SINGLE", "Cursor", WS_POPUP | WS_VISIBLE | WS_CAPTION, 300, 120, 140,
                              36, main, nullptr, nullptr, nullptr);
    SetFocus(main); // the keyboard goes back to the owner, and stays there once Qt shows it
    Pump();
    EXPECT_EQ(GetFocus(), main);
    ASSERT_TRUE(IsWindow(popup));
    EXPECT_EQ(GetParent(popup), main); // its owner
    QWidget* frame = HostSurfaceWidget(popup);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isWindow());
    EXPECT_NE(frame, HostSurfaceWidget(main));
    EXPECT_EQ(frame->parentWidget(), HostSurfaceWidget(main)); // transient for its owner
    EXPECT_EQ(frame->windowTitle(), "Cursor");
    EXPECT_EQ(frame->frameGeometry(), QRect(300, 120, 140, 36));
    RECT c;
    GetClientRect(popup, &c);
    EXPECT_EQ(HostClientRect(popup).size(), QSize(c.right, c.bottom));
    MoveWindow(popup, 250, 50, 140, 40, FALSE);
    Pump();
    EXPECT_EQ(frame->frameGeometry(), QRect(250, 50, 140, 40));
    Recorder::Get().Clear();
    QTest::keyClick(Surface(main), Qt::Key_Up);
    Pump();
    ASSERT_EQ(Recorder::Get().Of(WM_KEYDOWN).size(), 1u);
    EXPECT_EQ(Recorder::Get().Of(WM_KEYDOWN)[0].hwnd, main);
    DestroyWindow(main); // owned windows go with their owner
    EXPECT_FALSE(IsWindow(popup));
}

TEST_F(Host, AWindowWithoutASizingBorderHasAFixedSize) {
    HWND h = CreateWindow("SINGLE", "Noxtel Install", WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 170,
                          110, 300, 260, nullptr, nullptr, nullptr, nullptr);
    Pump();
    QWidget* frame = HostSurfaceWidget(h);
    EXPECT_EQ(frame->minimumSize(), frame->maximumSize());
    EXPECT_EQ(frame->frameGeometry(), QRect(170, 110, 300, 260));
    HWND main = MakeMain();
    EXPECT_NE(HostSurfaceWidget(main)->minimumSize(), HostSurfaceWidget(main)->maximumSize());
}

TEST_F(Host, TitlesAreShownInUnicode) {
    HWND h = MakeMain();
    SetWindowText(h, "Nox  A =13h  0m  D = 55\xB0  0'");
    Pump();
    EXPECT_EQ(HostSurfaceWidget(h)->windowTitle(),
              QString::fromUtf8("Nox  A =13h  0m  D = 55°  0'"));
}

TEST_F(Host, ClosingTheFrameAsksTheWindowToClose) {
    HWND h = MakeMain();
    Recorder::Get().handler = [](HWND, UINT m, WPARAM, LPARAM, LRESULT&) {
        return m == WM_CLOSE; // refuse
    };
    HostSurfaceWidget(h)->close();
    Pump();
    EXPECT_EQ(Recorder::Get().Messages(h, {WM_SYSCOMMAND, WM_CLOSE}),
              (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE}));
    EXPECT_TRUE(IsWindow(h));
    EXPECT_TRUE(HostSurfaceWidget(h)->isVisible());
}

} // namespace
