// Messages and painting of the window manager, without a host: send and post, the loop's
// order, merged paints, erasing with the class brush, UpdateWindow, own device contexts,
// timers and destruction.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "tests/platform/wm_recorder.h"

namespace {

// Drives the window manager through its API and compares the recorder's log, the message queue and
// the framebuffer with the expected behaviour. The manager and the recorder are shared state, so
// they are reset around each test, and two classes with black brushes are registered anew. Make
// hands out a window that has already been painted, so that later paints come from the test's own
// actions. Sent messages reach the recorder within the call, while posted ones, paints and timer
// ticks wait for a loop or DispatchPendingMessages. Tests that paint for themselves install a
// handler in the recorder.
class WindowMessages : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetWindowManagerForTesting();
        Recorder::Get().Clear();
        Recorder::Get().handler = nullptr;
        Recorder::Register("PLAIN", CS_HREDRAW | CS_VREDRAW,
                           static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        Recorder::Register("OWNDC", CS_OWNDC | CS_HREDRAW | CS_VREDRAW,
                           static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    void TearDown() override { ResetWindowManagerForTesting(); }

    // Works off the first paint and clears the log before returning. Otherwise the whole window
    // would still be invalid, and a test that invalidates a small part would see the union with
    // it.
    HWND Make(const char* cls = "PLAIN", DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE) {
        HWND h =
            CreateWindow(cls, "test", style, 10, 20, 200, 100, nullptr, nullptr, nullptr, nullptr);
        DispatchPendingMessages(); // the first paint
        Recorder::Get().Clear();
        return h;
    }
    // Framebuffer pixels read as 0xRRGGBB, whereas a COLORREF keeps red in its lowest byte: a fill
    // with RGB(255, 0, 0) is found here as 0xFF0000.
    static std::uint32_t Pixel(HWND h, int x, int y) {
        return GetWindowFramebuffer(h)->pixel(x, y);
    }
};

TEST_F(WindowMessages, CreationSendsCreateSizeAndMoveBeforeTheFirstPaint) {
    HWND h = CreateWindow("PLAIN", "t", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 20, 200, 100, nullptr,
                          nullptr, nullptr, nullptr);
    ASSERT_TRUE(IsWindow(h));
    // WM_PAINT is among the messages asked for but not among those expected, which proves that no
    // paint happened inside CreateWindow.
    std::vector<UINT> first = Recorder::Get().Messages(
        h, {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_PAINT});
    EXPECT_EQ(first, (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}));
    auto size = Recorder::Get().Of(WM_SIZE).at(0);
    RECT c;
    GetClientRect(h, &c);
    // WM_SIZE carries the client width in the low word and the height in the high word, not the
    // 200 by 100 of the whole window.
    EXPECT_EQ(LOWORD(DWORD(size.lParam)), c.right);
    EXPECT_EQ(HIWORD(DWORD(size.lParam)), c.bottom);
    DispatchPendingMessages();
    EXPECT_EQ(Recorder::Get().Messages(h, {WM_PAINT}).size(), 1u);
}

TEST_F(WindowMessages, SentMessagesAreHandledAtOncePostedOnesInTheLoop) {
    HWND h = Make();
    // Posted first but handled second: the sent message overtakes it, because the posted one stays
    // in the queue until the loop dispatches it.
    EXPECT_TRUE(PostMessage(h, WM_USER + 2, 0, 0));
    SendMessage(h, WM_USER + 1, 0, 0);
    EXPECT_EQ(Recorder::Get().Messages(h), (std::vector<UINT>{WM_USER + 1}));
    MSG m;
    ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, WM_USER + 2u);
    DispatchMessage(&m);
    EXPECT_EQ(Recorder::Get().Messages(h), (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
}

TEST_F(WindowMessages, PostedMessagesComeBeforePaintsAndPaintsBeforeTimers) {
    HWND h = Make();
    // Timer, invalid area and posted message are set up in the reverse of the order in which they
    // must arrive, so the result cannot come from the order of the calls.
    SetTimer(h, 7, 0, nullptr);
    InvalidateRect(h, nullptr, FALSE);
    PostMessage(h, WM_USER, 0, 0);
    PostQuitMessage(3);
    std::vector<UINT> order;
    MSG m;
    // GetMessage returns 0 for WM_QUIT, so the loop ends without adding it to the order, while m
    // still holds it and its exit code 3.
    while (GetMessage(&m, nullptr, 0, 0)) {
        order.push_back(m.message);
        DispatchMessage(&m);
        if (m.message == WM_TIMER)
            break;
    }
    // WM_QUIT is taken after the posted messages; what is left waits for the next loop.
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER}));
    EXPECT_EQ(m.message, UINT(WM_QUIT));
    EXPECT_EQ(m.wParam, 3u);
    order.clear();
    // Two turns are enough for the paint and the tick. A loop without this limit would go on, as
    // the timer keeps firing and no second WM_QUIT comes.
    for (int i = 0; i < 2 && GetMessage(&m, nullptr, 0, 0); ++i) {
        order.push_back(m.message);
        DispatchMessage(&m);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_PAINT, WM_TIMER}));
}

