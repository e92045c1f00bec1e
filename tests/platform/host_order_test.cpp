// The order of starting: text needs no Qt at all, so it draws before the program's one Qt
// application exists, makes none, and draws the same pixels once the application and the window
// host have started on it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <cstdlib>

#include "platform/gdi/rasterizer.h"
#include "platform/host/host.h"
#include "platform/host/host_testing.h"
#include "platform/user/headless.h"
#include "tests/platform/gdi_test_support.h"
#include "tests/platform/wm_recorder.h"

namespace {

const char kSans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

raster::TextMask Vega(int font) {
    const char32_t text[] = U"Vega";
    return raster::GetRasterizer()->RenderText(font, text, 4);
}

bool DrawsVega() {
    Canvas c(60, 20);
    SelectObject(c.dc, GetStockObject(ANSI_VAR_FONT));
    SetTextColor(c.dc, RGB(255, 255, 255));
    SetBkMode(c.dc, TRANSPARENT);
    bool drawn = TextOut(c.dc, 2, 2, "Vega", 4);
    return drawn && !c.Where(RGB(255, 255, 255)).empty();
}

TEST(HostStartOrder, TextDrawsWithoutQtAndTheHostStartsOnTheOneApplication) {
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_TRUE(DrawsVega());
    EXPECT_EQ(QCoreApplication::instance(), nullptr); // the drawing layer made none
    std::string error;
    raster::FontRequest request;
    request.file = kSans;
    request.pixelSize = 13;
    int before = raster::GetRasterizer()->OpenFont(request, &error);
    ASSERT_NE(before, 0) << error;
    raster::TextMask first = Vega(before);

    ASSERT_TRUE(StartQtApplication(nullptr, nullptr, &error)) << error;
    QCoreApplication* application = QCoreApplication::instance();
    ASSERT_NE(qobject_cast<QApplication*>(application), nullptr);
    EXPECT_TRUE(DrawsVega());

    ASSERT_TRUE(StartWindowHost(nullptr, nullptr, &error)) << error;
    EXPECT_TRUE(WindowHostRunning());
    EXPECT_EQ(QCoreApplication::instance(), application); // not replaced

    raster::TextMask again = Vega(before);
    EXPECT_EQ(again.width, first.width);
    EXPECT_EQ(again.coverage, first.coverage);

    Recorder::Register("AFTERTEXT");
    HWND h = CreateWindow("AFTERTEXT", "Shown", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150,
                          nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(IsWindow(h));
    DispatchPendingMessages(); // the window manager shows what it composed when idle
    QWidget* surface = HostSurfaceWidget(h);
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->isVisible());
    DestroyWindow(h);
}

} // namespace
