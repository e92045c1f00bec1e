// Animation: the Manual command steps the date and moves the bodies without a rebuild, the Auto
// command runs window timer 1 with its check mark, ticks keep coming while a message box is
// open, and a step paints the old bodies' rectangles black (with and without their names).
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <chrono>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "scene/markers.h"
#include "tests/window/main_window_fixture.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

class AnimationTest : public MainWindowTest {
  protected:
    void SetDate(int day, int month, int year) {
        MapState& s = window_->State();
        s.SetDate(s.Year(), s.Month(), std::uint16_t(day));
        s.SetDate(s.Year(), std::uint16_t(month), s.Day());
        s.SetDate(std::uint16_t(year), s.Month(), s.Day());
    }
    std::string Date() const {
        const MapState& s = window_->State();
        return std::to_string(s.Day()) + "." + std::to_string(s.Month()) + "." +
               std::to_string(s.Year());
    }
    bool AutoChecked() const {
        return (GetMenuState(GetMenu(hwnd_), CM_AUTO, MF_BYCOMMAND) & MF_CHECKED) != 0;
    }
    void Command(UINT id) { Send(WM_COMMAND, id, 0); }
    // Waits `ms` milliseconds and then runs whatever is due, timer ticks included.
    void WaitAndDispatch(int ms) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        DispatchPendingMessages();
    }
};

TEST_F(AnimationTest, ManualStepAdvancesTheDateAndMovesTheMoonWithoutARebuild) {
    window_->ApplyLayerToggles(LayerToggles{0, 0, 0, 0, 1, 0});
    DispatchPendingMessages();
    SetDate(28, 2, 1996);
    window_->State().SetTime(12, window_->State().Minute());
    window_->RebuildScene(true);
    const float moonRA = window_->Markers().MoonMarker.RA;
    const std::string title = Title();
    // The title is the rebuild's; a step leaves it alone.
    SetWindowText(hwnd_, "untouched");

    Command(CM_MANUAL);
    EXPECT_EQ(Date(), "29.2.1996");
    // The Moon moves about 13 degrees a day.
    EXPECT_NEAR(window_->Markers().MoonMarker.RA - moonRA, 13.2 * 3.14159265 / 180.0, 0.05);
    Command(CM_MANUAL);
    EXPECT_EQ(Date(), "1.3.1996");
    EXPECT_EQ(Title(), "untouched");
    EXPECT_EQ(window_->State().Hour(), 12);
}

TEST_F(AnimationTest, AZeroStepStillRecomputesTheMovingBodies) {
    window_->ApplyLayerToggles(LayerToggles{0, 0, 0, 1, 1, 0});
    DispatchPendingMessages();
    MapState& s = window_->State();
    s.SetStep(0, s.StepMonths(), s.StepYears());
    const std::string before = Date();
    const BodyMarkers fresh = window_->Markers();
    window_->Markers().SunMarker.RA = 99.0f;
    window_->Markers().PlanetMarkers[4].Dec = -99.0f;
    Command(CM_MANUAL);
    EXPECT_EQ(Date(), before);
    EXPECT_EQ(window_->Markers().SunMarker.RA, fresh.SunMarker.RA);
    EXPECT_EQ(window_->Markers().PlanetMarkers[4].Dec, fresh.PlanetMarkers[4].Dec);
}

TEST_F(AnimationTest, AutoRunsWindowTimerOneAtItsPeriodWithTheCheckMark) {
    SetDate(1, 1, 2000);
    window_->State().SetTimerSeconds(2);
    EXPECT_FALSE(AutoChecked());
    Command(CM_AUTO);
    EXPECT_TRUE(window_->State().Animating());
    EXPECT_TRUE(AutoChecked());
    WaitAndDispatch(1200);
    EXPECT_EQ(Date(), "1.1.2000") << "a tick before the period of 2 s";
    WaitAndDispatch(1000);
    EXPECT_EQ(Date(), "2.1.2000");

    Command(CM_AUTO);
    EXPECT_FALSE(window_->State().Animating());
    EXPECT_FALSE(AutoChecked());
    WaitAndDispatch(2100);
    EXPECT_EQ(Date(), "2.1.2000") << "a tick after animation was switched off";

    // Manual steps work in both states.
    Command(CM_MANUAL);
    EXPECT_EQ(Date(), "3.1.2000");
}

TEST_F(AnimationTest, AStrayTimerTickStepsToo) {
    // Whatever the timer's identifier, a tick is one step.
    SetDate(1, 1, 2000);
    Send(WM_TIMER, 7, 0);
    EXPECT_EQ(Date(), "2.1.2000");
}

