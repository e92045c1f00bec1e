// The overlay and marker computations of one rebuild, against the cost of projecting the same
// number of sky positions bare (the floor any sampling of these curves has to pay).
#include <benchmark/benchmark.h>

#include "astro/angles.h"
#include "scene/map_state.h"
#include "scene/markers.h"
#include "scene/overlays.h"

namespace {

MapState StartUpView(double fieldDeg) {
    MapState state;
    state.SetView(float(DegToRad(195)), float(DegToRad(55)), float(DegToRad(fieldDeg)), 1024);
    state.SetPlace(float(DegToRad(30.5)), state.Latitude());
    state.SetPlace(state.Longitude(), float(DegToRad(59.9333333)));
    state.SetDate(2024, state.Month(), state.Day());
    state.SetDate(state.Year(), 3, state.Day());
    state.SetDate(state.Year(), state.Month(), 20);
    state.SetTime(22, state.Minute());
    return state;
}

struct Blocks {
    OverlayBuffers b;
    Blocks() {
        AllocateGridBuffers(b);
        AllocateHorizonBuffers(b);
    }
    ~Blocks() {
        FreeGridBuffers(b);
        FreeHorizonBuffers(b);
    }
};

void BM_ComputeGrid(benchmark::State& s) {
    const MapState state = StartUpView(double(s.range(0)));
    Blocks blocks;
    for (auto _ : s) {
        ComputeGrid(state, blocks.b);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ComputeGrid)->Arg(30)->Arg(29);

// The grid lines alone: what is left of the grid once the ecliptic's conversions are taken out.
void BM_ComputeGridLines(benchmark::State& s) {
    const MapState state = StartUpView(double(s.range(0)));
    Blocks blocks;
    for (auto _ : s) {
        ComputeGridLines(state, blocks.b);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ComputeGridLines)->Arg(30)->Arg(29);

void BM_ComputeHorizon(benchmark::State& s) {
    const MapState state = StartUpView(30);
    Blocks blocks;
    for (auto _ : s) {
        ComputeHorizon(state, blocks.b);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ComputeHorizon);

void BM_ComputeAllMarkers(benchmark::State& s) {
    MapState state = StartUpView(30);
    BodyMarkers markers;
    for (auto _ : s) {
        // A new minute each round, so the Earth is computed every time as in an animation.
        state.SetTime(state.Hour(), std::uint16_t((state.Minute() + 1) % 60));
        ComputeSunMoonMarkers(state, markers);
        ComputePlanetMarkers(state, markers);
        benchmark::DoNotOptimize(markers);
    }
}
BENCHMARK(BM_ComputeAllMarkers);

// Baseline: ProjectToScreen of `n` positions spread like the grid's samples.
void BM_ProjectBaseline(benchmark::State& s) {
    const MapState state = StartUpView(30);
    const int n = int(s.range(0));
    for (auto _ : s) {
        int visible = 0;
        for (int i = 0; i < n; ++i) {
            const float ra = float(i % 49) * 0.1308997f;
            const float dec = float(i / 49 % 11 - 5) * 0.2617994f;
            visible += state.ProjectToScreen(SkyPosition{ra, dec}).has_value();
        }
        benchmark::DoNotOptimize(visible);
    }
}
// The grid of the start-up view samples 11 * 49 + 25 * 6 + 80 + 48 = 817 positions; the 29-degree
// view 17 * 73 + 37 * 9 + 80 + 73 = 1727.
BENCHMARK(BM_ProjectBaseline)->Arg(817)->Arg(1727);

} // namespace
