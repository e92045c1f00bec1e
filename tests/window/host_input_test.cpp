// Real input through the Qt host and the application's message loop: Backspace and Tab give
// the character codes 8 and 9, which fire the horizontal-direction and interval commands through
// the accelerators; keys pan and zoom and step the date; a double click recentres; the bar's
// buttons zoom and exit; the right button's popup goes when the button comes up outside the
// window.
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QIcon>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include <vector>

#include "platform/host/host_testing.h"
#include "scene/projection.h"
#include "tests/support/vga_colours.h"
#include "tests/window/main_window_fixture.h"
#include "window/cursor_window.h"
#include "window/identify_popup.h"

namespace {

std::vector<WPARAM> gCommands;
WNDPROC gOriginal = nullptr;
LRESULT Record(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND)
        gCommands.push_back(LOWORD(DWORD(wParam)));
    return CallWindowProc(gOriginal, hwnd, message, wParam, lParam);
}

class HostInputTest : public MainWindowTest {
  protected:
    // The application's message loop, until the queue is empty.
    void RunLoop() {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!app_->ProcessAppMsg(msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
    }
    // The Qt window of the main window's surface, through which input takes the platform's
    // delivery path.
    QWindow* Client() const { return HostSurfaceWidget(hwnd_)->windowHandle(); }
    // A client pixel in the coordinates of that window.
    QPoint ClientPoint(int x, int y) const { return HostSurfacePoint(hwnd_, QPoint(x, y)); }
};

TEST_F(HostInputTest, BackspaceAndTabFireTheirCommandsThroughTheHost) {
    ASSERT_NE(HostSurfaceWidget(hwnd_), nullptr);
    HostSurfaceWidget(hwnd_)->setFocus();
    gCommands.clear();
    gOriginal = SetWindowProc(hwnd_, Record);
    QTest::keyClick(Client(), Qt::Key_Backspace);
    RunLoop();
    QTest::keyClick(Client(), Qt::Key_Tab);
    RunLoop();
    SetWindowProc(hwnd_, gOriginal);
    EXPECT_EQ(gCommands, (std::vector<WPARAM>{CM_HORIZONTAL, CM_INTERVAL}));
}

TEST_F(HostInputTest, KeypadPlusZoomsInAndShiftArrowTakesTheFineStep) {
    QTest::keyClick(Client(), Qt::Key_Plus, Qt::KeypadModifier);
    RunLoop();
    EXPECT_NEAR(window_->State().Field(), float(20.0 * 3.14159265358979 / 180.0), 1e-6);
    // Shift held while Up is pressed and handled: the fine step of one degree.
    QTest::keyPress(Client(), Qt::Key_Up, Qt::ShiftModifier);
    RunLoop();
    QTest::keyRelease(Client(), Qt::Key_Up, Qt::ShiftModifier);
    RunLoop();
    EXPECT_NEAR(window_->State().CentreDec(), float(56.0 * 3.14159265358979 / 180.0), 1e-6);
}

TEST_F(HostInputTest, DoubleClickRecentresOnThePointUnderTheMouse) {
    // 100 pixels left of the client centre: the sky point there becomes the centre.
    const MapState& st = window_->State();
    const auto wanted = st.SkyAtPixels(-100.0f, 0.0f);
    ASSERT_TRUE(wanted);
    QTest::mouseDClick(Client(), Qt::LeftButton, Qt::NoModifier,
                       ClientPoint(kClientWidth / 2 - 100, kClientHeight / 2));
    RunLoop();
    EXPECT_FLOAT_EQ(st.CentreRA(), wanted->RA);
    EXPECT_FLOAT_EQ(st.CentreDec(), wanted->Dec);
    EXPECT_GT(st.CentreRA(), float(195.0 * 3.14159265358979 / 180.0));
}

TEST_F(HostInputTest, AClickOnTheZoomInButtonZoomsAsKeypadPlus) {
    // The bar's client origin is the main window's: its zoom-in button spans x 178..202.
    QTest::mouseClick(Client(), Qt::LeftButton, Qt::NoModifier, ClientPoint(190, 14));
    RunLoop();
    EXPECT_NEAR(window_->State().Field(), float(20.0 * 3.14159265358979 / 180.0), 1e-6);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(HostInputTest, TheKeysStayWithTheMapAfterAClickOnTheBar) {
    // The Show button (its dialog cancelled) and the bar's empty part beyond the last button.
    for (int x : {40, 600}) {
        const float ra = window_->State().CentreRA();
        QTest::mouseClick(Client(), Qt::LeftButton, Qt::NoModifier, ClientPoint(x, 14));
        RunLoop();
        EXPECT_EQ(GetFocus(), hwnd_) << "after a click at x " << x;
        QTest::keyClick(Client(), Qt::Key_Right);
        RunLoop();
        EXPECT_NE(window_->State().CentreRA(), ra) << "Right after a click at x " << x;
    }
}

TEST_F(HostInputTest, WindowsOpenedAndClosedLeaveNoWidgetBehind) {
    // Ctrl+D opens the Date dialog (cancelled at once); Ctrl+C twice the cursor window.
    RunLoop();
    const qsizetype before = QApplication::allWidgets().size();
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(Client(), Qt::Key_D, Qt::ControlModifier);
        RunLoop();
        QTest::keyClick(Client(), Qt::Key_C, Qt::ControlModifier);
        RunLoop();
        QTest::keyClick(Client(), Qt::Key_C, Qt::ControlModifier);
        RunLoop();
    }
    RunLoop();
    EXPECT_EQ(QApplication::allWidgets().size(), before);
}

TEST_F(HostInputTest, AClickOnTheExitButtonEndsTheLoopWithStatusZero) {
    QTest::mouseClick(Client(), Qt::LeftButton, Qt::NoModifier, ClientPoint(346 + 12, 14));
    // The application's loop, as far as the quit that closing the main window posts.
    MSG msg;
    bool quit = false;
    while (!quit && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        quit = msg.message == WM_QUIT;
        if (!quit && !app_->ProcessAppMsg(msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    ASSERT_TRUE(quit);
    EXPECT_EQ(msg.wParam, 0u); // the program's exit status
    EXPECT_FALSE(IsWindow(hwnd_));
}

TEST_F(HostInputTest, SpaceStepsTheDateAndCtrlSpaceSwitchesAutomaticAnimation) {
    HostSurfaceWidget(hwnd_)->setFocus();
    MapState& s = window_->State();
    s.SetDate(s.Year(), s.Month(), 10);
    s.SetDate(s.Year(), 10, s.Day());
    s.SetDate(2010, s.Month(), s.Day());
    QTest::keyClick(Client(), Qt::Key_Space);
    RunLoop();
    EXPECT_EQ(s.Day(), 11);
    QTest::keyClick(Client(), Qt::Key_Space, Qt::ControlModifier);
    RunLoop();
    EXPECT_TRUE(s.Animating());
    EXPECT_EQ(GetMenuState(GetMenu(hwnd_), CM_AUTO, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    QTest::keyClick(Client(), Qt::Key_Space, Qt::ControlModifier);
    RunLoop();
    EXPECT_FALSE(s.Animating());
    EXPECT_EQ(s.Day(), 11);
}

TEST_F(HostInputTest, TheRightButtonReleasedOutsideTheWindowRemovesThePopup) {
    QTest::mousePress(Client(), Qt::RightButton, Qt::NoModifier,
                      ClientPoint(kClientWidth / 2, kClientHeight / 2));
    RunLoop();
    ASSERT_NE(window_->ActivePopup(), nullptr);
    EXPECT_EQ(GetCapture(), hwnd_);
    QTest::mouseRelease(Client(), Qt::RightButton, Qt::NoModifier, QPoint(-40, -60));
    RunLoop();
    EXPECT_EQ(window_->ActivePopup(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
}

// Over the map the pointer is the class's cursor, the telescope's picture; over the menu bar the
// arrow; the wait cursor the window sets shows as Qt's.
TEST_F(HostInputTest, ThePointerShowsTheCursorOfWhatItIsOver) {
    const auto shape = [] {
        const QCursor* c = QGuiApplication::overrideCursor();
        return c ? c->shape() : Qt::ArrowCursor;
    };
    QTest::mouseMove(Client(), ClientPoint(kClientWidth / 2, kClientHeight / 2));
    RunLoop();
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(shape(), Qt::BitmapCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor()->pixmap().size(),
              QSize(GetSystemMetrics(SM_CXCURSOR), GetSystemMetrics(SM_CYCURSOR)));
    QTest::mouseMove(Client(), HostMenuBarRect(hwnd_).center());
    RunLoop();
    EXPECT_EQ(shape(), Qt::ArrowCursor);
    QTest::mouseMove(Client(), ClientPoint(kClientWidth / 2, kClientHeight / 2 + 10));
    RunLoop();
    const HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    RunLoop();
    EXPECT_EQ(shape(), Qt::WaitCursor);
    SetCursor(previous);
}

// The desktop shows the window class's icon (the program's picture) for the main window.
TEST_F(HostInputTest, TheMainWindowHasItsClassIconOnTheDesktop) {
    const QIcon icon = HostSurfaceWidget(hwnd_)->windowIcon();
    ASSERT_FALSE(icon.availableSizes().isEmpty());
    const QImage picture = icon.pixmap(icon.availableSizes().front()).toImage();
    EXPECT_EQ(picture.size(), QSize(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)));
    int opaque = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            opaque += qAlpha(picture.pixel(x, y)) == 255;
    EXPECT_GT(opaque, 0);
}

TEST_F(HostInputTest, HelpStandsAtTheRightEndOfTheMenuBar) {
    const QImage shown = HostShown(hwnd_, HostMenuBarRect(hwnd_));
    ASSERT_FALSE(shown.isNull());
    // The columns with ink (the titles' letters) along the bar's middle rows.
    std::vector<int> ink;
    for (int x = 0; x < shown.width(); ++x)
        for (int y = 2; y < shown.height() - 2; ++y)
            if ((shown.pixel(x, y) & 0xFFFFFF) == 0) {
                ink.push_back(x);
                break;
            }
    ASSERT_FALSE(ink.empty());
    EXPECT_GT(ink.back(), shown.width() - 20) << "Help at the right end";
    const auto middle = std::find_if(ink.begin(), ink.end(), [&](int x) {
        return x > shown.width() / 2 && x < shown.width() - 60;
    });
    EXPECT_EQ(middle, ink.end()) << "nothing between the left titles and Help";
}

} // namespace

namespace {

std::vector<int> gPopups;
WNDPROC gMenuOriginal = nullptr;
LRESULT RecordPopups(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITMENUPOPUP)
        gPopups.push_back(LOWORD(DWORD(lParam)));
    return CallWindowProc(gMenuOriginal, hwnd, message, wParam, lParam);
}

// The popup menu showing (a surface that never takes the keyboard), or null.
QWidget* OpenPopup() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (w->windowFlags() & Qt::WindowDoesNotAcceptFocus))
            return w;
    return nullptr;
}

class MenuInputTest : public HostInputTest {
  protected:
    void SetUp() override {
        HostInputTest::SetUp();
        gPopups.clear();
        gMenuOriginal = SetWindowProc(hwnd_, RecordPopups);
    }
    void TearDown() override {
        if (IsWindow(hwnd_))
            SetWindowProc(hwnd_, gMenuOriginal);
        HostInputTest::TearDown();
    }
    // Types `key` with `modifiers` into the main window, then, while the menu runs, `during`.
    void WithMenu(Qt::Key key, Qt::KeyboardModifiers modifiers, std::function<void()> during) {
        QTimer::singleShot(30, std::move(during));
        QTest::keyClick(Client(), key, modifiers);
        RunLoop();
    }
    void Keys(std::initializer_list<Qt::Key> keys) {
        for (Qt::Key k : keys) {
            QTest::keyClick(Client(), k);
            QApplication::processEvents();
        }
    }
};

TEST_F(MenuInputTest, LeftAndRightGoFromPopupToPopupAcrossTheHelpMenu) {
    WithMenu(Qt::Key_A, Qt::AltModifier, [&] {
        Keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Left, Qt::Key_Escape,
              Qt::Key_Escape});
    });
    // Animate, Help, File, Help, Animate.
    EXPECT_EQ(gPopups, (std::vector<int>{3, 4, 0, 4, 3}));
    EXPECT_EQ(OpenPopup(), nullptr);
}

TEST_F(MenuInputTest, AMenuItemOnceCheckedShowsNothingWhenUncheckedAndMenusUseTheVgaColours) {
    const auto shown = [&] {
        QImage picture;
        WithMenu(Qt::Key_A, Qt::AltModifier, [&] {
            if (QWidget* popup = OpenPopup())
                picture = popup->grab().toImage();
            Keys({Qt::Key_Escape, Qt::Key_Escape});
        });
        return picture;
    };
    const QImage before = shown();
    ASSERT_FALSE(before.isNull());
    EXPECT_TRUE(ColoursBeyondVga(before).empty());
    EXPECT_EQ(before.pixel(before.width() - 3, before.height() - 3) & 0xFFFFFF, 0xFFFFFFu)
        << "white";
    EXPECT_EQ(before.pixel(0, before.height() / 2) & 0xFFFFFF, 0u) << "in a black frame";
    EXPECT_EQ(before.pixel(before.width() / 2, 3) & 0xFFFFFF, 0x000080u) << "the first chosen";
    EXPECT_TRUE(ColoursBeyondVga(HostShown(hwnd_, HostMenuBarRect(hwnd_))).empty());
    QTest::keyClick(Client(), Qt::Key_Space, Qt::ControlModifier);
    RunLoop();
    EXPECT_NE(shown(), before) << "the check mark shows";
    QTest::keyClick(Client(), Qt::Key_Space, Qt::ControlModifier);
    RunLoop();
    EXPECT_EQ(shown(), before) << "no mark and no empty box where the mark was";
}

TEST_F(MenuInputTest, AltKeysInTheCursorWindowOpenNoMenu) {
    SendMessage(hwnd_, WM_COMMAND, CM_CURSORPOS, 0);
    RunLoop();
    ASSERT_NE(window_->CursorWin(), nullptr);
    const HWND cursor = window_->CursorWin()->HWindow;
    QWidget* cursorFrame = HostSurfaceWidget(cursor);
    ASSERT_NE(cursorFrame, nullptr);
    SetFocus(cursor);
    QApplication::processEvents();
    QTest::keyClick(cursorFrame->windowHandle(), Qt::Key_A, Qt::AltModifier);
    RunLoop();
    EXPECT_TRUE(gPopups.empty());
    // In the main window the same key opens the Animate popup.
    SetFocus(hwnd_);
    QApplication::processEvents();
    bool open = false;
    WithMenu(Qt::Key_A, Qt::AltModifier, [&] {
        open = OpenPopup() != nullptr;
        Keys({Qt::Key_Escape, Qt::Key_Escape});
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(gPopups, (std::vector<int>{3}));
    SendMessage(hwnd_, WM_COMMAND, CM_CURSORPOS, 0);
    RunLoop();
}

} // namespace
