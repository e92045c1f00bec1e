// The main window's button bar: laid out along the top on every change of size, its buttons
// issuing the window's commands, and the map left whole beneath it.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "astro/angles.h"
#include "platform/user/headless.h"
#include "tests/window/main_window_fixture.h"
#include "toolbar/toolbar.h"

namespace {

class MainToolBarTest : public MainWindowTest {
  protected:
    ToolBar& Bar() const { return *window_->MainToolBar(); }
    // The button of `command`, or null.
    const ToolButton* ButtonOf(WORD command) const {
        for (int i = 0; i < Bar().Tools().Count(); ++i)
            if (auto* b = dynamic_cast<const ToolButton*>(Bar().ToolAt(i));
                b && b->CommandId == command)
                return b;
        return nullptr;
    }
    // A click in the middle of the button of `command`, then the queue that the command waits in.
    void Click(WORD command) {
        const ToolButton* b = ButtonOf(command);
        ASSERT_NE(b, nullptr) << "no button for command " << command;
        const LPARAM at = MAKELPARAM(WORD(b->Bounds.left + 12), WORD(b->Bounds.top + 12));
        SendMessage(Bar().HWindow, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessage(Bar().HWindow, WM_LBUTTONUP, 0, at);
        DispatchPendingMessages();
    }
    RECT BarInClient() const {
        RECT r;
        GetWindowRect(Bar().HWindow, &r);
        POINT corner{r.left, r.top};
        ScreenToClient(hwnd_, &corner);
        return RECT{corner.x, corner.y, corner.x + r.right - r.left, corner.y + r.bottom - r.top};
    }
};

TEST_F(MainToolBarTest, TheBarSpansTheTopOfTheClientAreaAfterEveryResize) {
    ASSERT_NE(window_->MainToolBar(), nullptr);
    EXPECT_STREQ(Bar().GetClassName(), "OWLToolbar");
    for (const auto& [width, height] : {std::pair{640, 480}, {300, 200}, {800, 600}}) {
        SCOPED_TRACE(width);
        ResizeClient(width, height);
        const RECT bar = BarInClient();
        EXPECT_EQ(bar.left, -1);
        EXPECT_EQ(bar.top, -1);
        EXPECT_EQ(bar.right, width + 1);
        EXPECT_EQ(bar.bottom, 31);
        RECT free{0, 0, width, height};
        SendMessage(Bar().HWindow, WM_TOOLBARLAYOUT, 0, reinterpret_cast<LPARAM>(&free));
        EXPECT_EQ(free.top, 31);
    }
}

TEST_F(MainToolBarTest, TheMapKeepsTheWholeClientAreaAndTheBarLiesOverItsTop) {
    // The map's origin stays at the centre of the whole client area; the window shows the bar
    // over the map's top 31 rows and the map's own pixels everywhere else.
    const Framebuffer shown = CaptureClientArea(hwnd_);
    const Framebuffer& map = Pixels();
    ASSERT_EQ(shown.width(), kClientWidth);
    ASSERT_EQ(shown.height(), kClientHeight);
    std::vector<std::uint32_t> mapRow(kClientWidth);
    for (int y = 31; y < kClientHeight; ++y) {
        map.readSpan(y, 0, kClientWidth, mapRow.data());
        ASSERT_EQ(std::memcmp(shown.row(y), mapRow.data(), std::size_t(kClientWidth) * 4), 0)
            << "row " << y;
    }
    EXPECT_EQ(shown.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(shown.pixel(kClientWidth - 1, 30) & 0xFFFFFF, 0u);
    EXPECT_EQ(shown.pixel(kClientWidth - 1, 15) & 0xFFFFFF, 0xC0C0C0u);
}

TEST_F(MainToolBarTest, ZoomButtonsChangeTheFieldAsTheKeypadKeysDo) {
    const MapState start = window_->State();
    Send(WM_KEYDOWN, VK_ADD, 0);
    const float byKey = window_->State().Field();
    window_->State() = start;
    Click(CM_ZOOMIN);
    EXPECT_EQ(window_->State().Field(), byKey);
    EXPECT_LT(window_->State().Field(), start.Field());
    EXPECT_EQ(GetFocus(), hwnd_);

    window_->State() = start;
    Send(WM_KEYDOWN, VK_SUBTRACT, 0);
    const float outByKey = window_->State().Field();
    window_->State() = start;
    Click(CM_ZOOMOUT);
    EXPECT_EQ(window_->State().Field(), outByKey);
    EXPECT_GT(window_->State().Field(), start.Field());
}

TEST_F(MainToolBarTest, TheExitButtonClosesTheWindowAndEndsTheLoopWithStatusZero) {
    Click(CM_EXIT);
    EXPECT_FALSE(IsWindow(hwnd_));
    EXPECT_EQ(app_->MainWindow, nullptr);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 0u);
}

} // namespace