TEST_F(WindowMessages, InvalidAreasMergeIntoOnePaintOfTheirUnion) {
    HWND h = Make();
    RECT a{10, 10, 20, 20}, b{50, 30, 60, 40};
    InvalidateRect(h, &a, FALSE);
    InvalidateRect(h, &b, FALSE);
    RECT seen{};
    Recorder::Get().handler = [&](HWND w, UINT msg, WPARAM, LPARAM, LRESULT&) {
        if (msg != WM_PAINT)
            return false;
        PAINTSTRUCT ps;
        BeginPaint(w, &ps);
        // rcPaint is the bounding box of both areas: the smaller left and top, 10 and 10, with the
        // larger right and bottom, 60 and 40.
        seen = ps.rcPaint;
        EndPaint(w, &ps);
        return true;
    };
    DispatchPendingMessages();
    EXPECT_EQ(Recorder::Get().Messages(h, {WM_PAINT}).size(), 1u);
    EXPECT_EQ(seen.left, 10);
    EXPECT_EQ(seen.top, 10);
    EXPECT_EQ(seen.right, 60);
    EXPECT_EQ(seen.bottom, 40);
}

TEST_F(WindowMessages, ErasingFillsOnlyTheInvalidAreaWithTheClassBrush) {
    struct Case {
        BOOL erase;
        bool erased;
    };
    for (Case c : {Case{TRUE, true}, Case{FALSE, false}}) {
        HWND h = Make();
        HDC dc = GetDC(h);
        RECT all{0, 0, 200, 100};
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &all, red);
        ReleaseDC(h, dc);
        DeleteObject(red);
        RECT part{0, 0, 10, 10};
        // Only the 10 by 10 corner becomes invalid. With erasing, (5, 5) turns from red to the
        // black of the class brush; without it the red stays. (15, 5) lies outside the corner and
        // keeps its red in both cases.
        InvalidateRect(h, &part, c.erase);
        DispatchPendingMessages();
        EXPECT_EQ(Recorder::Get().Messages(h, {WM_ERASEBKGND}).size(), c.erased ? 1u : 0u);
        EXPECT_EQ(Pixel(h, 5, 5), c.erased ? 0x000000u : 0xFF0000u) << "erase " << c.erase;
        EXPECT_EQ(Pixel(h, 15, 5), 0xFF0000u);
        DestroyWindow(h);
    }
}

