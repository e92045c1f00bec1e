// The button bar: what a paint of the main layout and a tracked press cost, against the erase
// of a bare window of the bar's size that every paint of the bar begins with.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/classlib/window.h"
#include "platform/gdi/gdi.h"
#include "platform/user/headless.h"
#include "platform/user/user.h"
#include "platform/user/user_testing.h"
#include "toolbar/toolbar.h"

namespace {

constexpr int kParentWidth = 640, kParentHeight = 120;

// A parent of the main layout's bar, laid out along its top.
struct BarInParent {
    std::unique_ptr<Window> Parent;
    ToolBar* Bar = nullptr;

    BarInParent() {
        ResetWindowManagerForTesting();
        Parent = std::make_unique<Window>(nullptr, "parent");
        Parent->Attr.Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
        Parent->Attr.W = kParentWidth;
        Parent->Attr.H = kParentHeight;
        Bar = ToolBar::Make(Parent.get(), "ZIVIRA", PlacementTop);
        Parent->Create();
        RECT free;
        GetClientRect(Parent->HWindow, &free);
        SendMessage(Bar->HWindow, WM_TOOLBARLAYOUT, 1, reinterpret_cast<LPARAM>(&free));
        DispatchPendingMessages();
    }
    ~BarInParent() {
        Parent.reset();
        ResetWindowManagerForTesting();
    }
};

void BM_BareWindowErase(benchmark::State& state) {
    // The baseline: a light gray child window of the bar's size, erased and painted with nothing.
    BarInParent scene;
    RECT bar;
    GetWindowRect(scene.Bar->HWindow, &bar);
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    wc.lpszClassName = "BAREBAR";
    RegisterClass(&wc);
    HWND bare =
        CreateWindow("BAREBAR", "", WS_CHILD | WS_VISIBLE | WS_BORDER, -1, -1, bar.right - bar.left,
                     bar.bottom - bar.top, scene.Parent->HWindow, nullptr, nullptr, nullptr);
    for (auto _ : state) {
        InvalidateRect(bare, nullptr, TRUE);
        UpdateWindow(bare);
    }
}
BENCHMARK(BM_BareWindowErase);

void BM_PaintMainLayout(benchmark::State& state) {
    BarInParent scene;
    for (auto _ : state) {
        InvalidateRect(scene.Bar->HWindow, nullptr, TRUE);
        UpdateWindow(scene.Bar->HWindow);
    }
}
BENCHMARK(BM_PaintMainLayout);

void BM_PaintMainLayoutGrayed(benchmark::State& state) {
    BarInParent scene;
    for (WORD id : {103, 105, 115, 106, 107, 121, 122, 108, 113, 112, 114, 110, 24340})
        scene.Bar->EnableTool(id, false);
    for (auto _ : state) {
        InvalidateRect(scene.Bar->HWindow, nullptr, TRUE);
        UpdateWindow(scene.Bar->HWindow);
    }
}
BENCHMARK(BM_PaintMainLayoutGrayed);

void BM_PressDragOutBackAndRelease(benchmark::State& state) {
    // Four redraws of one button (pressed, raised, pressed, raised) and one posted command.
    BarInParent scene;
    const HWND bar = scene.Bar->HWindow;
    const LPARAM inside = MAKELPARAM(130, 12), outside = MAKELPARAM(130, 60);
    for (auto _ : state) {
        SendMessage(bar, WM_LBUTTONDOWN, MK_LBUTTON, inside);
        SendMessage(bar, WM_MOUSEMOVE, MK_LBUTTON, outside);
        SendMessage(bar, WM_MOUSEMOVE, MK_LBUTTON, inside);
        SendMessage(bar, WM_LBUTTONUP, 0, inside);
        DispatchPendingMessages();
    }
}
BENCHMARK(BM_PressDragOutBackAndRelease);

} // namespace

BENCHMARK_MAIN();
