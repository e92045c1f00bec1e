// The nine body positions (Sun, Moon, seven planets) for one instant, as a change of date or time
// computes them; and the seven planets alone with the Earth computed for each call.
#include <benchmark/benchmark.h>

#include "astro/astro.h"

namespace {

void NineBodiesForOneInstant(benchmark::State& state) {
    float day = 1.25f;
    for (auto _ : state) {
        float ra, dec, phase;
        SunPosition(2024, 3, day, ra, dec);
        benchmark::DoNotOptimize(ra);
        benchmark::DoNotOptimize(dec);
        MoonPosition(2024, 3, day, ra, dec, phase);
        benchmark::DoNotOptimize(ra);
        benchmark::DoNotOptimize(dec);
        benchmark::DoNotOptimize(phase);
        for (int planet = 1; planet <= 7; ++planet) {
            double pra, pdec;
            PlanetPosition(planet, 2024, 3, day, pra, pdec);
            benchmark::DoNotOptimize(pra);
            benchmark::DoNotOptimize(pdec);
        }
        // A new instant each round, so that the Earth is computed once per round as in use.
        day += 1.0f / 64;
        if (day > 28) {
            day = 1.25f;
        }
    }
}
BENCHMARK(NineBodiesForOneInstant);

void SunAlone(benchmark::State& state) {
    for (auto _ : state) {
        float ra, dec;
        SunPosition(2024, 3, 1.25f, ra, dec);
        benchmark::DoNotOptimize(ra);
        benchmark::DoNotOptimize(dec);
    }
}
BENCHMARK(SunAlone);

void MoonAlone(benchmark::State& state) {
    for (auto _ : state) {
        float ra, dec, phase;
        MoonPosition(2024, 3, 1.25f, ra, dec, phase);
        benchmark::DoNotOptimize(ra);
        benchmark::DoNotOptimize(phase);
    }
}
BENCHMARK(MoonAlone);

void PlanetWithCachedEarth(benchmark::State& state) {
    double ra, dec;
    PlanetPosition(4, 2024, 3, 1.25f, ra, dec);
    for (auto _ : state) {
        PlanetPosition(4, 2024, 3, 1.25f, ra, dec);
        benchmark::DoNotOptimize(ra);
        benchmark::DoNotOptimize(dec);
    }
}
BENCHMARK(PlanetWithCachedEarth);

} // namespace
