// The settings dialogs by keyboard: Tab and Shift+Tab in template order, `&` mnemonics,
// Enter for the default button and Escape for Cancel, first as the window manager's key
// messages, then as real Qt key presses on the dialog's native widgets.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QWidget>

#include <functional>
#include <string>
#include <vector>

#include "astro/angles.h"
#include "platform/host/host_testing.h"
#include "platform/user/window_host.h"
#include "resources/ids/dialogs.h"
#include "tests/support/vga_colours.h"
#include "tests/window/main_window_fixture.h"
#include "window/settings_dialogs.h"

namespace {

class DialogKeysTest : public MainWindowTest {
  protected:
    void TearDown() override {
        SetDialogAnswerForTesting(nullptr);
        EXPECT_TRUE(TakeUnansweredDialogsForTesting().empty());
        MainWindowTest::TearDown();
    }
    // A key press and release as the host reports them, with Shift or Alt held.
    static void Key(HWND dialog, int vk, bool shift = false, bool alt = false) {
        HostModifiers(shift, false, alt);
        HostKey(dialog, true, vk, -1, false);
        HostKey(dialog, false, vk, -1, false);
        HostModifiers(false, false, false);
        PumpDialogForTesting(dialog);
    }
    // Runs `command` with `answer` driving its dialog.
    void Run(WORD command, std::function<void(HWND)> answer) {
        SetDialogAnswerForTesting(std::move(answer));
        Send(WM_COMMAND, command, 0);
        SetDialogAnswerForTesting(nullptr);
    }
};

TEST_F(DialogKeysTest, TabAndShiftTabGoThroughTheFieldsAndButtonsInTemplateOrder) {
    std::vector<int> forward, back;
    Run(CM_LOCATION, [&](HWND dialog) {
        forward.push_back(GetDlgCtrlID(GetFocus()));
        for (int i = 0; i < 6; ++i) {
            Key(dialog, VK_TAB);
            forward.push_back(GetDlgCtrlID(GetFocus()));
        }
        for (int i = 0; i < 2; ++i) {
            Key(dialog, VK_TAB, true);
            back.push_back(GetDlgCtrlID(GetFocus()));
        }
        Key(dialog, VK_ESCAPE);
    });
    EXPECT_EQ(forward,
              (std::vector<int>{IDC_LONGITUDE_HOURS, IDC_LONGITUDE_MINUTES, IDC_LATITUDE_DEGREES,
                                IDC_LATITUDE_MINUTES, IDOK, IDCANCEL, IDC_LONGITUDE_HOURS}));
    EXPECT_EQ(back, (std::vector<int>{IDCANCEL, IDOK}));
}

TEST_F(DialogKeysTest, TabSelectsTheWholeFieldSoTypingReplacesIt) {
    window_->State().SetDate(window_->State().Year(), window_->State().Month(), 17);
    Run(CM_DATE, [&](HWND dialog) {
        Key(dialog, VK_TAB, true); // back around: the Cancel button
        Key(dialog, VK_TAB);       // the day field again
        LRESULT sel = SendDlgItemMessage(dialog, IDC_DATE_DAY, EM_GETSEL, 0, 0);
        EXPECT_EQ(LOWORD(DWORD(sel)), 0);
        EXPECT_EQ(HIWORD(DWORD(sel)), 2);
        SendMessage(GetFocus(), WM_CHAR, '9', 1);
        Key(dialog, VK_RETURN);
    });
    EXPECT_EQ(window_->State().Day(), 9);
}

TEST_F(DialogKeysTest, EscapeCancelsAndEnterIsTheDefaultButton) {
    window_->State().SetTime(5, window_->State().Minute());
    Run(CM_TIME, [&](HWND dialog) {
        TypeIntoDialogItemForTesting(dialog, IDC_TIME_HOUR, "8");
        Key(dialog, VK_ESCAPE);
    });
    EXPECT_EQ(window_->State().Hour(), 5);
    // The Time dialog names no default button: Enter is OK.
    Run(CM_TIME, [&](HWND dialog) {
        TypeIntoDialogItemForTesting(dialog, IDC_TIME_HOUR, "8");
        Key(dialog, VK_RETURN);
    });
    EXPECT_EQ(window_->State().Hour(), 8);
}

TEST_F(DialogKeysTest, EnterOnTheFocusedCancelButtonCancels) {
    window_->State().SetTime(5, window_->State().Minute());
    Run(CM_TIME, [&](HWND dialog) {
        TypeIntoDialogItemForTesting(dialog, IDC_TIME_HOUR, "8");
        SetFocus(GetDlgItem(dialog, IDCANCEL));
        Key(dialog, VK_RETURN);
    });
    EXPECT_EQ(window_->State().Hour(), 5);
}

TEST_F(DialogKeysTest, TheSystemMenusCloseIsCancel) {
    window_->State().SetTime(5, window_->State().Minute());
    Run(CM_TIME, [&](HWND dialog) {
        TypeIntoDialogItemForTesting(dialog, IDC_TIME_HOUR, "8");
        HostCloseRequested(dialog);
    });
    EXPECT_EQ(window_->State().Hour(), 5);
}

TEST_F(DialogKeysTest, TheMainWindowCannotBeClosedWhileADialogRuns) {
    Run(CM_TIME, [&](HWND dialog) {
        HostCloseRequested(hwnd_);
        PumpDialogForTesting(dialog);
        EXPECT_TRUE(IsWindow(hwnd_));
        Key(dialog, VK_ESCAPE);
    });
    EXPECT_TRUE(IsWindow(hwnd_));
    EXPECT_EQ(app_->MainWindow, window_);
}

TEST_F(DialogKeysTest, AltLetterOfALabelMovesToItsFieldAndOfACheckBoxTogglesIt) {
    Run(CM_LOCATION, [&](HWND dialog) {
        Key(dialog, 'A', false, true); // L&atitude
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_LATITUDE_DEGREES);
        Key(dialog, 'L', false, true); // &Longitude
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_LONGITUDE_HOURS);
        Key(dialog, VK_ESCAPE);
    });
    Run(CM_SHOW, [&](HWND dialog) {
        Key(dialog, 'C', false, true); // &Coordinates
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_SHOW_GRID);
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_SHOW_GRID), 1u);
        // On a check box a plain letter is its mnemonic: 'p' for &Planets.
        Key(dialog, 'P');
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_SHOW_PLANETS), 1u);
        Key(dialog, VK_SPACE); // Space toggles the focused one back
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_SHOW_PLANETS), 0u);
        Key(dialog, VK_RETURN);
    });
    EXPECT_EQ(window_->State().Layers()[Layer::Grid], 1);
    EXPECT_EQ(window_->State().Layers()[Layer::Planets], 0);
    EXPECT_NE(window_->Buffers().MeridiansBuffer, HGLOBAL(0));
    // &Quant stands after the scroll bar it names, the last control of the Interval dialog.
    Run(CM_INTERVAL, [&](HWND dialog) {
        Key(dialog, 'Q', false, true);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), 200);
        const int before = GetScrollPos(GetDlgItem(dialog, 200), SB_CTL);
        Key(dialog, VK_RIGHT);
        EXPECT_EQ(GetScrollPos(GetDlgItem(dialog, 200), SB_CTL), before + 1);
        Key(dialog, VK_ESCAPE);
    });
}

