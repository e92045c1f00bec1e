// Real input through the window host and the application's message loop: Backspace and Tab give
// the character codes 8 and 9, which fire the horizontal-direction and interval commands through
// the accelerators; keys pan and zoom and step the date; a double click recentres; the bar's
// buttons zoom and exit; the right button's popup goes when the button comes up outside the
// window.
#include <gtest/gtest.h>

#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QWidget>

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
    // The top-level Qt window, through which input takes the platform's delivery path.
    QWindow* Client() const { return HostFrameWidget(hwnd_)->windowHandle(); }
    // A client pixel in the coordinates of that window.
    QPoint ClientPoint(int x, int y) const {
        return HostClientWidget(hwnd_)->mapTo(HostFrameWidget(hwnd_), QPoint(x, y));
    }
};

TEST_F(HostInputTest, BackspaceAndTabFireTheirCommandsThroughTheHost) {
    ASSERT_NE(HostClientWidget(hwnd_), nullptr);
    HostClientWidget(hwnd_)->setFocus();
    gCommands.clear();
    gOriginal = SetWindowProc(hwnd_, Record);
    QTest::keyClick(Client(), Qt::Key_Backspace);
    RunLoop();
    QTest::keyClick(Client(), Qt::Key_Tab);
    RunLoop();
    SetWindowProc(hwnd_, gOriginal);
    EXPECT_EQ(gCommands, (std::vector<WPARAM>{113, 110}));
}

TEST_F(HostInputTest, KeypadPlusZoomsInAndShiftArrowTakesTheFineStep) {
    QTest::keyClick(Client(), Qt::Key_Plus, Qt::KeypadModifier);
    RunLoop();
    EXPECT_NEAR(window_->State().Field, float(20.0 * 3.14159265358979 / 180.0), 1e-6);
    // Shift held while Up is pressed and handled: the fine step of one degree.
    QTest::keyPress(Client(), Qt::Key_Up, Qt::ShiftModifier);
    RunLoop();
    QTest::keyRelease(Client(), Qt::Key_Up, Qt::ShiftModifier);
    RunLoop();
    EXPECT_NEAR(window_->State().CentreDec, float(56.0 * 3.14159265358979 / 180.0), 1e-6);
}

TEST_F(HostInputTest, DoubleClickRecentresOnThePointUnderTheMouse) {
    // 100 pixels left of the client centre: the sky point there becomes the centre.
    const MapState& st = window_->State();
    const auto wanted = Unproject(st.SinCentreDec, st.CosCentreDec, st.CentreRA,
                                  PlanePoint{-100.0f / st.ScaleX, 0.0f});
    ASSERT_TRUE(wanted);
    QTest::mouseDClick(Client(), Qt::LeftButton, Qt::NoModifier,
                       ClientPoint(kClientWidth / 2 - 100, kClientHeight / 2));
    RunLoop();
    EXPECT_FLOAT_EQ(st.CentreRA, wanted->RA);
    EXPECT_FLOAT_EQ(st.CentreDec, wanted->Dec);
    EXPECT_GT(st.CentreRA, float(195.0 * 3.14159265358979 / 180.0));
}

