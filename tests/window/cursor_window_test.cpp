// The cursor position window: switched on and off with its check mark, placed at creation and
// after moves and resizes, its line following the mouse over the sky (beyond the pole too) and
// emptied over the frame, and Alt keys swallowed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/user/window_host.h"

#include "scene/cursor_line.h"
#include "scene/projection.h"
#include "tests/window/main_window_fixture.h"
#include "window/cursor_window.h"

namespace {

float Rad(double degrees) {
    return float(degrees * 3.14159265358979323846 / 180.0);
}
float FromHours(int hours, int minutes) {
    return Rad(15.0 * (hours + minutes / 60.0));
}

class CursorWindowTest : public MainWindowTest {
  protected:
    void Toggle() { Send(WM_COMMAND, CM_CURSORPOS, 0); }
    bool Checked() const {
        return (GetMenuState(GetMenu(hwnd_), CM_CURSORPOS, MF_BYCOMMAND) & MF_CHECKED) != 0;
    }
    const CursorWindow* Cursor() const { return window_->CursorWin(); }
    // The widest line the window can show fits its client area from x = 10.
    void ExpectWidestLineFits() const {
        const HDC dc = GetDC(Cursor()->HWindow);
        SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
        const std::string widest = BuildCursorLine(FromHours(20, 0), Rad(-80.0));
        SIZE extent{};
        GetTextExtentPoint(dc, widest.c_str(), int(widest.size()), &extent);
        ReleaseDC(Cursor()->HWindow, dc);
        RECT client;
        GetClientRect(Cursor()->HWindow, &client);
        EXPECT_LE(10 + extent.cx, client.right) << widest;
    }
    RECT Outer(HWND h) const {
        RECT r;
        GetWindowRect(h, &r);
        return r;
    }
    void MoveMouse(int clientX, int clientY) {
        Send(WM_MOUSEMOVE, 0, MAKELPARAM(WORD(clientX), WORD(clientY)));
    }
    // The line for the sky point under client pixel (x, y), as the window works it out.
    std::string LineAt(int x, int y) const {
        const MapState& s = window_->State();
        const auto sky = s.SkyAtPixels(float(x - kClientWidth / 2), float(kClientHeight / 2 - y));
        return sky ? BuildCursorLine(sky->RA, sky->Dec) : "(none)";
    }
};

TEST_F(CursorWindowTest, SwitchesOnEmptyAtItsCreationPlaceAndOffAgain) {
    EXPECT_FALSE(Checked());
    Toggle();
    ASSERT_NE(Cursor(), nullptr);
    EXPECT_TRUE(Checked());
    const HWND h = Cursor()->HWindow;
    ASSERT_TRUE(IsWindow(h));
    EXPECT_EQ(Cursor()->Text(), "");
    char caption[16] = {};
    GetWindowText(h, caption, sizeof caption);
    EXPECT_STREQ(caption, "Cursor");
    const DWORD style = DWORD(GetWindowLong(h, GWL_STYLE));
    EXPECT_EQ(style & (WS_POPUP | WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU),
              WS_POPUP | WS_VISIBLE | WS_CAPTION);
    EXPECT_EQ(GetParent(h), hwnd_) << "owned by the main window";
    EXPECT_EQ(GetFocus(), hwnd_) << "the keyboard focus stays with the map";

    // 140 pixels wide, or wider to the left where the font's widest line needs it: the right
    // edge stays left of the vertical scroll bar.
    const RECT main = Outer(hwnd_), r = Outer(h);
    EXPECT_EQ(r.right, main.right - GetSystemMetrics(SM_CXFRAME) - GetSystemMetrics(SM_CXHTHUMB));
    EXPECT_EQ(r.top, main.top + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME) +
                         GetSystemMetrics(SM_CYMENU));
    EXPECT_EQ(r.right - r.left,
              std::max(140, CursorWindow::WidthFor(HFONT(GetStockObject(ANSI_VAR_FONT)))));
    EXPECT_EQ(r.bottom - r.top, 36);
    ExpectWidestLineFits();

    Toggle();
    EXPECT_EQ(Cursor(), nullptr);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_FALSE(Checked());
}

// A desktop's close button asks the window to close: the command goes off with it, and the
// next Ctrl+C makes a new window.
TEST_F(CursorWindowTest, ClosedFromOutsideItSwitchesOffAndOnAgain) {
    Toggle();
    ASSERT_NE(Cursor(), nullptr);
    const HWND h = Cursor()->HWindow;
    HostCloseRequested(h);
    DispatchPendingMessages();
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(Cursor(), nullptr);
    EXPECT_FALSE(Checked());
    Toggle();
    ASSERT_NE(Cursor(), nullptr);
    EXPECT_TRUE(IsWindow(Cursor()->HWindow));
    EXPECT_TRUE(Checked());
}

