// The window manager's costs that every frame of the planetarium pays: dispatching a message,
// the round trip of a posted one, and a full erase-and-paint of a main-window-sized client.
#include <benchmark/benchmark.h>

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "platform/user/user_testing.h"

namespace {

LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_USER)
        return 1;
    return DefWindowProc(h, m, w, l);
}

HWND MakeWindow(UINT classStyle, int width, int height) {
    ResetWindowManagerForTesting();
    WNDCLASS wc;
    wc.style = classStyle;
    wc.lpfnWndProc = &Proc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = "BENCH";
    RegisterClass(&wc);
    HWND h = CreateWindow("BENCH", "bench", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                          nullptr, nullptr, nullptr);
    DispatchPendingMessages();
    return h;
}

void BM_SendMessage(benchmark::State& state) {
    HWND h = MakeWindow(0, 64, 64);
    for (auto _ : state)
        benchmark::DoNotOptimize(SendMessage(h, WM_USER, 0, 0));
}
BENCHMARK(BM_SendMessage);

void BM_PostAndDispatch(benchmark::State& state) {
    HWND h = MakeWindow(0, 64, 64);
    MSG m;
    for (auto _ : state) {
        PostMessage(h, WM_USER, 0, 0);
        PeekMessage(&m, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD);
        benchmark::DoNotOptimize(DispatchMessage(&m));
    }
}
BENCHMARK(BM_PostAndDispatch);

// InvalidateRect with erasing and UpdateWindow, as every scene rebuild does: the class brush
// fills the whole client area of a 1024 x 768 window through its own DC.
void BM_EraseAndPaintWholeClient(benchmark::State& state) {
    HWND h = MakeWindow(CS_OWNDC, 1024, 768);
    for (auto _ : state) {
        InvalidateRect(h, nullptr, TRUE);
        UpdateWindow(h);
    }
    state.SetItemsProcessed(state.iterations() * 1024 * 768);
}
BENCHMARK(BM_EraseAndPaintWholeClient);

} // namespace

BENCHMARK_MAIN();
