// A parent window for the button bar's tests, on the window manager without a host: it records
// the commands that reach it, and makes a bar from a layout of the test program.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/classlib/window.h"
#include "platform/user/headless.h"
#include "platform/user/user.h"
#include "platform/user/user_testing.h"
#include "toolbar/toolbar.h"

class CommandRecorder : public Window {
  public:
    CommandRecorder() : Window(nullptr, "parent") {
        Attr.Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
        Attr.X = 30;
        Attr.Y = 40;
        Attr.W = 420;
        Attr.H = 240;
    }
    const MessageTable& Messages() const override {
        static const MessageTable table(&Window::Messages(),
                                        {OnMessage(WM_COMMAND, &CommandRecorder::WMCommand)});
        return table;
    }
    void WMCommand(Message& msg) { Commands.push_back({msg.WParam, msg.LParam}); }

    struct Command {
        WPARAM WParam;
        LPARAM LParam;
        bool operator==(const Command&) const = default;
    };
    std::vector<Command> Commands;
};

class ToolBarTest : public testing::Test {
  protected:
    void SetUp() override { ResetWindowManagerForTesting(); }
    void TearDown() override {
        parent_.reset();
        ResetWindowManagerForTesting();
    }

    // A bar of `layout` in a new parent, both windows created and painted.
    ToolBar& MakeBar(LPCSTR layout, int placement = PlacementTop) {
        parent_ = std::make_unique<CommandRecorder>();
        bar_ = ToolBar::Make(parent_.get(), layout, placement); // the parent deletes it
        EXPECT_TRUE(parent_->Create());
        DispatchPendingMessages();
        return *bar_;
    }
    // Lays the bar out in the parent's whole client area, as the main window does on WM_SIZE.
    RECT LayOut(WPARAM act = 1) {
        RECT free;
        GetClientRect(parent_->HWindow, &free);
        SendMessage(bar_->HWindow, WM_TOOLBARLAYOUT, act, reinterpret_cast<LPARAM>(&free));
        return free;
    }
    ToolButton& Button(int index) const {
        auto* button = dynamic_cast<ToolButton*>(bar_->ToolAt(index));
        EXPECT_NE(button, nullptr) << "tool " << index << " is no button";
        return *button;
    }
    void Mouse(UINT message, int x, int y) {
        SendMessage(bar_->HWindow, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON,
                    MAKELPARAM(WORD(x), WORD(y)));
    }
    // The bar's pixel at client (x, y): its pixels include its 1-pixel border.
    std::uint32_t BarPixel(int x, int y) const {
        return GetWindowFramebuffer(bar_->HWindow)->pixel(x + 1, y + 1);
    }

    std::unique_ptr<CommandRecorder> parent_;
    ToolBar* bar_ = nullptr;
};

inline constexpr std::uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kFace = 0xC0C0C0,
                               kShadow = 0x808080;