// The dialogs are made of the custom controls: the OK button's green check mark, its default
// frame that moves to Cancel with the focus, and the check mark a mnemonic puts in a box.
TEST_F(DialogKeysTest, TheShowDialogIsMadeOfTheCustomControls) {
    auto count = [](HWND control, std::uint32_t colour) {
        DispatchPendingMessages();
        const Framebuffer* f = GetWindowFramebuffer(control);
        int n = 0;
        for (int y = 0; f && y < f->height(); ++y)
            for (int x = 0; x < f->width(); ++x)
                n += f->pixel(x, y) == colour;
        return n;
    };
    auto pixel = [](HWND control, int x, int y) {
        DispatchPendingMessages();
        return GetWindowFramebuffer(control)->pixel(x, y);
    };
    Run(CM_SHOW, [&](HWND dialog) {
        HWND ok = GetDlgItem(dialog, IDOK), cancel = GetDlgItem(dialog, IDCANCEL);
        HWND coordinates = GetDlgItem(dialog, IDC_SHOW_GRID);
        EXPECT_GT(count(ok, 0x00FF00), 10) << "the check mark";
        EXPECT_GT(count(cancel, 0xFF0000), 10) << "the cross";
        EXPECT_EQ(pixel(ok, 1, 1), 0x000000u) << "the default frame";
        EXPECT_EQ(pixel(cancel, 1, 1), 0xFFFFFFu);
        int unchecked = count(coordinates, 0x000000);
        Key(dialog, 'C', false, true); // &Coordinates
        EXPECT_GE(count(coordinates, 0x000000), unchecked + 18) << "the box's check mark";
        SetFocus(cancel); // the default frame follows the focus onto a button
        PumpDialogForTesting(dialog);
        EXPECT_EQ(pixel(cancel, 1, 1), 0x000000u);
        EXPECT_EQ(pixel(ok, 1, 1), 0xFFFFFFu);
        Key(dialog, VK_ESCAPE);
    });
    EXPECT_EQ(window_->State().Layers()[Layer::Grid], 0);
}

