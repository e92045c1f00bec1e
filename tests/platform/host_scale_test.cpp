// A screen of two device pixels per window pixel: the host shows each pixel of the window
// manager's frames as a 2 x 2 block, with no smoothing, while the window manager keeps counting
// window pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "platform/gdi/gdi.h"
#include "platform/host/host.h"
#include "platform/host/host_testing.h"
#include "tests/platform/wm_recorder.h"

namespace {

TEST(HostScale, AFramebufferPixelIsAWholeBlockOfDevicePixels) {
    Recorder::Register("SCALED", CS_HREDRAW | CS_VREDRAW,
                       static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    HWND h = CreateWindow("SCALED", "Scaled", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 200, 150,
                          nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(IsWindow(h));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640); // logical pixels
    UpdateWindow(h);
    HDC dc = GetDC(h);
    SetPixel(dc, 7, 9, RGB(255, 0, 0));
    ReleaseDC(h, dc);
    DispatchPendingMessages();
    QCoreApplication::processEvents();
    QPixmap grabbed = HostSurfaceWidget(h)->grab(HostClientRect(h));
    EXPECT_EQ(grabbed.devicePixelRatio(), 2.0);
    QImage shown = grabbed.toImage();
    RECT c;
    GetClientRect(h, &c);
    ASSERT_EQ(shown.size(), QSize(2 * c.right, 2 * c.bottom));
    for (int y = 16; y <= 21; ++y)
        for (int x = 12; x <= 17; ++x) {
            bool red = x >= 14 && x <= 15 && y >= 18 && y <= 19;
            EXPECT_EQ(shown.pixel(x, y) & 0xFFFFFF, red ? 0xFF0000u : 0x000000u) << x << "," << y;
        }
    DestroyWindow(h);
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    char dir[] = "/tmp/noxtel-scale-XXXXXX";
    if (!mkdtemp(dir))
        return 1;
    setenv("XDG_RUNTIME_DIR", dir, 1);
    std::string config = std::string(dir) + "/screens.json";
    if (FILE* f = std::fopen(config.c_str(), "w")) {
        std::fputs(R"({"screens":[{"name":"HIDPI","x":0,"y":0,"width":640,"height":480,)"
                   R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":2}]})",
                   f);
        std::fclose(f);
    }
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
    setenv("QT_QPA_OFFSCREEN_NO_GLX", "1", 1);
    std::string error;
    if (!StartWindowHost(&argc, argv, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    int result = RUN_ALL_TESTS();
    std::remove(config.c_str());
    std::remove(dir);
    return result;
}