TEST_F(WindowMessages, UpdateWindowPaintsAtOnceAndOnlyWhenSomethingIsInvalid) {
    HWND h = Make();
    InvalidateRect(h, nullptr, TRUE);
    UpdateWindow(h);
    // WM_ERASEBKGND comes second because it is sent while WM_PAINT is being handled, when
    // BeginPaint prepares the invalid area.
    EXPECT_EQ(Recorder::Get().Messages(h, {WM_PAINT, WM_ERASEBKGND}),
              (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
    Recorder::Get().Clear();
    UpdateWindow(h);
    // The first UpdateWindow left nothing invalid, so the second sends no paint and none is
    // waiting in the queue either.
    EXPECT_EQ(DispatchPendingMessages(), 0);
    EXPECT_TRUE(Recorder::Get().Messages(h, {WM_PAINT}).empty());
}

TEST_F(WindowMessages, AnOwnDeviceContextKeepsItsMappingBetweenUses) {
    HWND h = Make("OWNDC");
    HDC dc = GetDC(h);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, 2, 2);
    // Extents of 2 to 2 across and 2 to -2 down keep the scale at 1 but make the y axis point up.
    SetViewportExt(dc, 2, -2);
    ReleaseDC(h, dc);
    Recorder::Get().handler = [&](HWND w, UINT msg, WPARAM, LPARAM, LRESULT&) {
        if (msg != WM_PAINT)
            return false;
        PAINTSTRUCT ps;
        HDC pdc = BeginPaint(w, &ps);
        EXPECT_EQ(pdc, dc);
        RECT c;
        GetClientRect(w, &c);
        // With the origin in the middle of the client area, the logical point (0, 10) lands 10
        // pixels above the centre, since y points up.
        SetViewportOrg(pdc, c.right >> 1, c.bottom >> 1);
        SetPixel(pdc, 0, 10, RGB(255, 255, 255));
        EndPaint(w, &ps);
        return true;
    };
    InvalidateRect(h, nullptr, TRUE);
    UpdateWindow(h);
    RECT c;
    GetClientRect(h, &c);
    EXPECT_EQ(Pixel(h, c.right / 2, c.bottom / 2 - 10), 0xFFFFFFu);
    // The mapping and the origin set while painting stay for the next GetDC.
    HDC again = GetDC(h);
    EXPECT_EQ(again, dc);
    EXPECT_EQ(GetMapMode(again), MM_ANISOTROPIC);
    // Nothing is set again before this call: logical y -10 lands 10 pixels below the centre only
    // if both the flipped axis and the origin were kept.
    SetPixel(again, 0, -10, RGB(0, 255, 0));
    ReleaseDC(h, again);
    EXPECT_EQ(Pixel(h, c.right / 2, c.bottom / 2 + 10), 0x00FF00u);
}

TEST_F(WindowMessages, AnOrdinaryWindowGetsAFreshDeviceContextEachTime) {
    HWND h = Make();
    HDC dc = GetDC(h);
    SetMapMode(dc, MM_ANISOTROPIC);
    ReleaseDC(h, dc);
    HDC again = GetDC(h);
    // MM_TEXT is the default mapping, so the mode set before the release has not survived.
    EXPECT_EQ(GetMapMode(again), MM_TEXT);
    // Two at once are two contexts.
    HDC second = GetDC(h);
    EXPECT_NE(second, again);
    ReleaseDC(h, second);
    ReleaseDC(h, again);
}

TEST_F(WindowMessages, ResizingInvalidatesWhatTheClassAsksForUnlessTheCallerRedrawsItself) {
    Recorder::Register("NOREDRAW", 0, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    struct Case {
        const char* cls;
        BOOL repaint;
        RECT expected; // empty: nothing to paint
    } cases[] = {
        {"PLAIN", TRUE, RECT{0, 0, 250, 120}},
        {"NOREDRAW", TRUE, RECT{0, 0, 250, 120}}, // the strips that appeared
        {"PLAIN", FALSE, RECT{}},
    };
    for (const Case& c : cases) {
        HWND h = Make(c.cls, WS_POPUP | WS_VISIBLE);
        // The window grows from 200 by 100 to 250 by 120. A popup without a frame has a client
        // area of the same size, so WM_SIZE reports these very numbers, even when the caller asked
        // for no repaint.
        MoveWindow(h, 10, 20, 250, 120, c.repaint);
        RECT u;
        BOOL any = GetUpdateRect(h, &u, FALSE);
        EXPECT_EQ(any != FALSE, !IsRectEmpty(&c.expected)) << c.cls << " " << c.repaint;
        if (any) {
            EXPECT_EQ(u.right, c.expected.right) << c.cls;
            EXPECT_EQ(u.bottom, c.expected.bottom) << c.cls;
        }
        EXPECT_EQ(Recorder::Get().Of(WM_SIZE).back().lParam, MAKELPARAM(250, 120));
        // The strips alone, without the class styles.
        if (std::string(c.cls) == "NOREDRAW") {
            // Growing both ways adds a strip on the right and one at the bottom, whose bounding
            // box is the whole client area. Validating first and then growing only the width from
            // 250 to 260 leaves one strip, which has to start at x 250.
            ValidateRect(h, nullptr);
            MoveWindow(h, 10, 20, 260, 120, TRUE);
            GetUpdateRect(h, &u, FALSE);
            EXPECT_EQ(u.left, 250);
        }
        DestroyWindow(h);
    }
}

TEST_F(WindowMessages, TheClientAreaStopsAtTheLargestSizeAndMayBeEmpty) {
    // Down to nothing and back keeps what still fits; beyond the largest size the client area
    // and its framebuffer stop there.
    HWND h = Make("PLAIN", WS_POPUP | WS_VISIBLE);
    struct Case {
        int w, h;
    };
    const Case sizes[] = {{0, 400},   {800, 600},  {0, 0},      {300, 0},
                          {800, 600}, {99999, 10}, {10, 99999}, {kLargestClientSize + 1, 1},
                          {1, 1}};
    // The sizes are applied to the same window one after another, so each one also tests the
    // change from the size before, including growth out of an empty area. kLargestClientSize + 1
    // is the first width that gets cut.
    for (const Case& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.w << "x" << size.h);
        MoveWindow(h, 0, 0, size.w, size.h, TRUE);
        DispatchPendingMessages();
        RECT client;
        ASSERT_TRUE(GetClientRect(h, &client));
        EXPECT_EQ(client.right, std::min(size.w, kLargestClientSize));
        EXPECT_EQ(client.bottom, std::min(size.h, kLargestClientSize));
        const Framebuffer* pixels = GetWindowFramebuffer(h);
        EXPECT_EQ(pixels->width(), client.right);
        EXPECT_EQ(pixels->height(), client.bottom);
        RECT window;
        GetWindowRect(h, &window);
        EXPECT_EQ(window.right, size.w); // the window itself is as large as it was made
    }
    DestroyWindow(h);
}

TEST_F(WindowMessages, TimerTicksArriveWithTheirIdAndDoNotPileUp) {
    HWND h = Make();
    ASSERT_NE(SetTimer(h, 1, 5, nullptr), 0u);
    // 40 ms cover about eight periods of 5 ms, but ticks that were not taken merge into one.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    // Many periods have passed, yet one tick is waiting.
    EXPECT_EQ(DispatchPendingMessages(), 1);
    auto ticks = Recorder::Get().Of(WM_TIMER);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(ticks[0].wParam, 1u);
    MSG m;
    ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0)); // waits for the next period
    EXPECT_EQ(m.message, UINT(WM_TIMER));
    EXPECT_TRUE(KillTimer(h, 1));
    EXPECT_FALSE(KillTimer(h, 1));
    // Waits for two more periods, in which a timer that was still alive would have ticked.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(DispatchPendingMessages(), 0);
}

