// The precise model: one topocentric apparent place (the Moon's, the dearest theory), and one
// whole `noxsky riseset --precise` run as a user starts it (the Sun with its three twilights,
// and the Moon), process start included.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "astro/precise_sky.h"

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
            state.SkipWithError("noxsky riseset failed");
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

} // namespace