TEST_F(DialogKeysTest, TimerTicksReachTheMainWindowWhileADialogRuns) {
    int ticks = 0;
    static int* counter = nullptr;
    counter = &ticks;
    SetTimer(hwnd_, 1, 10, [](HWND, UINT, UINT, DWORD) { ++*counter; });
    Run(CM_ABOUT, [&](HWND dialog) {
        const DWORD start = GetTickCount();
        while (ticks < 2 && GetTickCount() - start < 2000) {
            MSG msg;
            if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) && !IsDialogMessage(dialog, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
        Key(dialog, VK_RETURN);
    });
    KillTimer(hwnd_, 1);
    EXPECT_GE(ticks, 2);
}

// ---- Real key presses on the surfaces' Qt widgets ----

// The widget of the surface `hwnd` shows in (keys typed there go to the focus window).
QWidget* WidgetOf(HWND hwnd) {
    QWidget* w = HostSurfaceWidget(hwnd);
    EXPECT_NE(w, nullptr);
    return w;
}
// What the surface shows of the window `hwnd`, its frame included.
QImage ShownOf(HWND hwnd) {
    return HostShown(hwnd, HostWindowRect(hwnd));
}

TEST_F(DialogKeysTest, RealKeysTypeTabAndEnterTheDirection) {
    Run(CM_DIRECTION, [&](HWND dialog) {
        const HWND edit = GetDlgItem(dialog, IDC_FIRST_ANGLE);
        EXPECT_EQ(GetFocus(), edit);
        EXPECT_TRUE(GetWindowLong(edit, GWL_STYLE) & ES_RIGHT);
        EXPECT_EQ(SendMessage(edit, EM_GETLIMITTEXT, 0, 0), 2);
        const std::pair<int, const char*> typed[] = {
            {IDC_FIRST_ANGLE, "5"},    {IDC_FIRST_MINUTES, "30"}, {IDC_SECOND_ANGLE, "-5"},
            {IDC_SECOND_MINUTES, "0"}, {IDC_FIELD_DEGREES, "20"}, {IDC_FIELD_MINUTES, "0"}};
        for (const auto& [id, text] : typed) {
            QWidget* focus = WidgetOf(GetFocus());
            EXPECT_EQ(GetDlgCtrlID(GetFocus()), id);
            QTest::keyClicks(focus, text);
            QTest::keyClick(focus, Qt::Key_Tab);
            PumpDialogForTesting(dialog);
        }
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDOK);
        QTest::keyClick(WidgetOf(GetDlgItem(dialog, IDC_FIRST_ANGLE)), Qt::Key_Return);
        PumpDialogForTesting(dialog);
    });
    EXPECT_EQ(Title(), "Nox  A = 5h 30m  D = -5\xB0  0'");
}

TEST_F(DialogKeysTest, RealKeysStopAtTheCapacityAndEscapeCancels) {
    window_->State().SetDate(window_->State().Year(), window_->State().Month(), 4);
    Run(CM_DATE, [&](HWND dialog) {
        QWidget* day = WidgetOf(GetDlgItem(dialog, IDC_DATE_DAY));
        QTest::keyClicks(day, "123");
        PumpDialogForTesting(dialog);
        char text[8] = {};
        GetDlgItemText(dialog, IDC_DATE_DAY, text, sizeof text);
        EXPECT_STREQ(text, "12");
        QTest::keyClick(day, Qt::Key_Escape);
        PumpDialogForTesting(dialog);
    });
    EXPECT_EQ(window_->State().Day(), 4);
}

