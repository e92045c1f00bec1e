// A started planetarium for the window tests: the application's instance set-up has created,
// shown and set up the main window on a known display and client size.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/gdi/framebuffer.h"
#include "platform/user/user.h"
#include "platform/user/user_testing.h"
#include "tests/support/dialog_controls.h"
#ifdef NOXTEL_TEST_REAL_CONTROLS
#include "bwcc/bwcc.h"
#include "platform/kernel/kernel.h"
#endif
#include "window/client_area.h"
#include "window/star_map_app.h"
#include "window/star_map_window.h"

class MainWindowTest : public testing::Test {
  protected:
    static constexpr int kScreenWidth = 640;
    static constexpr int kClientWidth = 640;
    static constexpr int kClientHeight = 480;

    void SetUp() override {
        ResetWindowManagerForTesting();
        SetDisplaySize(kScreenWidth, 480);
        // A command that opens a dialog gets it cancelled at once, unless a test answers it.
#ifdef NOXTEL_TEST_REAL_CONTROLS
        // The custom-controls library's own classes; the stand-ins are then left out.
        ASSERT_TRUE(BWCCRegister(GetProgramInstance()));
#endif
        test_controls::Register();
        SetDialogAnswerForTesting(
            [](HWND dialog) { SendMessage(dialog, WM_COMMAND, IDCANCEL, 0); });
        app_ = std::make_unique<StarMapApp>(kStarMapAppName);
        app_->InitApplication();
        app_->InitInstance();
        ASSERT_NE(app_->MainWindow, nullptr);
        window_ = static_cast<StarMapWindow*>(app_->MainWindow);
        hwnd_ = window_->HWindow;
        DispatchPendingMessages();
        ResizeClient(kClientWidth, kClientHeight);
        TakeBeepsForTesting();
    }
    void TearDown() override {
        if (app_ && app_->MainWindow && IsWindow(hwnd_))
            DestroyWindow(hwnd_);
        app_.reset();
        ResetWindowManagerForTesting();
    }

    // Gives the window a client area of exactly width x height pixels.
    void ResizeClient(int width, int height) {
        ASSERT_TRUE(FitClientArea(hwnd_, width, height)) << width << "x" << height;
    }

    const Framebuffer& Pixels() const {
        return *GetWindowFramebuffer(hwnd_);
    }
    Framebuffer& MutablePixels() const {
        return const_cast<Framebuffer&>(Pixels());
    }

    // The device pixel of logical (x, y) after a paint: origin at the client centre, y upward.
    std::uint32_t LogicalPixel(int x, int y) const {
        RECT client;
        GetClientRect(hwnd_, &client);
        return Pixels().pixel((client.right >> 1) + x, (client.bottom >> 1) - y);
    }

    std::string Title() const {
        char text[64] = {};
        GetWindowText(hwnd_, text, sizeof text);
        return text;
    }

    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) {
        const LRESULT result = SendMessage(hwnd_, message, wParam, lParam);
        DispatchPendingMessages();
        return result;
    }

    std::unique_ptr<StarMapApp> app_;
    StarMapWindow* window_ = nullptr;
    HWND hwnd_ = nullptr;
};
