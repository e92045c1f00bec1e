// What one scene rebuild costs in catalogue reading: every star record through a lock, and the
// names of the stars that get a label.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "scene/catalogue.h"

namespace {

void BM_ReadAllStars(benchmark::State& state) {
    const HGLOBAL stars = LoadStarsResource(nullptr);
    for (auto _ : state) {
        CatalogueLock lock(stars);
        float sum = 0.0f;
        for (int n = 1; n <= StarCount; ++n) {
            const StarRecord r = lock.Star(n);
            sum += r.Position.RA + r.Position.Dec + float(r.Class);
        }
        benchmark::DoNotOptimize(sum);
    }
    FreeResource(stars);
    state.SetItemsProcessed(state.iterations() * StarCount);
}
BENCHMARK(BM_ReadAllStars);

void BM_ReadAllDeepSky(benchmark::State& state) {
    const HGLOBAL messier = LoadMessierResource(nullptr);
    for (auto _ : state) {
        CatalogueLock lock(messier);
        int sum = 0;
        for (int n = 1; n <= DeepSkyCount; ++n) {
            sum += lock.DeepSky(n).NameLength;
        }
        benchmark::DoNotOptimize(sum);
    }
    FreeResource(messier);
    state.SetItemsProcessed(state.iterations() * DeepSkyCount);
}
BENCHMARK(BM_ReadAllDeepSky);

// The labels of one paint: the names of the stars of classes 0 to 2.
void BM_LoadLabelNames(benchmark::State& state) {
    const HGLOBAL stars = LoadStarsResource(nullptr);
    std::vector<int> labelled;
    {
        CatalogueLock lock(stars);
        for (int n = 1; n <= StarCount; ++n) {
            if (lock.Star(n).Class <= 2) {
                labelled.push_back(n);
            }
        }
    }
    for (auto _ : state) {
        int total = 0;
        for (const int n : labelled) {
            char name[StarNameBufferSize];
            total += LoadStarName(nullptr, n, name);
        }
        benchmark::DoNotOptimize(total);
    }
    FreeResource(stars);
    state.SetItemsProcessed(state.iterations() * std::int64_t(labelled.size()));
}
BENCHMARK(BM_LoadLabelNames);

} // namespace
