// The drawing a map paint does, at its real counts: star dots pixel by pixel, labels, small
// pictures through a memory DC with SRCPAINT, grid polylines; with and without a clip rectangle
// (a paint of an update area).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/host/host.h"

namespace {

// A window's framebuffer (palette indices, as windows have) or, with `direct`, 32-bit pixels.
struct Map {
    Framebuffer fb;
    HDC dc;
    Map(bool clipped, bool direct = false)
        : fb(640, 400, 0, direct ? Framebuffer::Format::Rgb32 : Framebuffer::Format::Indexed8),
          dc(CreateFramebufferDC(&fb)) {
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExt(dc, 2, 2);
        SetViewportExt(dc, 2, -2);
        SetViewportOrg(dc, 320, 200);
        if (clipped) {
            RECT update{0, 0, 640, 400};
            SetDCClipRect(dc, &update);
        }
    }
    ~Map() { DeleteDC(dc); }
};

// A fixed scatter of positions, the same every run.
std::vector<POINT> Positions(int n) {
    std::vector<POINT> p;
    std::uint32_t s = 12345;
    for (int i = 0; i < n; ++i) {
        s = s * 1103515245u + 12345u;
        int x = int((s >> 8) % 600) - 300;
        s = s * 1103515245u + 12345u;
        int y = int((s >> 8) % 360) - 180;
        p.push_back({x, y});
    }
    return p;
}

// Args: clipped, 32-bit pixels (the indexed framebuffer's baseline).
void StarDots(benchmark::State& state) {
    Map map(state.range(0) != 0, state.range(1) != 0);
    std::vector<POINT> stars = Positions(5880);
    for (auto _ : state) {
        for (const POINT& s : stars) {
            // A class-0 dot: 21 pixel calls.
            static const int dots[21][2] = {{0, 0},  {-1, 0}, {1, 0},  {0, 1}, {0, -1}, {-1, -1},
                                            {1, -1}, {-1, 1}, {1, 1},  {2, 2}, {2, -2}, {-2, -2},
                                            {-2, 2}, {0, 2},  {0, -2}, {2, 0}, {-2, 0}, {0, 3},
                                            {0, -3}, {3, 0},  {-3, 0}};
            for (const auto& d : dots)
                SetPixel(map.dc, s.x + d[0], s.y + d[1], RGB(255, 255, 255));
        }
    }
    state.SetItemsProcessed(state.iterations() * 5880 * 21);
}
BENCHMARK(StarDots)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Unit(benchmark::kMillisecond);

void StarLabels(benchmark::State& state) {
    Map map(false);
    SelectObject(map.dc, GetStockObject(ANSI_VAR_FONT));
    SetBkMode(map.dc, TRANSPARENT);
    SetTextColor(map.dc, RGB(0, 255, 0));
    SetTextAlign(map.dc, TA_BASELINE);
    std::vector<POINT> at = Positions(90);
    for (auto _ : state)
        for (const POINT& p : at)
            TextOut(map.dc, p.x + 12, p.y + 1, " Lyr, Vega", 10);
    state.SetItemsProcessed(state.iterations() * 90);
}
BENCHMARK(StarLabels)->Unit(benchmark::kMillisecond);

void Pictures(benchmark::State& state) {
    Map map(false);
    HBITMAP picture = CreateCompatibleBitmap(map.dc, 21, 21);
    std::vector<POINT> at = Positions(169);
    for (auto _ : state)
        for (const POINT& p : at) {
            HDC mem = CreateCompatibleDC(map.dc);
            HGDIOBJ old = SelectObject(mem, picture);
            BitBlt(map.dc, p.x, p.y, 21, 21, mem, 0, 0, SRCPAINT);
            SelectObject(mem, old);
            DeleteDC(mem);
        }
    state.SetItemsProcessed(state.iterations() * 169);
    DeleteObject(picture);
}
BENCHMARK(Pictures)->Unit(benchmark::kMillisecond);

void GridLines(benchmark::State& state) {
    Map map(false, state.range(0) != 0);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 127, 127));
    SelectObject(map.dc, pen);
    std::vector<POINT> line = Positions(73);
    for (auto _ : state)
        for (int i = 0; i < 54; ++i) // meridians and parallels
            Polyline(map.dc, line.data(), int(line.size()));
    SelectObject(map.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}
BENCHMARK(GridLines)->Arg(0)->Arg(1)->ArgName("direct")->Unit(benchmark::kMillisecond);

// The PNG bytes of a chart-like picture (a dark sky, 5,880 dots, grid lines) from palette
// indices, and from the same picture in 32-bit pixels (arg 1: the baseline).
void ChartPng(benchmark::State& state) {
    Map map(false, state.range(0) != 0);
    const RECT all{-320, -200, 320, 200};
    FillRect(map.dc, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
    for (const POINT& s : Positions(5880))
        SetPixel(map.dc, s.x, s.y, RGB(255, 255, 0));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 127, 127));
    SelectObject(map.dc, pen);
    std::vector<POINT> line = Positions(73);
    Polyline(map.dc, line.data(), int(line.size()));
    SelectObject(map.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
    std::vector<std::uint8_t> png;
    for (auto _ : state) {
        EncodePng(map.fb, png, nullptr);
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["png_bytes"] = double(png.size());
}
BENCHMARK(ChartPng)->Arg(0)->Arg(1)->ArgName("direct")->Unit(benchmark::kMicrosecond);

} // namespace

// The labels need the Qt rasterizer: the program's Qt application, offscreen.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_QPA_OFFSCREEN_NO_GLX", "1", 1);
    std::string error;
    if (!StartQtApplication(&argc, argv, &error)) {
        std::fprintf(stderr, "cannot start the Qt application: %s\n", error.c_str());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
