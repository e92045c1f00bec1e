// The custom controls under the Qt host with real Qt input: a click through Qt's delivery path
// presses and clicks a button, and Space toggles a focused check box.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <vector>

#include "bwcc/bwcc.h"
#include "platform/host/host_testing.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "platform/user/user_testing.h"

namespace {

std::vector<WPARAM> gCommands;

LRESULT ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND)
        gCommands.push_back(wParam);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class ControlsOnScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        gCommands.clear();
        ASSERT_TRUE(BWCCRegister(GetProgramInstance()));
        WNDCLASS wc;
        wc.lpfnWndProc = ParentProc;
        wc.lpszClassName = "BWCCHOSTPARENT";
        RegisterClass(&wc);
        parent_ =
            CreateWindow("BWCCHOSTPARENT", "controls", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 40,
                         40, 300, 200, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent_, nullptr);
    }
    void TearDown() override { DestroyWindow(parent_); }

    HWND Make(const char* cls, const char* text, DWORD style, int id, RECT r) {
        return CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                            r.right - r.left, r.bottom - r.top, parent_,
                            reinterpret_cast<HMENU>(std::intptr_t(id)), nullptr, nullptr);
    }
    void Pump() {
        MSG m;
        for (int idle = 0; idle < 3;) {
            QCoreApplication::processEvents();
            if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
                idle = 0;
                TranslateMessage(&m);
                DispatchMessage(&m);
            } else {
                ++idle;
            }
        }
    }
    QWindow* Window() const { return HostSurfaceWidget(parent_)->windowHandle(); }
    // A point of a child, in the coordinates of its top-level window's surface.
    static QPoint At(HWND child, int x, int y) { return HostSurfacePoint(child, QPoint(x, y)); }

    HWND parent_ = nullptr;
};

TEST_F(ControlsOnScreen, AClickThroughQtPressesAndClicksTheButton) {
    HWND ok = Make("BorBtn", "Button", BS_DEFPUSHBUTTON, IDOK, RECT{10, 10, 70, 49});
    Pump();
    QTest::mousePress(Window(), Qt::LeftButton, {}, At(ok, 30, 20));
    Pump();
    EXPECT_EQ(SendMessage(ok, BM_GETSTATE, 0, 0) & BST_PUSHED, LRESULT(BST_PUSHED));
    EXPECT_TRUE(gCommands.empty());
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, At(ok, 30, 20));
    Pump();
    EXPECT_EQ(gCommands, std::vector<WPARAM>{WPARAM(IDOK)});
    EXPECT_EQ(GetFocus(), ok);
}

TEST_F(ControlsOnScreen, SpaceTogglesTheFocusedCheckBox) {
    HWND box = Make("BorCheck", "&Planets", BS_AUTOCHECKBOX, 107, RECT{10, 60, 110, 76});
    Pump();
    SetFocus(box);
    HostSurfaceWidget(parent_)->setFocus();
    Pump();
    QTest::keyClick(Window(), Qt::Key_Space);
    Pump();
    EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), LRESULT(BST_CHECKED));
    EXPECT_EQ(gCommands, std::vector<WPARAM>{107});
}

} // namespace
