// The Interval command: the dialog shows the steps and the period, OK stores them and restarts a
// running animation's timer with the new period, Cancel changes nothing, and the ticks go on
// while the dialog is open.
#include <gtest/gtest.h>

#include <QtCore/QTimer>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "platform/user/window_host.h"
#include "resources/ids/dialogs.h"
#include "tests/support/dialog_controls.h"
#include "tests/window/main_window_fixture.h"

namespace {

class IntervalTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        test_controls::Register();
    }
    void TearDown() override {
        SetDialogAnswerForTesting(nullptr);
        EXPECT_TRUE(TakeUnansweredDialogsForTesting().empty());
        MainWindowTest::TearDown();
    }
    // Runs the Interval command; the dialog types `days` into the days field, moves the period
    // by `periodLines` arrow clicks and presses `button`. `shown` gets the days field's text and
    // the period as the dialog showed them.
    void RunInterval(const std::string& days, int periodLines, int button,
                     std::string* shownDays = nullptr, int* shownPeriod = nullptr) {
        SetDialogAnswerForTesting([&](HWND dialog) {
            EXPECT_EQ(DialogTemplateNameForTesting(dialog), "INTERVAL");
            HWND bar = GetDlgItem(dialog, IDC_PERIOD);
            char text[16] = {};
            GetDlgItemText(dialog, IDC_STEP_DAYS, text, sizeof text);
            if (shownDays)
                *shownDays = text;
            if (shownPeriod)
                *shownPeriod = GetScrollPos(bar, SB_CTL);
            if (!days.empty())
                TypeIntoDialogItemForTesting(dialog, IDC_STEP_DAYS, days);
            for (int i = 0; i < periodLines; ++i)
                HostScroll(bar, SB_CTL, SB_LINEDOWN, 0);
            SendDlgItemMessage(dialog, button, BM_CLICK, 0, 0);
        });
        Send(WM_COMMAND, CM_INTERVAL, 0);
        SetDialogAnswerForTesting(nullptr);
    }
    void WaitAndDispatch(int ms) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        DispatchPendingMessages();
    }
    MapState& State() { return window_->State(); }
};

TEST_F(IntervalTest, OkStoresTheStepAndThePeriodAndCancelNothing) {
    std::string days;
    int period = 0;
    RunInterval("3", 1, IDOK, &days, &period);
    EXPECT_EQ(days, " 1");
    EXPECT_EQ(period, 1);
    EXPECT_EQ(State().StepDays(), 3);
    EXPECT_EQ(State().TimerSeconds(), 2);

    const MapState before = State();
    RunInterval("9", 3, IDCANCEL);
    EXPECT_EQ(std::memcmp(&before, &State(), sizeof before), 0);
}

TEST_F(IntervalTest, ANewPeriodRestartsARunningTimerAndLeavesAStoppedOneOff) {
    State().SetDate(State().Year(), State().Month(), 1),
        State().SetDate(State().Year(), 1, State().Day()),
        State().SetDate(2000, State().Month(), State().Day());
    // Stopped: a new period starts nothing.
    RunInterval("", 0, IDOK);
    WaitAndDispatch(1200);
    EXPECT_EQ(State().Day(), 1);

    // Running at 1 second, then 2: no tick a second after the change, one a second later.
    Send(WM_COMMAND, CM_AUTO, 0);
    ASSERT_TRUE(State().Animating());
    RunInterval("", 1, IDOK);
    EXPECT_EQ(State().TimerSeconds(), 2);
    WaitAndDispatch(1200);
    EXPECT_EQ(State().Day(), 1);
    WaitAndDispatch(1000);
    EXPECT_EQ(State().Day(), 2);
    Send(WM_COMMAND, CM_AUTO, 0);
}

TEST_F(IntervalTest, TicksKeepArrivingWhileTheDialogIsOpen) {
    // The dialog waits for a person; after 2.5 s it is cancelled from outside. By then two ticks
    // of the 1-second timer are due.
    State().SetDate(State().Year(), State().Month(), 1),
        State().SetDate(State().Year(), 1, State().Day()),
        State().SetDate(2000, State().Month(), State().Day());
    SetDialogAnswerForTesting(nullptr);
    Send(WM_COMMAND, CM_AUTO, 0);
    QTimer::singleShot(2500, [] { PostMessage(GetActiveWindow(), WM_COMMAND, IDCANCEL, 0); });
    Send(WM_COMMAND, CM_INTERVAL, 0);
    EXPECT_EQ(State().Day(), 3);
    Send(WM_COMMAND, CM_AUTO, 0);
}

} // namespace