TEST_F(HostInputTest, AClickOnTheZoomInButtonZoomsAsKeypadPlus) {
    // The bar's client origin is the main window's: its zoom-in button spans x 178..202.
    QTest::mouseClick(Client(), Qt::LeftButton, Qt::NoModifier, ClientPoint(190, 14));
    RunLoop();
    EXPECT_NEAR(window_->State().Field, float(20.0 * 3.14159265358979 / 180.0), 1e-6);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(HostInputTest, TheKeysStayWithTheMapAfterAClickOnTheBar) {
    // The Show button (its dialog cancelled) and the bar's empty part beyond the last button.
    for (int x : {40, 600}) {
        const float ra = window_->State().CentreRA;
        QTest::mouseClick(Client(), Qt::LeftButton, Qt::NoModifier, ClientPoint(x, 14));
        RunLoop();
        EXPECT_EQ(GetFocus(), hwnd_) << "after a click at x " << x;
        QTest::keyClick(Client(), Qt::Key_Right);
        RunLoop();
        EXPECT_NE(window_->State().CentreRA, ra) << "Right after a click at x " << x;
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
    HostClientWidget(hwnd_)->setFocus();
    MapState& s = window_->State();
    s.Day = 10;
    s.Month = 10;
    s.Year = 2010;
    QTest::keyClick(Client(), Qt::Key_Space);
    RunLoop();
    EXPECT_EQ(s.Day, 11);
    QTest::keyClick(Client(), Qt::Key_Space, Qt::ControlModifier);
    RunLoop();
    EXPECT_TRUE(s.Animating);
    EXPECT_EQ(GetMenuState(GetMenu(hwnd_), CM_AUTO, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    QTest::keyClick(Client(), Qt::Key_Space, Qt::ControlModifier);
    RunLoop();
    EXPECT_FALSE(s.Animating);
    EXPECT_EQ(s.Day, 11);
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

TEST_F(HostInputTest, HelpPopupStandsAtTheRightEndOfTheMenuBar) {
    QWidget* frame = HostFrameWidget(hwnd_);
    ASSERT_NE(frame, nullptr);
    frame->grab(); // lays the bar out
    std::map<std::string, QRect> popups;
    for (QMenuBar* bar : frame->findChildren<QMenuBar*>())
        for (QAction* action : bar->actions())
            if (bar->isVisible() && !action->text().isEmpty())
                popups[action->text().toStdString()] =
                    QRect(bar->mapTo(frame, bar->actionGeometry(action).topLeft()),
                          bar->actionGeometry(action).size());
    ASSERT_EQ(popups.size(), 5u);
    const int width = frame->width();
    EXPECT_GT(popups["&Help"].right(), width - 20);
    for (const char* left : {"&File", "&Options", "&Set", "&Animate"}) {
        EXPECT_LT(popups[left].right(), width / 2) << left;
        EXPECT_LT(popups[left].right(), popups["&Help"].left()) << left;
    }
}

} // namespace

namespace {

// The open popup menu of the frame, by its title; null when none is open.
QMenu* OpenPopup(QWidget* frame) {
    for (QMenu* menu : frame->findChildren<QMenu*>())
        if (menu->isVisible())
            return menu;
    return nullptr;
}

// The Animate popup of the frame's menu bar, and that bar.
std::pair<QMenu*, QMenuBar*> AnimateMenu(QWidget* frame) {
    for (QMenuBar* bar : frame->findChildren<QMenuBar*>())
        for (QAction* action : bar->actions())
            if (action->text() == "&Animate")
                return {action->menu(), bar};
    return {nullptr, nullptr};
}

TEST_F(HostInputTest, LeftAndRightGoFromPopupToPopupAcrossTheHelpMenu) {
    QWidget* frame = HostFrameWidget(hwnd_);
    ASSERT_NE(frame, nullptr);
    frame->show();
    frame->grab();
    auto [animate, mainBar] = AnimateMenu(frame);
    ASSERT_NE(animate, nullptr);
    mainBar->setActiveAction(animate->menuAction());
    QApplication::processEvents();
    ASSERT_EQ(OpenPopup(frame), animate);
    std::vector<std::string> titles;
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Left}) {
        QTest::keyClick(OpenPopup(frame), key);
        QApplication::processEvents();
        QMenu* open = OpenPopup(frame);
        titles.push_back(open ? open->title().toStdString() : "(none)");
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"&Help", "&File", "&Help", "&Animate"}));
    if (QMenu* open = OpenPopup(frame))
        open->close();
}

TEST_F(HostInputTest, AMenuItemOnceCheckedShowsNothingWhenUncheckedAndMenusUseTheVgaColours) {
    QWidget* frame = HostFrameWidget(hwnd_);
    ASSERT_NE(frame, nullptr);
    frame->show();
    // Named pointers, not a structured binding: the lambdas below capture them.
    const auto menus = AnimateMenu(frame);
    QMenu* const animate = menus.first;
    QMenuBar* const mainBar = menus.second;
    ASSERT_NE(animate, nullptr);
    auto shown = [&] {
        mainBar->setActiveAction(animate->menuAction());
        QApplication::processEvents();
        const QImage picture = animate->grab().toImage();
        animate->close();
        QApplication::processEvents();
        return picture;
    };
    auto autoAction = [&]() -> QAction* {
        for (QAction* a : animate->actions())
            if (a->text().startsWith("&Auto"))
                return a;
        return nullptr;
    };
    const QImage before = shown();
    EXPECT_TRUE(ColoursBeyondVga(before).empty());
    EXPECT_TRUE(ColoursBeyondVga(mainBar->grab().toImage()).empty());
    HostClientWidget(hwnd_)->setFocus();
    QTest::keyClick(Client(), Qt::Key_Space, Qt::ControlModifier);
    RunLoop();
    ASSERT_NE(autoAction(), nullptr);
    EXPECT_TRUE(autoAction()->isChecked());
    EXPECT_NE(shown(), before) << "the check mark shows";
    QTest::keyClick(Client(), Qt::Key_Space, Qt::ControlModifier);
    RunLoop();
    EXPECT_FALSE(autoAction()->isCheckable());
    EXPECT_EQ(shown(), before) << "no empty box where the mark was";
}

TEST_F(HostInputTest, AltKeysInTheCursorWindowOpenNoMenu) {
    QWidget* frame = HostFrameWidget(hwnd_);
    frame->show();
    frame->activateWindow();
    QApplication::processEvents();
    SendMessage(hwnd_, WM_COMMAND, CM_CURSORPOS, 0);
    RunLoop();
    ASSERT_NE(window_->CursorWin(), nullptr);
    const HWND cursor = window_->CursorWin()->HWindow;
    QWidget* cursorFrame = HostFrameWidget(cursor);
    ASSERT_NE(cursorFrame, nullptr);
    cursorFrame->activateWindow();
    SetFocus(cursor);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), HostClientWidget(cursor));
    QTest::keyClick(cursorFrame->windowHandle(), Qt::Key_A, Qt::AltModifier);
    QApplication::processEvents();
    RunLoop();
    EXPECT_EQ(OpenPopup(frame), nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // In the main window the same key opens the Animate popup.
    frame->activateWindow();
    SetFocus(hwnd_);
    QApplication::processEvents();
    QTest::keyClick(Client(), Qt::Key_A, Qt::AltModifier);
    QApplication::processEvents();
    QMenu* open = OpenPopup(frame);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->title(), "&Animate");
    open->close();
    SendMessage(hwnd_, WM_COMMAND, CM_CURSORPOS, 0);
    RunLoop();
}

} // namespace
