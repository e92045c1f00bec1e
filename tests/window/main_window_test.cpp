// The main window right after start, its class, menu and accelerators, and the scene rebuild.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "astro/angles.h"
#include "platform/gdi/gdi.h"
#include "platform/help/help.h"
#include "platform/help/help_testing.h"
#include "platform/kernel/kernel.h"
#include "tests/window/main_window_fixture.h"
#include "toolbar/drawing_objects.h"

namespace {

float Rad(double degrees) {
    return float(DegToRad(degrees));
}

TEST_F(MainWindowTest, StartsAtTheDefaultViewPlaceAndSteps) {
    EXPECT_EQ(Title(), "Nox  A =13h  0m  D = 55\xB0  0'");
    EXPECT_EQ(GetScrollPos(hwnd_, SB_HORZ), 165);
    EXPECT_EQ(GetScrollPos(hwnd_, SB_VERT), -55);
    int lo = 0, hi = 0;
    GetScrollRange(hwnd_, SB_HORZ, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 360);
    GetScrollRange(hwnd_, SB_VERT, &lo, &hi);
    EXPECT_EQ(lo, -89);
    EXPECT_EQ(hi, 89);

    const MapState& s = window_->State();
    EXPECT_EQ(s.CentreRA(), Rad(195.0));
    EXPECT_EQ(s.CentreDec(), Rad(55.0));
    EXPECT_EQ(s.Field(), Rad(30.0));
    EXPECT_NEAR(s.ScaleX(), 320.0 / std::tan(DegToRad(30.0)), 1e-3);
    EXPECT_EQ(s.Longitude(), Rad(30.5));
    EXPECT_EQ(s.Latitude(), Rad(59.0 + 56.0 / 60.0));
    EXPECT_EQ(s.Layers()[Layer::Signs] | s.Layers()[Layer::Grid] | s.Layers()[Layer::Horizon] |
                  s.Layers()[Layer::Planets] | s.Layers()[Layer::SunMoon] |
                  s.Layers()[Layer::Messier],
              0);
    EXPECT_EQ(s.StepDays(), 1);
    EXPECT_EQ(s.StepMonths(), 0);
    EXPECT_EQ(s.StepYears(), 0);
    EXPECT_EQ(s.TimerSeconds(), 1);
    EXPECT_FALSE(s.Animating());
    EXPECT_GE(s.Month(), 1);
    EXPECT_LE(s.Month(), 12);
}

TEST_F(MainWindowTest, SetUpSoundsTheExclamationBeepAndDestructionTheAsterisk) {
    ResetWindowManagerForTesting();
    TakeBeepsForTesting();
    auto app = std::make_unique<StarMapApp>(kStarMapAppName);
    app->InitApplication();
    app->InitInstance();
    ASSERT_NE(app->MainWindow, nullptr);
    EXPECT_EQ(TakeBeepsForTesting(), std::vector<UINT>{MB_ICONEXCLAMATION});
    app->MainWindow->CloseWindow();
    DispatchPendingMessages();
    EXPECT_EQ(TakeBeepsForTesting(), std::vector<UINT>{MB_ICONASTERISK});
    app.reset();
}

TEST(MainWindowLife, DeletesEveryDrawingObjectItMade) {
    // Painting every layer leaves the window's own pens and fonts selected into its own device
    // context; destruction must still delete them all.
    ResetWindowManagerForTesting();
    SetDisplaySize(640, 480);
    // The button bar's shared pens and brushes are made at the program's start and live to its
    // end, outside any window's life.
    StartToolBarModule();
    const std::size_t before = CountGdiObjectsForTesting();
    {
        auto app = std::make_unique<StarMapApp>(kStarMapAppName);
        app->InitApplication();
        app->InitInstance();
        ASSERT_NE(app->MainWindow, nullptr);
        auto* window = static_cast<StarMapWindow*>(app->MainWindow);
        window->ApplyLayerToggles(LayerToggles{1, 1, 1, 1, 1, 1});
        DispatchPendingMessages();
        ASSERT_GT(CountGdiObjectsForTesting(), before);
        // The application goes first, taking its main window with it (as when a program ends).
    }
    ResetWindowManagerForTesting();
    EXPECT_EQ(CountGdiObjectsForTesting(), before);
}

TEST_F(MainWindowTest, FactoryMakesTheMainWindowWithTheProgramTitle) {
    // The title the window is made with, before its set-up step's first rebuild replaces it.
    struct Probe : StarMapApp {
        using StarMapApp::StarMapApp;
        void InitMainWindow() override {
            StarMapApp::InitMainWindow();
            FirstTitle = MainWindow->Title;
            FirstStyle = MainWindow->Attr.Style;
        }
        std::string FirstTitle;
        DWORD FirstStyle = 0;
    };
    ResetWindowManagerForTesting();
    Probe app(kStarMapAppName);
    app.InitApplication();
    app.InitInstance();
    ASSERT_NE(app.MainWindow, nullptr);
    EXPECT_EQ(app.FirstTitle, "Nox V 2.2 ");
    for (DWORD bit : {WS_VSCROLL, WS_HSCROLL, WS_CLIPCHILDREN})
        EXPECT_EQ(app.FirstStyle & bit, bit) << std::hex << bit;
    char title[64] = {};
    GetWindowText(app.MainWindow->HWindow, title, sizeof title);
    EXPECT_STREQ(title, "Nox  A =13h  0m  D = 55\xB0  0'");
    app.MainWindow->CloseWindow();
    DispatchPendingMessages();
}

TEST_F(MainWindowTest, HasItsClassAndStyle) {
    WNDCLASS wc;
    ASSERT_TRUE(GetClassInfo(GetProgramInstance(), "ZORUVUVIR", &wc));
    EXPECT_EQ(wc.style, 0x002Bu);
    EXPECT_EQ(wc.hbrBackground, HBRUSH(GetStockObject(BLACK_BRUSH)));
    EXPECT_NE(wc.hIcon, nullptr);
    EXPECT_NE(wc.hCursor, nullptr);
    EXPECT_STREQ(wc.lpszMenuName, "NOXMENU");
    const DWORD style = DWORD(GetWindowLong(hwnd_, GWL_STYLE));
    for (DWORD bit : {WS_VSCROLL, WS_HSCROLL, WS_CLIPCHILDREN, WS_OVERLAPPEDWINDOW})
        EXPECT_EQ(style & bit, bit) << std::hex << bit;
}

TEST_F(MainWindowTest, OwnDeviceContextKeepsYUpward) {
    const HDC dc = GetDC(hwnd_);
    SetPixel(dc, 0, 10, RGB(255, 0, 0));
    ReleaseDC(hwnd_, dc);
    EXPECT_EQ(LogicalPixel(0, 10), 0xFF0000u);
    EXPECT_EQ(Pixels().pixel(kClientWidth / 2, kClientHeight / 2 - 10), 0xFF0000u);
}

struct MenuItem {
    UINT Id; // 0: a separator
    const char* Text;
};
struct MenuPopup {
    const char* Text;
    std::vector<MenuItem> Items;
};

TEST_F(MainWindowTest, MenuFollowsTheCommandTable) {
    const std::vector<MenuPopup> expected = {
        {"&File", {{CM_EXIT, "E&xit\tAlt-X"}}},
        {"&Options",
         {{CM_SHOW, "&Show ...\tCtrl+S"}, {0, ""}, {CM_CURSORPOS, "&Cursor position\tCtrl+C"}}},
        {"&Set",
         {{CM_DATE, "&Date ...\tCtrl+D"},
          {CM_TIME, "&Time ...\tCtrl+T"},
          {CM_DIRECTION, "Di&rection ...\tCtrl+R"},
          {CM_HORIZONTAL, "&Horizonal ...\tCtrl+H"},
          {CM_LOCATION, "&Location ...\tCtrl+L"}}},
        {"&Animate",
         {{CM_INTERVAL, "&Interval ...\tCtrl+I"},
          {CM_MANUAL, "&Manual\tSpace"},
          {CM_AUTO, "&Auto\tCtrl+Space"}}},
        {"&Help", {{CM_HELPINDEX, "&Index\tF1"}, {0, ""}, {CM_ABOUT, "&About"}}},
    };
    const HMENU bar = GetMenu(hwnd_);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(GetMenuItemCount(bar), int(expected.size()));
    char text[64];
    for (int p = 0; p < int(expected.size()); ++p) {
        GetMenuString(bar, UINT(p), text, sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, expected[p].Text);
        const HMENU popup = GetSubMenu(bar, p);
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(GetMenuItemCount(popup), int(expected[p].Items.size())) << expected[p].Text;
        for (int i = 0; i < int(expected[p].Items.size()); ++i) {
            const MenuItem& item = expected[p].Items[i];
            if (item.Id == 0) {
                EXPECT_NE(GetMenuState(popup, UINT(i), MF_BYPOSITION) & MF_SEPARATOR, 0u);
                continue;
            }
            EXPECT_EQ(GetMenuItemID(popup, i), item.Id);
            GetMenuString(popup, UINT(i), text, sizeof text, MF_BYPOSITION);
            EXPECT_STREQ(text, item.Text);
        }
    }
}

TEST_F(MainWindowTest, AcceleratorsFollowTheCommandTable) {
    struct Entry {
        BYTE Virt;
        WORD Key;
        WORD Cmd;
    };
    const std::vector<Entry> expected = {
        {FVIRTKEY, VK_SPACE, CM_MANUAL},
        {0, 3, CM_CURSORPOS},
        {FVIRTKEY | FCONTROL, VK_SPACE, CM_AUTO},
        {0, 8, CM_HORIZONTAL},
        {0, 12, CM_LOCATION},
        {0, 4, CM_DATE},
        {0, 20, CM_TIME},
        {0, 18, CM_DIRECTION},
        {0, 9, CM_INTERVAL},
        {0, 19, CM_SHOW},
        {FVIRTKEY, VK_F1, CM_HELPINDEX},
        {FALT, 'x', CM_EXIT},
    };
    ASSERT_NE(app_->HAccTable, nullptr);
    std::vector<ACCEL> table(CopyAcceleratorTable(app_->HAccTable, nullptr, 0));
    CopyAcceleratorTable(app_->HAccTable, table.data(), int(table.size()));
    ASSERT_EQ(table.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(table[i].fVirt & ~FNOINVERT, expected[i].Virt) << "entry " << i;
        EXPECT_EQ(table[i].key, expected[i].Key) << "entry " << i;
        EXPECT_EQ(table[i].cmd, expected[i].Cmd) << "entry " << i;
    }
}

// Commands that reach the main window's procedure, recorded by a subclass procedure.
std::vector<WPARAM> gCommands;
WNDPROC gOriginalProcedure = nullptr;
LRESULT RecordCommands(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND)
        gCommands.push_back(wParam);
    return CallWindowProc(gOriginalProcedure, hwnd, message, wParam, lParam);
}

