// The precise model: one topocentric apparent place (the Moon's, the dearest theory), the same
// from the model of a span, and whole `noxsky riseset --precise` runs as a user starts them (the
// Sun with its three twilights, and the Moon, on one day; a year of the Sun's days in one
// process, to set beside PyEphem's 0.24 s for the same work), process start included;
// a year of events searched, in the process and as `noxsky events` runs, and one
// `noxsky plot`.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "astro/precise_sky.h"
#include "astro/sky_events.h"

extern char** environ;

namespace {

void PreciseMoonOnTheGround(benchmark::State& state) {
    const auto model = MakePreciseSkyModel();
    const GeoPlace oslo{10.75, 59.9};
    double day = 60482.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(model->Body(SolarBody::Moon, day, &oslo));
        day += 1.0 / 144;
    }
}
BENCHMARK(PreciseMoonOnTheGround);

void PreciseSunOnTheGroundOverASpan(benchmark::State& state) {
    const auto model = MakePreciseSkyModel();
    const auto span = model->ForSpan(60482.0, 60482.0 + 365);
    const GeoPlace oslo{10.75, 59.9};
    double day = 60482.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(span->Body(SolarBody::Sun, day, &oslo));
        day += 1.0 / 144;
        if (day > 60482.0 + 365)
            day = 60482.0;
    }
}
BENCHMARK(PreciseSunOnTheGroundOverASpan);

void RunNoxsky(benchmark::State& state, std::vector<std::string> args) {
    args.insert(args.begin(), NOXSKY_PATH);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, NOXSKY_PATH, &quiet, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("noxsky does not start");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("noxsky failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&quiet);
}

void RiseSetPreciseSun(benchmark::State& state) {
    RunNoxsky(state, {"riseset", "Sun", "--date", "2024-03-20", "--place", "10.75,59.9", "--utc",
                      "--tsv"});
}
BENCHMARK(RiseSetPreciseSun)->Unit(benchmark::kMillisecond);

void RiseSetPreciseMoon(benchmark::State& state) {
    RunNoxsky(state, {"riseset", "Moon", "--date", "2024-03-20", "--place", "10.75,59.9", "--utc",
                      "--tsv"});
}
BENCHMARK(RiseSetPreciseMoon)->Unit(benchmark::kMillisecond);

void RiseSetPreciseSunForAYear(benchmark::State& state) {
    RunNoxsky(state, {"riseset", "Sun", "--date", "2025-01-01", "--days", "365", "--place",
                      "13.4,52.5", "--utc", "--tsv"});
}
BENCHMARK(RiseSetPreciseSunForAYear)->Unit(benchmark::kMillisecond);

// A year of events with a handful of bright stars near the ecliptic (the command takes those
// of the name table).
void EventsOfAYear(benchmark::State& state) {
    const auto model = MakePreciseSkyModel();
    EventSearch search;
    search.Start = 61406; // 2027-01-01
    search.End = search.Start + 365;
    search.Stars = {{"Aldebaran", 1.2039309, 0.2881416},
                    {"Regulus", 2.6544717, 0.2088671},
                    {"Spica", 3.5133172, -0.1948018},
                    {"Antares", 4.3171098, -0.4613244}};
    for (auto _ : state)
        benchmark::DoNotOptimize(FindSkyEvents(*model, search));
}
BENCHMARK(EventsOfAYear)->Unit(benchmark::kMillisecond);

void EventsCommandOfAYear(benchmark::State& state) {
    RunNoxsky(state, {"events", "--from", "2027-01-01", "--to", "2027-12-31", "--tsv"});
}
BENCHMARK(EventsCommandOfAYear)->Unit(benchmark::kMillisecond);

void EventsCommandOfAYearAtAPlace(benchmark::State& state) {
    RunNoxsky(state, {"events", "--from", "2027-01-01", "--to", "2027-12-31", "--place", "31.2,30",
                      "--tsv"});
}
BENCHMARK(EventsCommandOfAYearAtAPlace)->Unit(benchmark::kMillisecond);

void PlotCommand(benchmark::State& state) {
    const char* folder = std::getenv("TMPDIR");
    const std::string output = std::string(folder ? folder : "/tmp") + "/noxsky_bench_plot.png";
    RunNoxsky(state, {"plot", "--output", output, "Sun", "Moon", "Jupiter", "Vega", "--date",
                      "2027-01-04", "--place", "10.75,59.9"});
    std::remove(output.c_str());
}
BENCHMARK(PlotCommand)->Unit(benchmark::kMillisecond);

} // namespace
