// Framebuffers of palette indices: every drawing call gives the pixels it gives on 32-bit ones,
// also once a 257th colour has turned the indices into 32-bit pixels.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/gdi.h"

namespace {

HBITMAP Gradient(int w, int h) {
    Framebuffer pixels(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.setPixel(x, y, std::uint32_t((x * 40) << 16 | (y * 50) << 8 | (x ^ y) * 9));
    return CreateBitmapFromFramebuffer(pixels);
}

// Lines (solid, dashed, wide, clipped), fills (solid, patterned, inverted), text (opaque and
// transparent), pixels and picture copies, some of them through a clip of two rectangles.
void DrawEverything(HDC dc, int extraColours) {
    const HBRUSH blue = CreateSolidBrush(RGB(0, 0, 200));
    const RECT all{0, 0, 64, 48};
    FillRect(dc, &all, blue);
    const HPEN pens[] = {CreatePen(PS_SOLID, 1, RGB(255, 255, 0)),
                         CreatePen(PS_DOT, 1, RGB(255, 0, 0)),
                         CreatePen(PS_SOLID, 3, RGB(0, 255, 0))};
    for (int i = 0; i < 3; ++i) {
        const HGDIOBJ old = SelectObject(dc, pens[i]);
        MoveToEx(dc, -10 + i, 5 * i, nullptr);
        LineTo(dc, 70, 40 - 7 * i);
        SelectObject(dc, old);
        DeleteObject(pens[i]);
    }
    const HBITMAP gradient = Gradient(9, 8);
    const HBRUSH pattern = CreatePatternBrush(gradient);
    const RECT patterned{5, 30, 30, 44};
    FillRect(dc, &patterned, pattern);
    PatBlt(dc, 40, 2, 12, 9, DSTINVERT);
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkColor(dc, RGB(128, 0, 128));
    TextOut(dc, 2, 2, "Sirius", 6);
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 20, 20, "Vega", 4);
    const HDC memory = CreateCompatibleDC(dc);
    const HGDIOBJ previous = SelectObject(memory, gradient);
    BitBlt(dc, 50, 30, 9, 8, memory, 0, 0, SRCCOPY);
    BitBlt(dc, 44, 36, 9, 8, memory, 0, 0, SRCPAINT);
    SelectObject(memory, previous);
    DeleteDC(memory);
    const HRGN a = CreateRectRgn(0, 0, 20, 20), b = CreateRectRgn(30, 10, 60, 40);
    CombineRgn(a, a, b, RGN_OR);
    SelectClipRgn(dc, a);
    FillRect(dc, &patterned, blue);
    MoveToEx(dc, 0, 47, nullptr);
    LineTo(dc, 63, 0);
    SelectClipRgn(dc, nullptr);
    for (int i = 0; i < extraColours; ++i)
        SetPixel(dc, i % 64, 44 + i / 64, RGB(BYTE(i), BYTE(i * 3), BYTE(255 - i)));
    DeleteObject(a);
    DeleteObject(b);
    DeleteObject(pattern);
    DeleteObject(gradient);
    DeleteObject(blue);
}

} // namespace

TEST(IndexedFramebuffer, DrawsThePixelsOfA32BitOneAndTurns32BitAtThe257thColour) {
    for (const int extra : {0, 20, 256}) {
        Framebuffer direct(64, 48), indexed(64, 48, 0, Framebuffer::Format::Indexed8);
        for (Framebuffer* f : {&direct, &indexed}) {
            const HDC dc = CreateFramebufferDC(f);
            DrawEverything(dc, extra);
            DeleteDC(dc);
        }
        EXPECT_EQ(indexed.indexed(), extra < 256) << extra;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(indexed.pixel(x, y), direct.pixel(x, y))
                    << "extra colours " << extra << " at " << x << "," << y;
    }
}

TEST(IndexedFramebuffer, FillingOrResizingStartsThePaletteAgainAndResizingKeepsWhatFits) {
    Framebuffer f(300, 2, 0x102030, Framebuffer::Format::Indexed8);
    for (int x = 0; x < 300; ++x)
        f.setPixel(x, 1, std::uint32_t(x) * 0x010101);
    ASSERT_FALSE(f.indexed()); // 300 colours
    f.fill(0x445566);
    EXPECT_TRUE(f.indexed());
    EXPECT_EQ(f.paletteSize(), 1);
    f.setPixel(3, 1, 0xABCDEF);
    f.resizeKeeping(5, 4);
    ASSERT_TRUE(f.indexed());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            const std::uint32_t expected = y >= 2 ? 0 : x == 3 && y == 1 ? 0xABCDEF : 0x445566;
            EXPECT_EQ(f.pixel(x, y), expected) << x << "," << y;
        }
    std::uint32_t row[5];
    f.readSpan(1, 0, 5, row);
    EXPECT_EQ(row[3], 0xABCDEFu);
    EXPECT_EQ(f.data()[5 + 3], 0xABCDEFu); // 32-bit access turns it into 32 bits
    EXPECT_FALSE(f.indexed());
}

TEST(IndexedFramebuffer, ResizingOneTurned32BitKeepsItsPixelsAndAnEmptyOneResizes) {
    Framebuffer f(300, 2, 0, Framebuffer::Format::Indexed8);
    for (int x = 0; x < 300; ++x)
        f.setPixel(x, 1, std::uint32_t(x) * 0x010101);
    ASSERT_FALSE(f.indexed()); // 300 colours
    f.resizeKeeping(280, 3);
    for (int x = 0; x < 280; ++x) {
        ASSERT_EQ(f.pixel(x, 1), std::uint32_t(x) * 0x010101) << x;
        ASSERT_EQ(f.pixel(x, 2), 0u) << x;
    }
    // From no columns (or no rows) to some: nothing to keep, all black.
    for (const auto& [w, h] : {std::pair{0, 40}, std::pair{40, 0}}) {
        Framebuffer e(w, h, 0, Framebuffer::Format::Indexed8);
        e.resizeKeeping(8, 50);
        EXPECT_EQ(e.pixel(7, 49), 0u);
    }
}

TEST(IndexedFramebuffer, KnowsWhichTilesWereDrawnSinceAWholeFill) {
    Framebuffer fb(300, 100, 0, Framebuffer::Format::Indexed8);
    EXPECT_TRUE(fb.drawnIn(0, 0, 1, 1)) << "untracked: everything counts as drawn";
    fb.fill(0x123456);
    EXPECT_TRUE(fb.filledSince());
    EXPECT_EQ(fb.filledValue(), 0x123456u);
    EXPECT_FALSE(fb.drawnIn(0, 0, 300, 100));
    fb.setPixel(130, 40, 0xFFFFFF);      // tile (2, 2)
    fb.fillSpan(90, 250, 260, 0xFF0000); // tile (3, 5)
    EXPECT_TRUE(fb.drawnIn(128, 32, 192, 48));
    EXPECT_TRUE(fb.drawnIn(255, 90, 256, 91));
    EXPECT_FALSE(fb.drawnIn(0, 0, 128, 100)) << "the tiles left of them";
    EXPECT_FALSE(fb.drawnIn(192, 0, 300, 80));
    fb.forgetDrawn();
    EXPECT_FALSE(fb.filledSince());
    EXPECT_FALSE(fb.drawnIn(0, 0, 300, 100));
    (void)fb.indices(); // written who knows where
    EXPECT_TRUE(fb.drawnIn(0, 0, 1, 1));
    fb.forgetDrawn();
    fb.resize(10, 10);
    EXPECT_TRUE(fb.drawnIn(0, 0, 1, 1)) << "a resize draws everything";
}