TEST_F(DialogKeysTest, RealAltCAndEnterDrawTheGrid) {
    Run(CM_SHOW, [&](HWND dialog) {
        QWidget* focus = WidgetOf(GetFocus());
        QTest::keyClick(focus, Qt::Key_C, Qt::AltModifier);
        PumpDialogForTesting(dialog);
        QTest::keyClick(WidgetOf(GetFocus()), Qt::Key_Return);
        PumpDialogForTesting(dialog);
    });
    EXPECT_EQ(window_->State().Layers()[Layer::Grid], 1);
}

TEST_F(DialogKeysTest, RealKeysMoveTheIntervalsScrollBarAsTheControlDoes) {
    window_->State().SetTimerSeconds(1);
    IntervalTransfer t;
    FillIntervalTransfer(window_->State(), t);
    std::vector<int> positions;
    SetDialogAnswerForTesting([&](HWND dialog) {
        HWND bar = GetDlgItem(dialog, IDC_PERIOD);
        SetFocus(bar);
        QWidget* widget = WidgetOf(bar);
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_PageDown,
                            Qt::Key_Left, Qt::Key_Home, Qt::Key_End, Qt::Key_Up}) {
            QTest::keyClick(widget, key);
            PumpDialogForTesting(dialog);
            positions.push_back(GetScrollPos(bar, SB_CTL));
        }
        QTest::keyClick(widget, Qt::Key_Return);
        PumpDialogForTesting(dialog);
    });
    EXPECT_EQ(RunModal(window_, MakeIntervalDialog(window_, t)), IDOK);
    SetDialogAnswerForTesting(nullptr);
    EXPECT_EQ(positions, (std::vector<int>{2, 3, 4, 10, 9, 1, 10, 9}));
    ReadIntervalTransfer(t, window_->State());
    EXPECT_EQ(window_->State().TimerSeconds(), 9);
}

TEST_F(DialogKeysTest, TheDialogsAndTheirFieldsAndScrollBarsUseOnlyTheVgaColours) {
    // The fields are white with a sunken frame (dark grey outside, black inside at the top
    // left), the selected text white on navy; nothing is drawn in another colour.
    for (WORD command : {CM_LOCATION, CM_TIME, CM_DATE, CM_DIRECTION, CM_INTERVAL}) {
        Run(command, [&](HWND dialog) {
            QWidget* frame = HostSurfaceWidget(dialog);
            ASSERT_NE(frame, nullptr);
            PumpDialogForTesting(dialog);
            EXPECT_TRUE(frame->isVisible());
            const QImage shown = HostShown(dialog);
            EXPECT_TRUE(ColoursBeyondVga(shown).empty()) << "dialog of command " << command;
            const QImage edit = ShownOf(GetFocus()); // the first field, its text selected
            ASSERT_FALSE(edit.isNull());
            EXPECT_EQ(edit.pixel(0, 0), qRgb(128, 128, 128)) << command;
            EXPECT_EQ(edit.pixel(1, 1), qRgb(0, 0, 0)) << command;
            EXPECT_EQ(edit.pixel(edit.width() - 1, edit.height() - 1), qRgb(255, 255, 255));
            EXPECT_EQ(edit.pixel(3, edit.height() / 2), qRgb(255, 255, 255)) << command;
            int navy = 0;
            for (int y = 0; y < edit.height(); ++y)
                for (int x = 0; x < edit.width(); ++x)
                    navy += edit.pixel(x, y) == qRgb(0, 0, 128);
            EXPECT_GT(navy, 10) << "the selected first field, command " << command;
            if (command == CM_INTERVAL) {
                const QImage bar = ShownOf(GetDlgItem(dialog, IDC_PERIOD));
                ASSERT_FALSE(bar.isNull());
                EXPECT_TRUE(ColoursBeyondVga(bar).empty());
            }
            QTest::keyClick(WidgetOf(GetFocus()), Qt::Key_Escape);
            PumpDialogForTesting(dialog);
        });
    }
}

} // namespace
