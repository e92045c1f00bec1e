// The main window's scene rebuild and paint, against the projection baseline: the three float
// trigonometric calls per catalogue star that a star outside the view costs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "platform/user/user_testing.h"
#include "scene/catalogue.h"
#include "scene/projection.h"
#include "scene/rebuild.h"
#include "window/client_area.h"
#include "window/star_map_app.h"
#include "window/star_map_window.h"

namespace {

// The main window on a display `width` pixels wide with a client area of width x height.
struct Planetarium {
    std::unique_ptr<StarMapApp> App;
    StarMapWindow* Window = nullptr;

    Planetarium(int width, int height) {
        ResetWindowManagerForTesting();
        SetDisplaySize(width, height);
        App = std::make_unique<StarMapApp>("DADERO");
        App->InitApplication();
        App->InitInstance();
        Window = static_cast<StarMapWindow*>(App->MainWindow);
        DispatchPendingMessages();
        FitClientArea(Window->HWindow, width, height);
        Window->RebuildScene(true);
    }
    ~Planetarium() {
        DestroyWindow(Window->HWindow);
        App.reset();
        ResetWindowManagerForTesting();
    }
};

std::vector<SkyPosition> CataloguePositions() {
    const HGLOBAL stars = LoadStarsResource(nullptr);
    std::vector<SkyPosition> positions;
    {
        const CatalogueLock lock(stars);
        for (int n = 1; n <= StarCount; ++n)
            positions.push_back(lock.Star(n).Position);
    }
    FreeResource(stars);
    return positions;
}

void ProjectionBaseline(benchmark::State& state) {
    const std::vector<SkyPosition> positions = CataloguePositions();
    const float ra0 = 3.4033920f;
    for (auto _ : state) {
        float sum = 0.0f;
        for (const SkyPosition& p : positions)
            sum += std::sin(p.Dec) + std::cos(p.Dec) * std::cos(ra0 - p.RA);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * StarCount);
}
BENCHMARK(ProjectionBaseline);

void RebuildStarsOnly(benchmark::State& state) {
    Planetarium sky(640, 480);
    const HGLOBAL catalogue = LoadStarsResource(nullptr);
    for (auto _ : state)
        RebuildStars(sky.Window->State(), catalogue, sky.Window->Stars());
    state.counters["stars"] = sky.Window->Stars().Count();
    FreeResource(catalogue);
}
BENCHMARK(RebuildStarsOnly);

// The whole rebuild of the start-up view, with the paint it ends in.
void RebuildSceneStartView(benchmark::State& state) {
    Planetarium sky(640, 480);
    for (auto _ : state)
        sky.Window->RebuildScene(true);
    state.counters["stars"] = sky.Window->Stars().Count();
}
BENCHMARK(RebuildSceneStartView);

// Painting the start-up view on a 1024 x 768 client area of a 1024-pixel display, erasing the
// background first as a rebuild does (range 1: names and deep-sky icons on as well).
void PaintMap1024x768(benchmark::State& state) {
    Planetarium sky(1024, 768);
    if (state.range(0) != 0) {
        LayerToggles layers;
        layers.Signs = 1;
        layers.Messier = 1;
        sky.Window->ApplyLayerToggles(layers);
    }
    for (auto _ : state) {
        InvalidateRect(sky.Window->HWindow, nullptr, TRUE);
        UpdateWindow(sky.Window->HWindow);
    }
    state.counters["stars"] = sky.Window->Stars().Count();
}
BENCHMARK(PaintMap1024x768)->Arg(0)->Arg(1)->ArgName("signs_and_messier");

// The same paint without erasing: the map's own drawing, without the background fill.
void PaintMap1024x768NoErase(benchmark::State& state) {
    Planetarium sky(1024, 768);
    for (auto _ : state) {
        InvalidateRect(sky.Window->HWindow, nullptr, FALSE);
        UpdateWindow(sky.Window->HWindow);
    }
    state.counters["stars"] = sky.Window->Stars().Count();
}
BENCHMARK(PaintMap1024x768NoErase);

// One animation step on 1024 x 768 with the moving layers on (the Sun and Moon, the planets,
// the horizon, and their names), against the rebuild of the same view: a step recomputes and
// repaints only what moves with the date, without erasing.
void AnimationStep1024x768(benchmark::State& state) {
    Planetarium sky(1024, 768);
    sky.Window->ApplyLayerToggles(LayerToggles{1, 0, 1, 1, 1, 0});
    for (auto _ : state)
        sky.Window->AnimationStep();
    state.counters["stars"] = sky.Window->Stars().Count();
}
BENCHMARK(AnimationStep1024x768);

void RebuildSceneMovingLayers1024x768(benchmark::State& state) {
    Planetarium sky(1024, 768);
    sky.Window->ApplyLayerToggles(LayerToggles{1, 0, 1, 1, 1, 0});
    for (auto _ : state)
        sky.Window->RebuildScene(true);
    state.counters["stars"] = sky.Window->Stars().Count();
}
BENCHMARK(RebuildSceneMovingLayers1024x768);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_QPA_OFFSCREEN_NO_GLX", "1", 1);
    std::string error;
    if (!StartWindowHost(&argc, argv, &error)) {
        std::fprintf(stderr, "cannot start the window host: %s\n", error.c_str());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
