// Text drawn before the window host starts: the drawing layer opens a plain Qt application for
// its fonts, and the host must still start on a widget application, with the same glyphs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "platform/host/host.h"
#include "platform/host/host_testing.h"
#include "platform/host/raster.h"
#include "tests/platform/gdi_test_support.h"
#include "tests/platform/wm_recorder.h"

namespace {

const char kSans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

raster::TextMask Vega(int font) {
    const char32_t text[] = U"Vega";
    return raster::RenderText(font, text, 4);
}

TEST(HostStartOrder, TextDrawnFirstKeepsItsGlyphsAndTheHostStillStarts) {
    Canvas c(60, 20);
    SelectObject(c.dc, GetStockObject(ANSI_VAR_FONT));
    SetTextColor(c.dc, RGB(255, 255, 255));
    SetBkMode(c.dc, TRANSPARENT);
    TextOut(c.dc, 2, 2, "Vega", 4);
    ASSERT_FALSE(c.Where(RGB(255, 255, 255)).empty());
    ASSERT_NE(QCoreApplication::instance(), nullptr); // the drawing layer's own
    ASSERT_EQ(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
    std::string error;
    raster::FontRequest request;
    request.file = kSans;
    request.pixelSize = 13;
    int before = raster::OpenFont(request, &error);
    ASSERT_NE(before, 0) << error;
    raster::TextMask first = Vega(before);

    ASSERT_TRUE(StartWindowHost(nullptr, nullptr, &error)) << error;
    EXPECT_TRUE(WindowHostRunning());
    EXPECT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);

    // A font opened before the change draws as it did; one opened after it finds its file.
    raster::TextMask again = Vega(before);
    EXPECT_EQ(again.width, first.width);
    EXPECT_EQ(again.coverage, first.coverage);
    request.pixelSize = 17;
    EXPECT_NE(raster::OpenFont(request, &error), 0) << error;

    Recorder::Register("AFTERTEXT");
    HWND h = CreateWindow("AFTERTEXT", "Shown", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150,
                          nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(IsWindow(h));
    QWidget* client = HostClientWidget(h);
    ASSERT_NE(client, nullptr);
    EXPECT_TRUE(client->window()->isVisible());
    DestroyWindow(h);
}

} // namespace