TEST_F(MainWindowTest, BackspaceAndTabReachTheirCommandsThroughCharacterCodes) {
    gCommands.clear();
    gOriginalProcedure = SetWindowProc(hwnd_, RecordCommands);
    SetFocus(hwnd_);
    for (int key : {VK_BACK, VK_TAB}) {
        PostMessage(hwnd_, WM_KEYDOWN, WPARAM(key), 1);
        // The application's message loop, one message at a time.
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!app_->ProcessAppMsg(msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
    }
    SetWindowProc(hwnd_, gOriginalProcedure);
    ASSERT_EQ(gCommands.size(), 2u);
    EXPECT_EQ(LOWORD(DWORD(gCommands[0])), 113);
    EXPECT_EQ(LOWORD(DWORD(gCommands[1])), 110);
}

// The application's message loop, one message at a time, until the queue is empty.
void RunQueue(Application& app) {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!app.ProcessAppMsg(msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
}

// noxtel.hlp lies beside the test program as it lies beside noxtel.
TEST_F(MainWindowTest, F1OpensTheHelpIndexBesideTheMapAndTheViewerKeepsItsKeys) {
    SetMessageBoxAnswerForTesting([](const MessageBoxRequest&) { return IDOK; });
    SetFocus(hwnd_);
    PostMessage(hwnd_, WM_KEYDOWN, WPARAM(VK_F1), 1);
    RunQueue(*app_);
    auto boxes = TakeMessageBoxRequestsForTesting();
    EXPECT_TRUE(boxes.empty()) << boxes.front().text;
    HWND viewer = FindHelpViewerForTesting(hwnd_);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(HelpViewerStateForTesting(viewer).topicId, "index");
    EXPECT_TRUE(IsWindowEnabled(hwnd_));

    // Tab and Backspace in the viewer move through its links and go back there; they open none
    // of the map's dialogs, as they do in the map.
    gCommands.clear();
    gOriginalProcedure = SetWindowProc(hwnd_, RecordCommands);
    EXPECT_EQ(GetFocus(), viewer);
    for (int key : {VK_TAB, VK_RETURN, VK_BACK}) {
        PostMessage(viewer, WM_KEYDOWN, WPARAM(key), 1);
        RunQueue(*app_);
    }
    EXPECT_TRUE(gCommands.empty());
    EXPECT_EQ(HelpViewerStateForTesting(viewer).topicId, "index");
    EXPECT_TRUE(HelpViewerStateForTesting(viewer).canGoBack == false);
    SetWindowProc(hwnd_, gOriginalProcedure);

    // The map's own Help index command brings the same viewer back.
    SendMessage(hwnd_, WM_COMMAND, CM_HELPINDEX, 0);
    EXPECT_EQ(FindHelpViewerForTesting(hwnd_), viewer);
}

TEST_F(MainWindowTest, RebuildWithEveryLayerOffFillsOnlyTheStars) {
    window_->Markers().SunMarker.X = 1234;
    window_->RebuildScene(true);
    EXPECT_GT(window_->Stars().Count(), 100);
    EXPECT_EQ(window_->DeepSky(), nullptr);
    EXPECT_EQ(window_->Buffers().ParallelsBuffer, 0);
    EXPECT_EQ(window_->Buffers().HorizonBuffer, 0);
    EXPECT_EQ(window_->Markers().SunMarker.X, 1234);
    EXPECT_EQ(window_->Markers().SunMarker.Visible, 0);
    // In catalogue order: the first item is the visible star with the smallest number.
    int previous = 0;
    window_->Stars().ForEach([&](Object* item) {
        const int number = static_cast<StarItem*>(item)->Number;
        EXPECT_GT(number, previous);
        previous = number;
    });
}

TEST_F(MainWindowTest, LayerSwitchCreatesAndDisposesOfTheDeepSkyList) {
    LayerToggles layers;
    layers[Layer::Messier] = 1;
    window_->ApplyLayerToggles(layers);
    ASSERT_NE(window_->DeepSky(), nullptr);
    EXPECT_GT(window_->DeepSky()->Count(), 0);
    EXPECT_EQ(TakeBeepsForTesting(), std::vector<UINT>{MB_ICONQUESTION});
    // Nothing changed: no rebuild and no beep.
    window_->ApplyLayerToggles(layers);
    EXPECT_TRUE(TakeBeepsForTesting().empty());
    window_->ApplyLayerToggles(LayerToggles{});
    EXPECT_EQ(window_->DeepSky(), nullptr);
}

TEST_F(MainWindowTest, LayerSwitchErasesOnlyWhenALayerWentOff) {
    auto mark = [&] { MutablePixels().setPixel(0, 0, 0xFF00FF); };
    auto marked = [&] { return Pixels().pixel(0, 0) == 0xFF00FFu; };
    // A fixed instant, so that the bodies stand where they always do.
    MapState& s = window_->State();
    s.SetDate(2000, s.Month(), s.Day()), s.SetDate(s.Year(), 1, s.Day()),
        s.SetDate(s.Year(), s.Month(), 1), s.SetTime(0, s.Minute()), s.SetTime(s.Hour(), 0);
    LayerToggles layers;
    layers[Layer::SunMoon] = 1;
    mark();
    window_->ApplyLayerToggles(layers); // only switched on: no erase
    EXPECT_TRUE(marked());
    layers[Layer::Planets] = 1;
    layers[Layer::SunMoon] = 0;
    mark();
    window_->ApplyLayerToggles(layers); // one on, one off: erase
    EXPECT_FALSE(marked());
    layers[Layer::Grid] = 1;
    window_->ApplyLayerToggles(layers);
    EXPECT_NE(window_->Buffers().MeridiansBuffer, 0);
    layers[Layer::Grid] = 0;
    window_->ApplyLayerToggles(layers);
    EXPECT_EQ(window_->Buffers().MeridiansBuffer, 0);
    EXPECT_EQ(TakeBeepsForTesting().size(), 4u);
}

} // namespace
