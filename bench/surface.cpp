// A pan of the map as the person sees it through a thin host: the Right key through the window
// manager, the map rebuilt and painted, and the frame composed and compared for the host (one
// that takes the frames and shows nothing), at 640 x 480 and at 3840 x 2160, with and without
// the desktop's frames. Read the larger one as a ratio to the smaller of the same run: handing
// over a frame costs what changed in it, not what the screen holds.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/user/headless.h"
#include "platform/user/surface_host.h"
#include "platform/user/user.h"
#include "platform/user/user_testing.h"
#include "window/client_area.h"
#include "window/star_map_app.h"
#include "window/star_map_window.h"

namespace {

// Takes every frame and reads the rectangles that changed, as a host turning them into pixels
// would touch them.
class NullHost final : public SurfaceHost {
  public:
    HostScreen screen;
    long long changed = 0; // pixels handed over as changed
    HostScreen Screen() override { return screen; }
    void SurfaceCreated(HWND, const RECT&, const SurfaceHints&, const std::string&) override {}
    void SurfaceDestroyed(HWND) override {}
    void SurfacePlaced(HWND, const RECT&) override {}
    void SurfaceShown(HWND, bool) override {}
    void SurfaceTitle(HWND, const std::string&) override {}
    void SurfaceHintsChanged(HWND, const SurfaceHints&) override {}
    void SurfaceActivate(HWND) override {}
    void ShowFrame(HWND, const SurfaceFrame& frame) override {
        for (const RECT& r : frame.dirty)
            changed += (r.right - r.left) * (r.bottom - r.top);
    }
    void GrabPointer(HWND) override {}
    void SetPointer(PointerShape, int, int, const std::uint32_t*, const std::uint8_t*, int,
                    int) override {}
    POINT PointerPos() override { return POINT{0, 0}; }
    std::string ClipboardText() override { return {}; }
    void SetClipboardText(const std::string&) override {}
    void Beep() override {}
    void Wait(int) override {}
    void Wake() override {}
};

void Pan(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1));
    NullHost host;
    host.screen.width = width + 64;
    host.screen.height = height + 128;
    host.screen.desktopFrames = state.range(2) != 0;
    ResetWindowManagerForTesting();
    SetSurfaceHost(&host);
    auto app = std::make_unique<StarMapApp>("DADERO");
    app->InitApplication();
    app->InitInstance();
    const HWND hwnd = app->MainWindow->HWindow;
    DispatchPendingMessages();
    FitClientArea(hwnd, width, height);
    DispatchPendingMessages();
    host.changed = 0;
    for (auto _ : state) {
        SendMessage(hwnd, WM_KEYDOWN, VK_RIGHT, 0);
        DispatchPendingMessages(); // painted, composed and handed over
    }
    state.counters["changed px"] =
        benchmark::Counter(double(host.changed), benchmark::Counter::kAvgIterations);
    DestroyWindow(hwnd);
    app.reset();
    ResetWindowManagerForTesting();
    SetSurfaceHost(nullptr);
}
BENCHMARK(Pan)
    ->Args({640, 480, 0})
    ->Args({3840, 2160, 0})
    ->Args({640, 480, 1})
    ->Args({3840, 2160, 1})
    ->ArgNames({"width", "height", "desktop"})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
