// The cost of projecting the 5,880 catalogue stars of a rebuild, against the bare cost of the three
// float trigonometric calls that a star outside the view costs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "scene/map_state.h"
#include "scene/projection.h"

namespace {

constexpr int kStars = 5880;
constexpr double kDeg = 3.14159265358979323846 / 180.0;

// Evenly spread over the whole sphere (a Fibonacci lattice), so that about as many positions fall
// inside the visible cap as its share of the sphere: a cap of 72.54 degrees holds 35 percent.
std::vector<SkyPosition> SpreadOverTheSphere() {
    std::vector<SkyPosition> positions;
    positions.reserve(kStars);
    const double golden = 3.14159265358979323846 * (3.0 - std::sqrt(5.0));
    for (int i = 0; i < kStars; ++i) {
        const double z = 1.0 - (2.0 * i + 1.0) / kStars;
        const double ra = std::fmod(golden * i, 2.0 * 3.14159265358979323846);
        positions.push_back(SkyPosition{static_cast<float>(ra), static_cast<float>(std::asin(z))});
    }
    return positions;
}

MapState InitialView() {
    MapState m;
    m.SetView(static_cast<float>(195.0 * kDeg), static_cast<float>(55.0 * kDeg),
              static_cast<float>(30.0 * kDeg), 1024);
    return m;
}

void BM_ProjectAllStars(benchmark::State& state) {
    const std::vector<SkyPosition> positions = SpreadOverTheSphere();
    const MapState m = InitialView();
    int visible = 0;
    for (auto _ : state) {
        visible = 0;
        float sum = 0.0f;
        for (const SkyPosition& p : positions) {
            if (const auto point = m.ToPlane(p)) {
                sum += point->X + point->Y;
                ++visible;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["visible"] = visible;
    state.SetItemsProcessed(state.iterations() * kStars);
}
BENCHMARK(BM_ProjectAllStars);

// Only the positions outside the visible cap: these should cost no more than the baseline.
void BM_ProjectOutOfView(benchmark::State& state) {
    const MapState m = InitialView();
    std::vector<SkyPosition> positions;
    for (const SkyPosition& p : SpreadOverTheSphere()) {
        if (!m.ToPlane(p)) {
            positions.push_back(p);
        }
    }
    for (auto _ : state) {
        int visible = 0;
        for (const SkyPosition& p : positions) {
            visible += m.ToPlane(p).has_value();
        }
        benchmark::DoNotOptimize(visible);
    }
    state.counters["positions"] = static_cast<double>(positions.size());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(positions.size()));
}
BENCHMARK(BM_ProjectOutOfView);

void BM_ProjectToScreenAllStars(benchmark::State& state) {
    const std::vector<SkyPosition> positions = SpreadOverTheSphere();
    const MapState m = InitialView();
    for (auto _ : state) {
        int sum = 0;
        for (const SkyPosition& p : positions) {
            if (const auto pixels = m.ProjectToScreen(p)) {
                sum += pixels->X + pixels->Y;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kStars);
}
BENCHMARK(BM_ProjectToScreenAllStars);

// The baseline: only sin(dec), cos(dec) and cos(ra0 - ra) in float for every position, which is
// all that Project spends on a position outside the view.
void BM_ThreeFloatTrigCallsBaseline(benchmark::State& state) {
    const std::vector<SkyPosition> positions = SpreadOverTheSphere();
    const MapState m = InitialView();
    for (auto _ : state) {
        float sum = 0.0f;
        for (const SkyPosition& p : positions) {
            sum += std::sin(p.Dec) + std::cos(p.Dec) + std::cos(m.CentreRA() - p.RA);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kStars);
}
BENCHMARK(BM_ThreeFloatTrigCallsBaseline);

} // namespace

BENCHMARK_MAIN();
