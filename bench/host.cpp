// A pan of the map as the person sees it: the Right key through the window manager, the map
// rebuilt and painted, the window's surface composed and the Qt host turning the rectangles that
// changed into pixels (offscreen Qt), at 640 x 480 and at 3840 x 2160. Read the larger one as a
// ratio to the smaller of the same run: showing a frame costs what changed in it, not what the
// screen holds.
#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/host/host.h"
#include "platform/user/headless.h"
#include "platform/user/user.h"
#include "platform/user/user_testing.h"
#include "window/client_area.h"
#include "window/star_map_app.h"
#include "window/star_map_window.h"

namespace {

void Pan(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1));
    ResetWindowManagerForTesting();
    SetDisplaySize(width + 64, height + 128);
    auto app = std::make_unique<StarMapApp>("DADERO");
    app->InitApplication();
    app->InitInstance();
    const HWND hwnd = app->MainWindow->HWindow;
    DispatchPendingMessages();
    FitClientArea(hwnd, width, height);
    DispatchPendingMessages();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        SendMessage(hwnd, WM_KEYDOWN, VK_RIGHT, 0);
        DispatchPendingMessages();
        QCoreApplication::processEvents(); // the host paints what changed
    }
    DestroyWindow(hwnd);
    app.reset();
    ResetWindowManagerForTesting();
}
BENCHMARK(Pan)
    ->Args({640, 480})
    ->Args({3840, 2160})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_QPA_OFFSCREEN_NO_GLX", "1", 0);
    std::string error;
    if (!StartWindowHost(&argc, argv, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
