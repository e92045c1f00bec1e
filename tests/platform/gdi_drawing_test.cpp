#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "tests/platform/gdi_test_support.h"

namespace {

constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Grey = RGB(128, 128, 128);
constexpr COLORREF Face = RGB(192, 192, 192);

} // namespace

struct LineCase {
    POINT from, to;
    Pixels lit;
};

TEST(Lines, ExcludeTheirEndPoint) {
    const LineCase cases[] = {
        {{1, 1}, {5, 1}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {{5, 1}, {1, 1}, {{5, 1}, {4, 1}, {3, 1}, {2, 1}}},
        {{2, 4}, {2, 1}, {{2, 4}, {2, 3}, {2, 2}}},
        {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        {{0, 0}, {6, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}}},
        {{3, 3}, {3, 3}, {}},
    };
    for (const LineCase& c : cases) {
        Canvas canvas(8, 8);
        SelectObject(canvas.dc, GetStockObject(WHITE_PEN));
        MoveTo(canvas.dc, c.from.x, c.from.y);
        LineTo(canvas.dc, c.to.x, c.to.y);
        EXPECT_EQ(canvas.Where(White), c.lit)
            << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
        EXPECT_EQ(GetCurrentPosition(canvas.dc), MAKELONG(WORD(c.to.x), WORD(c.to.y)));
    }
}

TEST(Lines, APolylineDrawsEveryPointButTheLast) {
    Canvas canvas(8, 8);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 127, 127));
    HGDIOBJ old = SelectObject(canvas.dc, pen);
    EXPECT_EQ(old, GetStockObject(BLACK_PEN));
    POINT points[] = {{1, 1}, {4, 1}, {4, 4}, {6, 4}};
    Polyline(canvas.dc, points, 4);
    EXPECT_EQ(canvas.Where(RGB(0, 127, 127)),
              (Pixels{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}, {4, 3}, {4, 4}, {5, 4}}));
    SelectObject(canvas.dc, old);
    EXPECT_TRUE(DeleteObject(pen));
}

TEST(Lines, ANullPenDrawsNothingAndOffSurfaceLinesAreClipped) {
    Canvas canvas(8, 8);
    SelectObject(canvas.dc, GetStockObject(NULL_PEN));
    MoveTo(canvas.dc, 0, 0);
    LineTo(canvas.dc, 7, 0);
    EXPECT_TRUE(canvas.Except(Black).empty());
    SelectObject(canvas.dc, GetStockObject(WHITE_PEN));
    MoveTo(canvas.dc, -20, -20);
    LineTo(canvas.dc, 30, 30);
    EXPECT_EQ(canvas.Where(White).size(), 8u);
}