TEST_F(AnimationTest, TicksKeepArrivingWhileAMessageBoxIsOpen) {
    SetDate(1, 1, 2000);
    Command(CM_AUTO);
    // The box (the active window) is answered after 2.5 s; by then two ticks are due.
    QTimer::singleShot(2500, [this] {
        if (GetActiveWindow() != hwnd_)
            SendMessage(GetActiveWindow(), WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(MessageBox(hwnd_, "Waiting", "Animation", MB_OK), IDOK);
    EXPECT_EQ(window_->State().Day(), 3);
    Command(CM_AUTO);
}

// The old places of the bodies as a step paints them over, with the paint that follows held
// back: the window procedure validates instead of painting.
WNDPROC gPainting = nullptr;
LRESULT NoPaint(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        ValidateRect(hwnd, nullptr);
        return 0;
    }
    return CallWindowProc(gPainting, hwnd, message, wParam, lParam);
}

class AnimationEraseTest : public AnimationTest {
  protected:
    // Old markers: the Sun, the Moon and Mars visible at known corners, the rest invisible.
    void PlaceOldMarkers() {
        BodyMarkers& m = window_->Markers();
        m = BodyMarkers{};
        m.SunMarker = BodyMarker{0, 0, -150, 60, 1};
        m.MoonMarker = BodyMarker{0, 0, 120, -90, 1};
        m.MoonPhase = 1.0f;
        m.PlanetMarkers[4] = BodyMarker{0, 0, 10, 20, 1};
        m.PlanetMarkers[5] = BodyMarker{0, 0, -40, -40, 0};
    }
    // The device pixels of the logical rectangle (left, top, right, bottom; y upward) as the
    // drawing layer fills it: right and bottom edges in device pixels left out.
    static void AddRect(std::set<std::pair<int, int>>& pixels, int l, int t, int r, int b) {
        for (int x = Cx() + l; x < Cx() + r; ++x)
            for (int y = Cy() - t; y < Cy() - b; ++y)
                pixels.insert({x, y});
    }
    static int Cx() { return kClientWidth / 2; }
    static int Cy() { return kClientHeight / 2; }
    // Steps with the repaint held back.
    void StepWithoutPaint() {
        gPainting = SetWindowProc(hwnd_, NoPaint);
        Command(CM_MANUAL);
        SetWindowProc(hwnd_, gPainting);
    }
    std::set<std::pair<int, int>> PixelsNot(std::uint32_t colour) const {
        std::set<std::pair<int, int>> found;
        const Framebuffer& fb = Pixels();
        for (int y = 0; y < fb.height(); ++y)
            for (int x = 0; x < fb.width(); ++x)
                if (fb.pixel(x, y) != colour)
                    found.insert({x, y});
        return found;
    }
    // Draws the old bodies as painting does: pictures, and with names the labels above them.
    void DrawOldBodies(bool signs) {
        const HDC dc = GetDC(hwnd_);
        const HINSTANCE instance = GetProgramInstance();
        const BodyMarkers& m = window_->Markers();
        const HBITMAP sun = LoadBitmap(instance, "SUN");
        const HBITMAP moon = LoadBitmap(instance, "MOON");
        const HBITMAP mars = LoadBitmap(instance, "MARS");
        DrawPicture(dc, sun, m.SunMarker.X, m.SunMarker.Y);
        DrawPicture(dc, moon, m.MoonMarker.X, m.MoonMarker.Y);
        DrawPicture(dc, mars, m.PlanetMarkers[4].X, m.PlanetMarkers[4].Y);
        if (signs) {
            SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
            SetTextAlign(dc, TA_BASELINE | TA_CENTER);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, RGB(255, 255, 0));
            TextOut(dc, m.SunMarker.X, m.SunMarker.Y + 22, "Sun", 3);
            TextOut(dc, m.MoonMarker.X, m.MoonMarker.Y + 22, "Moon", 4);
            const std::string label = PlanetLabels[4];
            TextOut(dc, m.PlanetMarkers[4].X, m.PlanetMarkers[4].Y + 15, label.c_str(),
                    int(label.size()));
        }
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        ReleaseDC(hwnd_, dc);
        DeleteObject(sun);
        DeleteObject(moon);
        DeleteObject(mars);
    }
};

TEST_F(AnimationEraseTest, AStepPaintsTheOldBodiesRectanglesBlack) {
    for (const bool signs : {false, true}) {
        SCOPED_TRACE(signs ? "with names" : "without names");
        MapState& s = window_->State();
        s.SetLayer(Layer::SunMoon, 1);
        s.SetLayer(Layer::Planets, 1);
        s.SetLayer(Layer::Signs, signs ? 1 : 0);

        // On a white window exactly the rectangles turn black.
        PlaceOldMarkers();
        MutablePixels().fill(kWhite);
        StepWithoutPaint();
        std::set<std::pair<int, int>> want;
        const int g = signs ? 16 : 0;
        AddRect(want, -150 - 1 - g, 60 + 21 + g, -150 + 21, 60 - 1);
        AddRect(want, 120 - 1 - g, -90 + 21 + g, 120 + 21, -90 - 1);
        AddRect(want, 10 - g, 20 + 16 + g, 10 + 16, 20);
        EXPECT_EQ(PixelsNot(kWhite), want);

        // On a black window the old pictures and names are all covered.
        PlaceOldMarkers();
        MutablePixels().fill(0);
        DrawOldBodies(signs);
        ASSERT_GT(PixelsNot(0).size(), 300u);
        StepWithoutPaint();
        EXPECT_TRUE(PixelsNot(0).empty()) << PixelsNot(0).size() << " pixels left";
    }
}

// A chart coloured for paper has a white sky: a step erases the old bodies in white.
TEST_F(AnimationEraseTest, OnPaperAStepPaintsTheOldBodiesRectanglesWhite) {
    window_->SetChartStyle(ChartStyle::Print);
    MapState& s = window_->State();
    s.SetLayer(Layer::SunMoon, 1);
    s.SetLayer(Layer::Planets, 1);
    s.SetLayer(Layer::Signs, 0);
    PlaceOldMarkers();
    MutablePixels().fill(0);
    StepWithoutPaint();
    std::set<std::pair<int, int>> want;
    AddRect(want, -150 - 1, 60 + 21, -150 + 21, 60 - 1);
    AddRect(want, 120 - 1, -90 + 21, 120 + 21, -90 - 1);
    AddRect(want, 10, 20 + 16, 10 + 16, 20);
    EXPECT_EQ(PixelsNot(0), want);
    for (const auto& [x, y] : want)
        EXPECT_EQ(Pixels().pixel(x, y), kWhite) << x << "," << y;
}

TEST_F(AnimationEraseTest, AStepRedrawsTheHorizonForTheNewDate) {
    window_->ApplyLayerToggles(LayerToggles{0, 0, 1, 0, 0, 0});
    DispatchPendingMessages();
    // Looking along the equator in four directions, one sees the horizon cross it.
    constexpr std::uint32_t kHorizonGreen = 0x007F00;
    bool seen = false;
    for (int i = 0; i < 4 && !seen; ++i) {
        window_->State().SetView(float(i * 3.14159265 / 2), 0.0f, float(60 * 3.14159265 / 180),
                                 kScreenWidth);
        window_->RebuildScene(true);
        seen = PixelsNot(0).size() - PixelsNot(kHorizonGreen).size() > 300;
    }
    ASSERT_TRUE(seen);
    window_->State().SetStep(30, window_->State().StepMonths(), window_->State().StepYears());
    const HGLOBAL horizon = window_->Buffers().HorizonBuffer;
    ASSERT_NE(horizon, 0);
    std::vector<unsigned char> before(GlobalSize(horizon));
    std::memcpy(before.data(), GlobalLock(horizon), before.size());
    GlobalUnlock(horizon);

    // The old horizon goes black on a white window.
    MutablePixels().fill(kWhite);
    StepWithoutPaint();
    EXPECT_GT(PixelsNot(kWhite).size(), 300u);
    std::vector<unsigned char> after(GlobalSize(horizon));
    std::memcpy(after.data(), GlobalLock(horizon), after.size());
    GlobalUnlock(horizon);
    EXPECT_NE(before, after) << "the horizon of a month later";
}

TEST_F(AnimationEraseTest, WithNoMovingLayerAStepOnlyRepaintsWithoutErasing) {
    SetDate(10, 10, 2010);
    MutablePixels().fill(kWhite);
    Command(CM_MANUAL);
    EXPECT_EQ(Date(), "11.10.2010");
    // The stars are drawn over the white window, which is not erased.
    const std::size_t notWhite = PixelsNot(kWhite).size();
    EXPECT_GT(notWhite, 50u);
    EXPECT_LT(notWhite, std::size_t(kClientWidth * kClientHeight / 10));
}

} // namespace