TEST_F(WindowMessages, DestroyingAParentDestroysItsChildrenInThePlatformsOrder) {
    HWND parent = Make();
    // For a child window the menu argument is its id, by which GetDlgItem finds it.
    HWND child = CreateWindow("PLAIN", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent,
                              reinterpret_cast<HMENU>(5), nullptr, nullptr);
    ASSERT_EQ(GetDlgItem(parent, 5), child);
    SetCapture(child);
    Recorder::Get().Clear();
    DestroyWindow(parent);
    std::vector<std::pair<HWND, UINT>> seen;
    for (auto& r : Recorder::Get().log)
        if (r.message == WM_DESTROY || r.message == WM_NCDESTROY)
            seen.push_back({r.hwnd, r.message});
    // The parent hears WM_DESTROY while its child still exists, and WM_NCDESTROY only after the
    // child has gone completely.
    EXPECT_EQ(seen, (std::vector<std::pair<HWND, UINT>>{{parent, WM_DESTROY},
                                                        {child, WM_DESTROY},
                                                        {child, WM_NCDESTROY},
                                                        {parent, WM_NCDESTROY}}));
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(child));
    // The child held the capture when it was destroyed, so nobody may have it now, and a message
    // sent to its dead handle returns 0.
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(SendMessage(child, WM_USER, 0, 0), 0);
}

TEST_F(WindowMessages, CloseRequestsEndInDestructionThroughTheDefaultProcedure) {
    HWND h = Make();
    PostMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0);
    // One call runs the whole chain: the default handling of SC_CLOSE leads to WM_CLOSE, and the
    // default handling of that destroys the window.
    DispatchPendingMessages();
    EXPECT_EQ(Recorder::Get().Messages(h, {WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}),
              (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
    EXPECT_FALSE(IsWindow(h));
}

} // namespace
