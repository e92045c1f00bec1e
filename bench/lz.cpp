// The distribution's LZ format: compressing and expanding a program-sized file (the installer
// expands about 13 MB for NOXTEL.EXE), on text-like and on incompressible data.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/lz/szdd.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Data like a program's: runs of repeated pieces with noise between them.
Bytes ProgramLike(std::size_t n) {
    std::mt19937 generator(1);
    Bytes out;
    out.reserve(n);
    while (out.size() < n) {
        if (generator() % 3 == 0 && out.size() > 64) {
            std::size_t from =
                out.size() - 1 - generator() % std::min<std::size_t>(out.size() - 1, 4000);
            std::size_t length = 3 + generator() % 30;
            for (std::size_t i = 0; i < length && out.size() < n; ++i)
                out.push_back(out[from + i]);
        } else {
            out.push_back(std::uint8_t(generator() % 64));
        }
    }
    return out;
}

Bytes Noise(std::size_t n) {
    std::mt19937 generator(2);
    Bytes out(n);
    for (auto& b : out)
        b = std::uint8_t(generator());
    return out;
}

void Expand(benchmark::State& state, const Bytes& data) {
    Bytes packed = lz::CompressSzdd(data, 'E');
    std::vector<std::uint8_t> out(65536);
    for (auto _ : state) {
        lz::MemorySource body(std::span<const std::uint8_t>(packed).subspan(lz::SzddHeaderSize));
        lz::SzddExpander expander(body, std::uint32_t(data.size()));
        while (expander.Read(out.data(), out.size()) > 0) {
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(data.size()));
    state.counters["ratio"] = double(packed.size()) / double(data.size());
}

void Compress(benchmark::State& state, const Bytes& data) {
    for (auto _ : state)
        benchmark::DoNotOptimize(lz::CompressSzdd(data, 'E'));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(data.size()));
}

const Bytes& ProgramData() {
    static const Bytes data = ProgramLike(4 << 20);
    return data;
}
const Bytes& NoiseData() {
    static const Bytes data = Noise(4 << 20);
    return data;
}

void BM_ExpandProgramLike(benchmark::State& state) {
    Expand(state, ProgramData());
}
void BM_ExpandNoise(benchmark::State& state) {
    Expand(state, NoiseData());
}
void BM_CompressProgramLike(benchmark::State& state) {
    Compress(state, ProgramData());
}
void BM_CompressNoise(benchmark::State& state) {
    Compress(state, NoiseData());
}

BENCHMARK(BM_ExpandProgramLike)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandNoise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompressProgramLike)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompressNoise)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