TEST_F(CursorWindowTest, TheLineFollowsTheMouseOverTheSkyAndEmptiesOverTheFrame) {
    // Without the window, moves do nothing.
    MoveMouse(100, 100);
    Toggle();
    ASSERT_NE(Cursor(), nullptr);
    MoveMouse(100, 100);
    EXPECT_EQ(Cursor()->Text(), LineAt(100, 100));
    EXPECT_EQ(Cursor()->Text().size(), 25u);
    // The client centre is the view centre, 13h +55 degrees (less a hair, the seconds dropped).
    MoveMouse(kClientWidth / 2, kClientHeight / 2);
    EXPECT_EQ(Cursor()->Text(), "A =13h  0m   D = 54\xB0 59' ");

    // Over the menu bar, the frame or a scroll bar the line is emptied; back over the sky it is
    // filled again.
    Send(WM_NCMOUSEMOVE, HTMENU, 0);
    EXPECT_EQ(Cursor()->Text(), "");
    MoveMouse(200, 50);
    EXPECT_EQ(Cursor()->Text(), LineAt(200, 50));

    // Where no sky position is under the mouse, the last line stays.
    window_->State().ZoomView(2.0f, kScreenWidth);
    MoveMouse(200, 50);
    const std::string last = Cursor()->Text();
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(WORD(30000), WORD(100)));
    EXPECT_EQ(Cursor()->Text(), last);
    Toggle();
}

TEST_F(CursorWindowTest, ShowsTheCoordinatesBeyondThePole) {
    // From the start-up view the star at 1h, +80 degrees lies beyond the pole.
    const MapState& s = window_->State();
    const auto pixel = s.ProjectToScreen(SkyPosition{Rad(15.0), Rad(80.0)});
    ASSERT_TRUE(pixel);
    Toggle();
    MoveMouse(kClientWidth / 2 + pixel->X, kClientHeight / 2 - pixel->Y);
    // One pixel is about 0.1 degree: within it of 1h 0m, +80 degrees.
    const std::string line = Cursor()->Text();
    EXPECT_TRUE(line.starts_with("A = 0h 59m") || line.starts_with("A = 1h  0m")) << line;
    EXPECT_TRUE(line.find("D = 79\xB0") != std::string::npos ||
                line.find("D = 80\xB0") != std::string::npos)
        << line;
    Toggle();
}

TEST_F(CursorWindowTest, FollowsTheMainWindowAfterAMoveAndAResize) {
    Toggle();
    ASSERT_NE(Cursor(), nullptr);
    const HWND h = Cursor()->HWindow;
    MoveMouse(100, 100);
    ASSERT_NE(Cursor()->Text(), "");

    RECT main = Outer(hwnd_);
    MoveWindow(hwnd_, main.left + 30, main.top + 40, main.right - main.left, main.bottom - main.top,
               TRUE);
    DispatchPendingMessages();
    main = Outer(hwnd_);
    RECT r = Outer(h);
    // 160 pixels left of the main window's right edge and 140 wide (its right edge 20 inside;
    // a window wider for its line grows to the left), 20 below its top and 40 high.
    const int width = Cursor()->Width();
    EXPECT_EQ(r.right, main.right - 20);
    EXPECT_EQ(r.left, main.right - 160 + 140 - width);
    EXPECT_EQ(r.top, main.top + 20);
    EXPECT_EQ(r.bottom - r.top, 40);
    EXPECT_EQ(Cursor()->Text(), "");

    MoveMouse(100, 100);
    ResizeClient(500, 400);
    main = Outer(hwnd_);
    r = Outer(h);
    EXPECT_EQ(r.right, main.right - 20);
    EXPECT_EQ(r.top, main.top + 20);
    EXPECT_EQ(r.bottom - r.top, 40);
    EXPECT_EQ(Cursor()->Text(), "");

    // Switched off and on again, it is back at the creation place.
    Toggle();
    Toggle();
    r = Outer(Cursor()->HWindow);
    EXPECT_EQ(r.bottom - r.top, 36);
    EXPECT_EQ(r.top, main.top + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME) +
                         GetSystemMetrics(SM_CYMENU));
    Toggle();
}

TEST_F(CursorWindowTest, SwallowsSystemKeys) {
    Toggle();
    const HWND h = Cursor()->HWindow;
    // Alt+F4 would close a window by default.
    SendMessage(h, WM_SYSKEYDOWN, VK_F4, LPARAM(1 | (1 << 29)));
    DispatchPendingMessages();
    EXPECT_TRUE(IsWindow(h));
    EXPECT_TRUE(IsWindow(hwnd_));
    Toggle();
}

} // namespace
