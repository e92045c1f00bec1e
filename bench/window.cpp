// The main window's scene rebuild and paint, and a whole render, against the projection
// baseline: the bare three float trigonometric calls per catalogue position, over the 5,880
// stars. Every figure is read as a ratio to ProjectionBaseline of the same run. The window runs
// on the window manager alone, as noxsky runs it: no host, no display.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/recording.h"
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
        App = std::make_unique<StarMapApp>(kStarMapAppName);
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

// The main window as noxsky's render makes it: every layer on and the date set before the first
// rebuild, sized for the client area, never shown; it rebuilds and paints once.
class AllLayersWindow : public StarMapWindow {
  public:
    AllLayersWindow() : StarMapWindow(nullptr, kStartTitle) {}

  protected:
    void AdjustStartState() override {
        MapState& view = State();
        view.SetDate(2024, view.Month(), view.Day());
        view.SetDate(view.Year(), 1, view.Day());
        view.SetDate(view.Year(), view.Month(), 15);
        view.SetTime(21, view.Minute());
        view.SetTime(view.Hour(), 30);
        LayerToggles layers;
        layers[Layer::Signs] = layers[Layer::Grid] = layers[Layer::Horizon] = 1;
        layers[Layer::Planets] = layers[Layer::SunMoon] = layers[Layer::Messier] = 1;
        SwitchLayers(layers);
    }
};

class RenderApp : public StarMapApp {
  public:
    RenderApp(int width, int height) : StarMapApp(kStarMapAppName), width_(width), height_(height) {
        CmdShow = SW_HIDE;
    }
    void InitMainWindow() override {
        MainWindow = new AllLayersWindow;
        WindowAttributes& attr = MainWindow->Attr;
        attr.W = width_ + 2 * GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXVSCROLL);
        attr.H = height_ + 2 * GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) +
                 GetSystemMetrics(SM_CYMENU) + GetSystemMetrics(SM_CYHSCROLL);
    }

  private:
    int width_, height_;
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
        layers[Layer::Signs] = 1;
        layers[Layer::Messier] = 1;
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

// One rebuild with the paint it ends in (erasing first), with all six layers on, on a 1024 x 768
// client area of a 1024-pixel display; range 0 is the field in degrees: 30 is the start-up view,
// 1 the narrowest, where nearly every grid and horizon line runs far outside the window.
void RebuildAndPaint1024x768AllLayers(benchmark::State& state) {
    Planetarium sky(1024, 768);
    LayerToggles layers;
    layers[Layer::Signs] = layers[Layer::Grid] = layers[Layer::Horizon] = 1;
    layers[Layer::Planets] = layers[Layer::SunMoon] = layers[Layer::Messier] = 1;
    sky.Window->ApplyLayerToggles(layers);
    MapState& view = sky.Window->State();
    view.SetDate(2024, view.Month(), view.Day());
    view.SetDate(view.Year(), 1, view.Day());
    view.SetDate(view.Year(), view.Month(), 15);
    view.SetTime(21, view.Minute());
    view.SetTime(view.Hour(), 30);
    view.SetView(view.CentreRA(), view.CentreDec(), float(state.range(0)) * 0.017453292f,
                 sky.Window->ScreenWidth());
    for (auto _ : state)
        sky.Window->RebuildScene(true);
    state.counters["stars"] = sky.Window->Stars().Count();
}
BENCHMARK(RebuildAndPaint1024x768AllLayers)->Arg(30)->Arg(1)->ArgName("field_degrees");

// What `noxsky render --layers all` does inside its process: the main window made for the
// client area, one rebuild and paint with every layer on, and the PNG file's bytes (not written).
void RenderAllLayers(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1));
    std::size_t bytes = 0;
    for (auto _ : state) {
        ResetWindowManagerForTesting();
        SetDisplaySize(width, height);
        RenderApp app(width, height);
        app.InitApplication();
        app.InitInstance();
        DispatchPendingMessages();
        std::vector<std::uint8_t> png;
        const Framebuffer* pixels = GetWindowFramebuffer(app.MainWindow->HWindow);
        EncodePng(*pixels, png, nullptr);
        bytes = png.size();
        DestroyWindow(app.MainWindow->HWindow);
    }
    ResetWindowManagerForTesting();
    state.counters["png_bytes"] = double(bytes);
}
BENCHMARK(RenderAllLayers)->Args({640, 480})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

// The chart of RenderAllLayers at 640 x 480 written as PNG (0), SVG (1) or PDF (2), as `noxsky
// render` writes them: the map's paint recorded once more into a display list from the erased
// client area, which it plays into as pixels or as vectors.
void RenderFormats(benchmark::State& state) {
    const int format = int(state.range(0));
    std::size_t bytes = 0;
    for (auto _ : state) {
        ResetWindowManagerForTesting();
        SetDisplaySize(640, 480);
        RenderApp app(640, 480);
        app.InitApplication();
        app.InitInstance();
        DispatchPendingMessages();
        const HWND window = app.MainWindow->HWindow;
        DisplayList chart;
        const HDC dc = GetDC(window);
        SendMessage(window, WM_ERASEBKGND, WPARAM(dc), 0);
        SetDCRecording(dc, &chart);
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
        SetDCRecording(dc, nullptr);
        if (format == 0) {
            PlayDisplayList(dc, chart);
            std::vector<std::uint8_t> png;
            EncodePng(*GetWindowFramebuffer(window), png, nullptr);
            bytes = png.size();
        } else {
            const VectorPicture vectors = PlayDisplayListAsVectors(dc, chart);
            bytes =
                (format == 1 ? VectorPictureToSvg(vectors) : VectorPictureToPdf(vectors)).size();
        }
        ReleaseDC(window, dc);
        DestroyWindow(window);
    }
    ResetWindowManagerForTesting();
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(RenderFormats)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("png_svg_pdf")
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