namespace {

// The whole walk of a line from a to b (b left out), step by step, with nothing clipped: the
// reference that a clipped walk must match pixel for pixel. Calls visit(k, x, y) for each point.
template <typename Visit> void FullWalk(POINT a, POINT b, Visit visit) {
    std::int64_t k = 0;
    const std::int64_t dx = std::abs(std::int64_t(b.x) - a.x);
    const std::int64_t dy = -std::abs(std::int64_t(b.y) - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    std::int64_t err = dx + dy, x = a.x, y = a.y;
    while (x != b.x || y != b.y) {
        visit(k++, x, y);
        const std::int64_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

std::int64_t RandomCoordinate(std::mt19937& rng, int kind, int size) {
    switch (kind) {
    case 0: // on the canvas
        return std::uniform_int_distribution<int>(0, size - 1)(rng);
    case 1: // just outside
        return std::uniform_int_distribution<int>(-40, size + 40)(rng);
    case 2: // far outside
        return std::uniform_int_distribution<int>(-30000, 30000)(rng);
    default: // very far
        return std::uniform_int_distribution<int>(-400000, 400000)(rng);
    }
}

} // namespace

TEST(Lines, ClippedWalksLightExactlyThePixelsOfTheFullWalk) {
    constexpr int W = 61, H = 47;
    const RECT clipRect{6, 5, 52, 39};
    struct Pen {
        const char* name;
        int style;
        int width;
        bool clipped; // a clip rectangle inside the canvas
        // Whether the k-th point of a walk is drawn: the dot style is 3 on, 3 off.
        bool On(std::int64_t k) const { return style != PS_DOT || k % 6 < 3; }
    };
    const Pen pens[] = {{"solid", PS_SOLID, 1, false},
                        {"solid in a clip rectangle", PS_SOLID, 1, true},
                        {"dotted", PS_DOT, 1, false},
                        {"dotted in a clip rectangle", PS_DOT, 1, true},
                        {"three pixels wide", PS_SOLID, 3, false},
                        {"four pixels wide in a clip rectangle", PS_SOLID, 4, true}};
    std::mt19937 rng(1729);
    for (const Pen& pen : pens) {
        for (int i = 0; i < 160; ++i) {
            // Both ends on, near or far from the canvas, in every combination.
            const int kindA = i % 4, kindB = (i / 4) % 4;
            POINT a{int(RandomCoordinate(rng, kindA, W)), int(RandomCoordinate(rng, kindA, H))};
            POINT b{int(RandomCoordinate(rng, kindB, W)), int(RandomCoordinate(rng, kindB, H))};
            if (i % 3 == 2) {
                // Through a point of the canvas, both ends far out on either side of it.
                const POINT on{int(RandomCoordinate(rng, 0, W)), int(RandomCoordinate(rng, 0, H))};
                const int reach = kindA < 2 ? 3000 : 200000;
                const int mx = std::uniform_int_distribution<int>(-reach, reach)(rng);
                const int my = std::uniform_int_distribution<int>(-reach, reach)(rng);
                const int t = std::uniform_int_distribution<int>(1, 1000)(rng);
                a = POINT{on.x + mx, on.y + my};
                b = POINT{on.x - mx * t / 1000, on.y - my * t / 1000};
            }
            Canvas canvas(W, H);
            if (pen.clipped)
                SetDCClipRect(canvas.dc, &clipRect);
            HPEN h = CreatePen(pen.style, pen.width, White);
            HGDIOBJ old = SelectObject(canvas.dc, h);
            SetBkMode(canvas.dc, TRANSPARENT); // the gaps of a dotted line stay as they are
            MoveTo(canvas.dc, a.x, a.y);
            LineTo(canvas.dc, b.x, b.y);
            SelectObject(canvas.dc, old);
            DeleteObject(h);

            const RECT box = pen.clipped ? clipRect : RECT{0, 0, W, H};
            Pixels expected;
            const int half = pen.width / 2;
            FullWalk(a, b, [&](std::int64_t k, std::int64_t px, std::int64_t py) {
                if (!pen.On(k))
                    return;
                for (std::int64_t y = py - half; y < py - half + pen.width; ++y)
                    for (std::int64_t x = px - half; x < px - half + pen.width; ++x)
                        if (x >= box.left && x < box.right && y >= box.top && y < box.bottom)
                            expected.insert({int(x), int(y)});
            });
            ASSERT_EQ(canvas.Where(White), expected)
                << pen.name << ": " << a.x << "," << a.y << " to " << b.x << "," << b.y;
        }
    }
}

TEST(Lines, ALineBetweenTheEndsOfTheCoordinateRangeIsWalkedOnlyWhereItShows) {
    // Four thousand million steps long: walking it all would take seconds; the clipped walk
    // draws the diagonal through the canvas and the dash phase still counts every step.
    Canvas canvas(16, 16);
    SelectObject(canvas.dc, GetStockObject(WHITE_PEN));
    MoveTo(canvas.dc, -2000000000, -2000000000);
    LineTo(canvas.dc, 2000000000, 2000000000);
    Pixels diagonal;
    for (int i = 0; i < 16; ++i)
        diagonal.insert({i, i});
    EXPECT_EQ(canvas.Where(White), diagonal);
}

TEST(Rectangles, OutlineWithThePenAndFillWithTheBrushExcludingRightAndBottom) {
    Canvas canvas(10, 10, White);
    HBRUSH red = CreateSolidBrush(Red);
    SelectObject(canvas.dc, red);
    Rectangle(canvas.dc, 1, 2, 6, 7);
    Pixels outline, inside;
    for (int x = 1; x <= 5; ++x)
        for (int y = 2; y <= 6; ++y)
            (x == 1 || x == 5 || y == 2 || y == 6 ? outline : inside).insert({x, y});
    EXPECT_EQ(canvas.Where(Black), outline);
    EXPECT_EQ(canvas.Where(Red), inside);

    // Without a pen the filled area is one pixel smaller on the right and at the bottom.
    Canvas bare(10, 10, White);
    SelectObject(bare.dc, red);
    SelectObject(bare.dc, GetStockObject(NULL_PEN));
    Rectangle(bare.dc, 1, 2, 4, 5);
    EXPECT_EQ(bare.Where(Red), (Pixels{{1, 2}, {2, 2}, {1, 3}, {2, 3}}));
    EXPECT_FALSE(DeleteObject(red)); // still selected
    SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
    SelectObject(bare.dc, GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(DeleteObject(red));
}

TEST(Rectangles, FillRectCoversLeftTopToRightBottomExclusive) {
    Canvas canvas(6, 6);
    RECT r{1, 1, 3, 4};
    FillRect(canvas.dc, &r, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    EXPECT_EQ(canvas.Where(Face), (Pixels{{1, 1}, {2, 1}, {1, 2}, {2, 2}, {1, 3}, {2, 3}}));
}

TEST(Clipping, LimitsDrawingToTheClipRectangle) {
    Canvas canvas(10, 10);
    RECT clip{2, 2, 5, 4};
    SetDCClipRect(canvas.dc, &clip);
    RECT all{0, 0, 10, 10};
    FillRect(canvas.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(canvas.Where(White).size(), 6u);
    EXPECT_EQ(SetPixel(canvas.dc, 0, 0, Red), CLR_INVALID);
    RECT box;
    EXPECT_EQ(GetClipBox(canvas.dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.bottom, 4);
    SetDCClipRect(canvas.dc, nullptr);
    EXPECT_EQ(SetPixel(canvas.dc, 0, 0, Red), Red);
}

TEST(Clipping, ARegionOfTwoRectanglesClipsToTheirUnion) {
    Canvas canvas(10, 4);
    HRGN a = CreateRectRgn(0, 0, 2, 1);
    HRGN b = CreateRectRgn(5, 0, 6, 1);
    EXPECT_EQ(CombineRgn(a, a, b, RGN_OR), COMPLEXREGION);
    SelectClipRgn(canvas.dc, a);
    DeleteObject(a); // the DC keeps its own copy
    DeleteObject(b);
    SelectObject(canvas.dc, GetStockObject(WHITE_PEN));
    MoveTo(canvas.dc, 0, 0);
    LineTo(canvas.dc, 10, 0);
    EXPECT_EQ(canvas.Where(White), (Pixels{{0, 0}, {1, 0}, {5, 0}}));
}

TEST(Clipping, ADeviceOriginMovesDrawingClipAndPatternTogether) {
    // A child window drawn into its parent's pixels: its client (0, 0) is framebuffer (3, 2).
    Canvas canvas(12, 8, Face);
    SetDCDeviceOrigin(canvas.dc, 3, 2);
    RECT clip{0, 0, 4, 2};
    SetDCClipRect(canvas.dc, &clip);
    Framebuffer checker(2, 2);
    checker.setPixel(0, 0, PixelFromColor(White));
    checker.setPixel(1, 1, PixelFromColor(White));
    checker.setPixel(1, 0, PixelFromColor(Grey));
    checker.setPixel(0, 1, PixelFromColor(Grey));
    HBITMAP bitmap = CreateBitmapFromFramebuffer(checker);
    HBRUSH pattern = CreatePatternBrush(bitmap);
    DeleteObject(bitmap);
    HGDIOBJ old = SelectObject(canvas.dc, pattern);
    PatBlt(canvas.dc, -5, -5, 20, 20, PATCOPY);
    Pixels white, grey;
    for (int y = 2; y < 4; ++y)
        for (int x = 3; x < 7; ++x)
            ((x - 3 + y - 2) % 2 == 0 ? white : grey).insert({x, y});
    EXPECT_EQ(canvas.Where(White), white);
    EXPECT_EQ(canvas.Where(Grey), grey);
    SelectObject(canvas.dc, old);
    DeleteObject(pattern);
}

TEST(Mapping, AnisotropicWithANegativeViewportExtentPutsYUp) {
    Canvas canvas(100, 100);
    SetMapMode(canvas.dc, MM_ANISOTROPIC);
    SetWindowExt(canvas.dc, 2, 2);
    SetViewportExt(canvas.dc, 2, -2);
    SetViewportOrg(canvas.dc, 50, 50);
    SetPixel(canvas.dc, 0, 10, White);
    EXPECT_EQ(canvas.Where(White), (Pixels{{50, 40}}));

    POINT p[2] = {{3, 10}, {-7, -4}};
    LPtoDP(canvas.dc, p, 2);
    EXPECT_EQ(p[0].x, 53);
    EXPECT_EQ(p[0].y, 40);
    EXPECT_EQ(p[1].x, 43);
    EXPECT_EQ(p[1].y, 54);
    DPtoLP(canvas.dc, p, 2);
    EXPECT_EQ(p[1].x, -7);
    EXPECT_EQ(p[1].y, -4);

    // A line upward in logical units runs up the screen and still leaves out its end.
    MoveTo(canvas.dc, -20, 0);
    SelectObject(canvas.dc, GetStockObject(WHITE_PEN));
    LineTo(canvas.dc, -20, 3);
    EXPECT_EQ(canvas.Where(White), (Pixels{{50, 40}, {30, 50}, {30, 49}, {30, 48}}));
}

TEST(Mapping, TextModeIgnoresExtentsAndSaveRestoreBringsTheMappingBack) {
    Canvas canvas(20, 20);
    EXPECT_EQ(GetMapMode(canvas.dc), MM_TEXT);
    SetWindowExt(canvas.dc, 2, 2);
    SetViewportExt(canvas.dc, 4, 4);
    SetViewportOrg(canvas.dc, 5, 5);
    int saved = SaveDC(canvas.dc);
    SetMapMode(canvas.dc, MM_ANISOTROPIC);
    SetViewportExt(canvas.dc, 1, -1);
    ASSERT_TRUE(RestoreDC(canvas.dc, saved));
    SetPixel(canvas.dc, 1, 1, White);
    EXPECT_EQ(canvas.Where(White), (Pixels{{6, 6}}));
}

TEST(Colours, PaletteIndicesGiveTheStandardSixteenColours) {
    const std::pair<WORD, COLORREF> cases[] = {
        {0, Black},           {1, RGB(128, 0, 0)},    {7, Face},  {8, Grey}, {9, Red},
        {12, RGB(0, 0, 255)}, {14, RGB(0, 255, 255)}, {15, White}};
    Canvas canvas(1, 1);
    for (auto [index, colour] : cases) {
        EXPECT_EQ(SetPixel(canvas.dc, 0, 0, PALETTEINDEX(index)), colour) << index;
        EXPECT_EQ(canvas.At(0, 0), colour) << index;
    }
}

TEST(RasterOps, TheTernaryCodeGivesTheOperation) {
    struct Case {
        DWORD rop;
        COLORREF (*expected)(COLORREF p, COLORREF s, COLORREF d);
    };
    const Case cases[] = {
        {SRCCOPY, [](COLORREF, COLORREF s, COLORREF) { return s; }},
        {SRCPAINT, [](COLORREF, COLORREF s, COLORREF d) { return s | d; }},
        {SRCAND, [](COLORREF, COLORREF s, COLORREF d) { return s & d; }},
        {SRCINVERT, [](COLORREF, COLORREF s, COLORREF d) { return s ^ d; }},
        {NOTSRCCOPY, [](COLORREF, COLORREF s, COLORREF) { return ~s & 0xFFFFFF; }},
        {MERGECOPY, [](COLORREF p, COLORREF s, COLORREF) { return p & s; }},
        {PATINVERT, [](COLORREF p, COLORREF, COLORREF d) { return p ^ d; }},
        {DSTINVERT, [](COLORREF, COLORREF, COLORREF d) { return ~d & 0xFFFFFF; }},
        {BLACKNESS, [](COLORREF, COLORREF, COLORREF) { return COLORREF(0); }},
        {WHITENESS, [](COLORREF, COLORREF, COLORREF) { return COLORREF(0xFFFFFF); }},
        {0x00A803A9, [](COLORREF p, COLORREF s, COLORREF d) { return d & (p | s); }},
    };
    const COLORREF p = RGB(0x5A, 0xF0, 0x0F), s = RGB(0x3C, 0xCC, 0x81), d = RGB(0x66, 0xAA, 0x18);
    for (const Case& c : cases) {
        Canvas dest(1, 1, d);
        HDC mem = CreateCompatibleDC(dest.dc);
        SetPixel(mem, 0, 0, s); // the memory DC's own 1 x 1 bitmap
        HBRUSH brush = CreateSolidBrush(p);
        SelectObject(dest.dc, brush);
        BitBlt(dest.dc, 0, 0, 1, 1, mem, 0, 0, c.rop);
        EXPECT_EQ(dest.At(0, 0), c.expected(p, s, d)) << std::hex << c.rop;
        SelectObject(dest.dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(brush);
        DeleteDC(mem);
    }
}

namespace {

HBITMAP Picture(const std::vector<std::vector<COLORREF>>& rows) {
    Framebuffer f(int(rows[0].size()), int(rows.size()));
    for (int y = 0; y < f.height(); ++y)
        for (int x = 0; x < f.width(); ++x)
            f.setPixel(x, y, PixelFromColor(rows[y][x]));
    return CreateBitmapFromFramebuffer(f);
}

} // namespace

TEST(BitBlt, SrcPaintLeavesBlackSourcePixelsTransparent) {
    Canvas sky(4, 3, RGB(0, 0, 128));
    sky.fb.setPixel(1, 1, PixelFromColor(RGB(0, 64, 0)));
    HBITMAP sun = Picture({{Black, RGB(255, 255, 0), Black}, {Black, RGB(255, 0, 0), Black}});
    HDC mem = CreateCompatibleDC(sky.dc);
    HGDIOBJ old = SelectObject(mem, sun);
    BitBlt(sky.dc, 0, 0, 3, 2, mem, 0, 0, SRCPAINT);
    EXPECT_EQ(sky.At(0, 0), RGB(0, 0, 128));
    EXPECT_EQ(sky.At(1, 0), RGB(255, 255, 128));
    EXPECT_EQ(sky.At(1, 1), RGB(255, 64, 0));
    EXPECT_EQ(sky.At(2, 1), RGB(0, 0, 128));
    EXPECT_EQ(sky.At(3, 0), RGB(0, 0, 128)); // outside the copied rectangle
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(sun);
}

TEST(BitBlt, CopiesAndAddsExactlyTheSourcePixelsThatLandInsideTheClipAndTheSource) {
    // A 5 x 4 picture copied (SRCCOPY) and added (SRCPAINT) at places partly outside the clip,
    // the canvas and the picture itself; each canvas pixel is checked against the rule.
    std::vector<std::vector<COLORREF>> rows(4, std::vector<COLORREF>(5));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            rows[y][x] = RGB(BYTE(40 * x + 1), BYTE(50 * y + 2), BYTE((x * 7 + y * 3) % 256));
    HBITMAP picture = Picture(rows);
    const RECT clip{2, 1, 9, 7};
    const DWORD rops[] = {SRCCOPY, SRCPAINT};
    struct Place {
        int x, y, w, h, sx, sy;
    };
    const Place places[] = {{0, 0, 5, 4, 0, 0}, {3, 2, 5, 4, 0, 0}, {-2, -1, 5, 4, 0, 0},
                            {7, 5, 5, 4, 0, 0}, {4, 3, 4, 3, 1, 1}, {1, 1, 6, 5, -1, -1},
                            {5, 2, 5, 4, 2, 3}, {12, 2, 5, 4, 0, 0}};
    for (DWORD rop : rops) {
        for (const Place& p : places) {
            Canvas canvas(11, 9, RGB(0, 0, 128));
            SetDCClipRect(canvas.dc, &clip);
            HDC memory = CreateCompatibleDC(canvas.dc);
            HGDIOBJ old = SelectObject(memory, picture);
            BitBlt(canvas.dc, p.x, p.y, p.w, p.h, memory, p.sx, p.sy, rop);
            SelectObject(memory, old);
            DeleteDC(memory);
            for (int y = 0; y < 9; ++y)
                for (int x = 0; x < 11; ++x) {
                    COLORREF want = RGB(0, 0, 128);
                    const int px = x - p.x + p.sx, py = y - p.y + p.sy;
                    const bool inside = x >= clip.left && x < clip.right && y >= clip.top &&
                                        y < clip.bottom && x >= p.x && x < p.x + p.w && y >= p.y &&
                                        y < p.y + p.h && px >= 0 && px < 5 && py >= 0 && py < 4;
                    if (inside)
                        want = rop == SRCCOPY ? rows[py][px] : (rows[py][px] | RGB(0, 0, 128));
                    ASSERT_EQ(canvas.At(x, y), want)
                        << (rop == SRCCOPY ? "copy" : "paint") << " at " << p.x << "," << p.y
                        << " pixel " << x << "," << y;
                }
        }
    }
    DeleteObject(picture);
}

TEST(BitBlt, IntoAYUpMappingCoversTheLogicalRectangleUpward) {
    // The picture covers logical rows Y + 1 .. Y + height; its first row lands at the bottom,
    // as the platform mirrors a copy whose mapped heights differ in sign.
    Canvas canvas(6, 6);
    canvas.YUp(2, 4);
    HBITMAP bars = Picture({{Red, Red}, {White, White}});
    HDC mem = CreateCompatibleDC(canvas.dc);
    SelectObject(mem, bars);
    BitBlt(canvas.dc, 0, 0, 2, 2, mem, 0, 0, SRCCOPY);
    EXPECT_EQ(canvas.Where(Red), (Pixels{{2, 3}, {3, 3}}));
    EXPECT_EQ(canvas.Where(White), (Pixels{{2, 2}, {3, 2}}));
    DeleteDC(mem);
    DeleteObject(bars);
}

TEST(BitBlt, GrayingOperationShowsTheCheckerboardAlignedToTheOrigin) {
    // D AND (P OR S) over a light grey face: white image pixels vanish, black ones take the
    // white/grey checkerboard, whose white is where x + y is even whatever the blit's position.
    // The 8 x 8 white/grey checkerboard resource, white at its top-left pixel.
    HBITMAP checker = LoadBitmap(GetProgramInstance(), "GrayingBitmap");
    ASSERT_NE(checker, nullptr);
    HBRUSH graying = CreatePatternBrush(checker);
    DeleteObject(checker); // the brush keeps its pattern
    HBITMAP image = Picture({{Black, Black, White}, {Black, Black, White}, {White, White, Black}});

    for (POINT at : {POINT{3, 5}, POINT{4, 5}}) {
        Canvas bar(10, 10, Face);
        HDC mem = CreateCompatibleDC(bar.dc);
        HGDIOBJ oldBitmap = SelectObject(mem, image);
        UnrealizeObject(graying);
        HGDIOBJ oldBrush = SelectObject(bar.dc, graying);
        BitBlt(bar.dc, at.x, at.y, 3, 3, mem, 0, 0, 0x00A803A9);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) {
                int fx = at.x + x, fy = at.y + y;
                bool dark = (x < 2 && y < 2) || (x == 2 && y == 2);
                COLORREF want = dark && (fx + fy) % 2 == 1 ? Grey : Face;
                EXPECT_EQ(bar.At(fx, fy), want) << fx << "," << fy;
            }
        EXPECT_EQ(bar.Except(Face).size(), at.x == 3 ? 2u : 3u);
        SelectObject(bar.dc, oldBrush);
        SelectObject(mem, oldBitmap);
        DeleteDC(mem);
    }

    // A new brush origin counts once the brush is unrealized and selected again.
    Canvas shifted(4, 1, Face);
    HDC mem = CreateCompatibleDC(shifted.dc);
    HBITMAP black = Picture({{Black, Black, Black, Black}});
    SelectObject(mem, black);
    SetBrushOrg(shifted.dc, 1, 0);
    UnrealizeObject(graying);
    SelectObject(shifted.dc, graying);
    BitBlt(shifted.dc, 0, 0, 4, 1, mem, 0, 0, 0x00A803A9);
    EXPECT_EQ(shifted.Where(Grey), (Pixels{{0, 0}, {2, 0}}));
    SelectObject(shifted.dc, GetStockObject(WHITE_BRUSH));
    DeleteDC(mem);
    DeleteObject(black);
    DeleteObject(image);
    EXPECT_TRUE(DeleteObject(graying));
}

TEST(Objects, StockObjectsSurviveDeleteAndSelectAnswersThePrevious) {
    HGDIOBJ black = GetStockObject(BLACK_BRUSH);
    EXPECT_TRUE(DeleteObject(black));
    Canvas canvas(2, 1, White);
    RECT r{0, 0, 1, 1};
    FillRect(canvas.dc, &r, static_cast<HBRUSH>(black));
    EXPECT_EQ(canvas.At(0, 0), Black);
    EXPECT_EQ(SelectObject(canvas.dc, black), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH)), black);
    for (int stock :
         {WHITE_BRUSH, LTGRAY_BRUSH, BLACK_BRUSH, BLACK_PEN, WHITE_PEN, ANSI_VAR_FONT, SYSTEM_FONT})
        EXPECT_NE(GetStockObject(stock), nullptr) << stock;
    EXPECT_EQ(GetStockObject(9), nullptr);
}

TEST(Objects, ABitmapKnowsItsSizeAndLivesInOneMemoryDCAtATime) {
    Canvas screen(1, 1);
    HBITMAP b = CreateCompatibleBitmap(screen.dc, 21, 16);
    BITMAP bm;
    ASSERT_EQ(GetObject(b, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 21);
    EXPECT_EQ(bm.bmHeight, 16);
    HDC one = CreateCompatibleDC(screen.dc), two = CreateCompatibleDC(screen.dc);
    HGDIOBJ first = SelectObject(one, b);
    EXPECT_NE(first, nullptr); // the memory DC's own 1 x 1 bitmap
    EXPECT_EQ(SelectObject(two, b), nullptr);
    EXPECT_EQ(SelectObject(screen.dc, b), nullptr); // a window DC takes no bitmap
    EXPECT_FALSE(DeleteObject(b));
    SelectObject(one, first);
    EXPECT_TRUE(DeleteObject(b));
    DeleteDC(one);
    DeleteDC(two);
}
