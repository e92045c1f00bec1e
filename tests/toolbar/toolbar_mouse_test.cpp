// Tracking a press on the button bar: the capture, the pressed and raised drawing, and the one
// WM_COMMAND that a release on the button posts to the parent.
#include <string>
#include <vector>

#include "tests/toolbar/toolbar_fixture.h"

namespace {

class ToolBarMouse : public ToolBarTest {
  protected:
    void SetUp() override {
        ToolBarTest::SetUp();
        MakeBar("ZIVIRA");
        LayOut();
        DispatchPendingMessages();
    }
    // Runs the queue, where the posted commands wait, and answers what reached the parent.
    std::vector<CommandRecorder::Command> Commands() {
        DispatchPendingMessages();
        return parent_->Commands;
    }
};

// Tools 7 and 8 are the date and time buttons, side by side (x 98..122 and 122..146).
constexpr int kDate = 6, kTime = 7;

TEST_F(ToolBarMouse, AdjacentButtonsShareABorderColumnThatHitsTheRightHandOne) {
    EXPECT_EQ(Button(kDate).Bounds.right, 122);
    EXPECT_EQ(Button(kTime).Bounds.left, 122);
    Mouse(WM_LBUTTONDOWN, 122, 10);
    EXPECT_EQ(bar_->CapturedTool(), &Button(kTime));
    Mouse(WM_LBUTTONUP, 122, 10);
    Mouse(WM_LBUTTONDOWN, 121, 10);
    EXPECT_EQ(bar_->CapturedTool(), &Button(kDate));
    Mouse(WM_LBUTTONUP, 121, 10);
    EXPECT_EQ(Commands(), (std::vector<CommandRecorder::Command>{{107, 0}, {106, 0}}));
}

TEST_F(ToolBarMouse, PressDragOutDragBackAndReleasePostExactlyOneCommand) {
    ToolButton& time = Button(kTime);
    Mouse(WM_LBUTTONDOWN, 130, 12);
    EXPECT_TRUE(time.Tracking);
    EXPECT_TRUE(time.Pressed);
    EXPECT_EQ(GetCapture(), bar_->HWindow);
    EXPECT_NE(time.TrackWindowDC, nullptr);
    EXPECT_EQ(BarPixel(time.Bounds.left + 1, time.Bounds.top + 5), kShadow); // drawn sunken

    Mouse(WM_MOUSEMOVE, 300, 60); // out, even below the bar: the capture brings it here
    EXPECT_FALSE(time.Pressed);
    EXPECT_EQ(BarPixel(time.Bounds.left + 1, time.Bounds.top + 5), kWhite); // raised again
    Mouse(WM_MOUSEMOVE, 140, 20);
    EXPECT_TRUE(time.Pressed);
    EXPECT_TRUE(Commands().empty()); // nothing before the release

    Mouse(WM_LBUTTONUP, 140, 20);
    EXPECT_FALSE(time.Tracking);
    EXPECT_FALSE(time.Pressed);
    EXPECT_EQ(time.TrackWindowDC, nullptr);
    EXPECT_EQ(time.TrackMemoryDC, nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(bar_->CapturedTool(), nullptr);
    EXPECT_EQ(BarPixel(time.Bounds.left + 1, time.Bounds.top + 5), kWhite);
    EXPECT_EQ(Commands(), (std::vector<CommandRecorder::Command>{{107, 0}}));
    // Moves and a release after the tracking reach no button.
    Mouse(WM_MOUSEMOVE, 130, 12);
    Mouse(WM_LBUTTONUP, 130, 12);
    EXPECT_FALSE(time.Pressed);
    EXPECT_EQ(Commands().size(), 1u);
}

TEST_F(ToolBarMouse, AReleaseOutsideTheButtonIssuesNothing) {
    ToolButton& time = Button(kTime);
    Mouse(WM_LBUTTONDOWN, 130, 12);
    Mouse(WM_MOUSEMOVE, 150, 12); // onto the next button: it is not this one
    EXPECT_FALSE(time.Pressed);
    Mouse(WM_LBUTTONUP, 150, 12);
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(Button(kTime + 2).Pressed); // zoom out, which the drag crossed
}

TEST_F(ToolBarMouse, APressOnASpacerOrTheEmptyBarCapturesNothing) {
    for (const POINT p : {POINT{28, 12}, POINT{600, 12}, POINT{1, 12}, POINT{60, 28}}) {
        SCOPED_TRACE(p.x);
        Mouse(WM_LBUTTONDOWN, p.x, p.y);
        EXPECT_EQ(bar_->CapturedTool(), nullptr);
        EXPECT_EQ(GetCapture(), nullptr);
        Mouse(WM_MOUSEMOVE, 130, 12);
        EXPECT_FALSE(Button(kTime).Pressed);
        Mouse(WM_LBUTTONUP, 130, 12);
    }
    EXPECT_TRUE(Commands().empty());
}

TEST_F(ToolBarMouse, AGrayedButtonIsNeverPressedAndIssuesNothing) {
    bar_->EnableTool(107, false);
    ToolButton& time = Button(kTime);
    Mouse(WM_LBUTTONDOWN, 130, 12);
    EXPECT_TRUE(time.Tracking);
    EXPECT_FALSE(time.Pressed);
    Mouse(WM_MOUSEMOVE, 131, 12);
    EXPECT_FALSE(time.Pressed);
    Mouse(WM_LBUTTONUP, 130, 12);
    EXPECT_FALSE(time.Tracking);
    EXPECT_TRUE(Commands().empty());
    bar_->EnableTool(107, true);
    Mouse(WM_LBUTTONDOWN, 130, 12);
    Mouse(WM_LBUTTONUP, 130, 12);
    EXPECT_EQ(Commands(), (std::vector<CommandRecorder::Command>{{107, 0}}));
}

TEST_F(ToolBarMouse, APressWhoseReleaseWasLostEndsBeforeTheNextOne) {
    // Another window takes the capture in the middle of a press: the bar never sees the release.
    ToolButton& time = Button(kTime);
    Mouse(WM_LBUTTONDOWN, 130, 12);
    SetCapture(parent_->HWindow);
    ReleaseCapture();
    Mouse(WM_LBUTTONDOWN, 110, 12); // on the date button
    EXPECT_FALSE(time.Tracking);
    EXPECT_FALSE(time.Pressed);
    EXPECT_EQ(time.TrackWindowDC, nullptr);
    EXPECT_EQ(bar_->CapturedTool(), &Button(kDate));
    Mouse(WM_LBUTTONUP, 110, 12);
    EXPECT_EQ(Commands(), (std::vector<CommandRecorder::Command>{{106, 0}}));
}

TEST_F(ToolBarMouse, APressWhoseCaptureIsTakenAwayIsLetUpAtOnceWithoutItsCommand) {
    // The capture goes to another window, or the parent is disabled (a dialog opens) while the
    // button is held: the button is raised again and nothing is posted, even for the release
    // that follows over it.
    auto barPixels = [&] {
        std::vector<int> pixels;
        const Framebuffer& fb = *GetWindowFramebuffer(bar_->HWindow);
        for (int y = 0; y < fb.height(); ++y)
            for (int x = 0; x < fb.width(); ++x)
                pixels.push_back(int(fb.pixel(x, y)));
        return pixels;
    };
    const std::vector<int> raised = barPixels();
    ToolButton& date = Button(kDate);
    for (const char* how : {"capture taken", "parent disabled", "cancel mode"}) {
        Mouse(WM_LBUTTONDOWN, 110, 12);
        ASSERT_TRUE(date.Pressed) << how;
        EXPECT_NE(barPixels(), raised) << how;
        if (std::string(how) == "capture taken") {
            SetCapture(parent_->HWindow);
        } else if (std::string(how) == "parent disabled") {
            EnableWindow(parent_->HWindow, FALSE);
            EXPECT_NE(GetCapture(), bar_->HWindow) << "a disabled window keeps no capture";
        } else {
            SendMessage(bar_->HWindow, WM_CANCELMODE, 0, 0);
        }
        EXPECT_FALSE(date.Pressed) << how;
        EXPECT_FALSE(date.Tracking) << how;
        EXPECT_EQ(date.TrackWindowDC, nullptr) << how;
        EXPECT_EQ(bar_->CapturedTool(), nullptr) << how;
        EXPECT_EQ(barPixels(), raised) << how;
        EnableWindow(parent_->HWindow, TRUE);
        ReleaseCapture();
        Mouse(WM_LBUTTONUP, 110, 12);
        EXPECT_TRUE(Commands().empty()) << how;
        EXPECT_EQ(GetCapture(), nullptr) << how;
    }
    // The bar works as before afterwards.
    Mouse(WM_LBUTTONDOWN, 110, 12);
    Mouse(WM_LBUTTONUP, 110, 12);
    EXPECT_EQ(Commands(), (std::vector<CommandRecorder::Command>{{106, 0}}));
}

TEST_F(ToolBarMouse, ABarDestroyedWhileTrackingGivesTheCaptureBack) {
    Mouse(WM_LBUTTONDOWN, 130, 12);
    ASSERT_EQ(GetCapture(), bar_->HWindow);
    delete bar_;
    bar_ = nullptr;
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(parent_->Children().empty());
}

} // namespace
