// The paint step of the main window: draws what the last scene rebuild stored, bottom to top,
// and computes no position itself. Coordinates are logical: origin at the client centre (set
// here), y upward (set once by the set-up step on the window's own device context).
#include <algorithm>
#include <cstddef>
#include <iterator>

#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "scene/catalogue.h"
#include "window/paint_overlays.h"
#include "window/star_map_window.h"

namespace {

// The colour of a star's dot by its spectral letter.
COLORREF StarColour(char letter) {
    switch (letter) {
    case 'O':
        return RGB(0, 255, 255);
    case 'B':
    case 'A':
        return RGB(255, 255, 255);
    case 'F':
    case 'G':
        return RGB(255, 255, 0);
    case 'K':
    case 'M':
        return RGB(255, 0, 0);
    default:
        return RGB(127, 127, 127);
    }
}

struct DotPixel {
    signed char Dx, Dy;
};
// The dot of a star grows with its brightness: every star has the centre pixel, classes below 4
// a plus, below 3 the 3 x 3 square and four pixels two steps out on the diagonals, below 2 a
// cross reaching three pixels out. Offsets are logical, dy upward.
constexpr DotPixel kEveryClass[] = {{0, 0}};
constexpr DotPixel kBelow4[] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
constexpr DotPixel kBelow3[] = {{-1, -1}, {1, -1}, {-1, 1},  {1, 1},
                                {2, 2},   {2, -2}, {-2, -2}, {-2, 2}};
constexpr DotPixel kBelow2[] = {{0, 2}, {0, -2}, {2, 0}, {-2, 0}, {0, 3}, {0, -3}, {3, 0}, {-3, 0}};

template <std::size_t N>
void SetDotPixels(HDC dc, int x, int y, const DotPixel (&pixels)[N], COLORREF colour) {
    for (const DotPixel& p : pixels)
        SetPixel(dc, x + p.Dx, y + p.Dy, colour);
}

// Copies a bitmap onto the sky through a memory device context; SRCPAINT adds its coloured
// pixels and leaves the black sky under its black ones as it is, SRCAND darkens a white sky
// with a print picture's greys and leaves it under their white.
void DrawBitmap(HDC dc, HDC memory, HBITMAP bitmap, int x, int y, DWORD rop) {
    BITMAP info;
    GetObject(bitmap, sizeof info, &info);
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(dc, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, rop);
    SelectObject(memory, previous);
}

} // namespace

void DrawStarDot(HDC dc, int x, int y, int starClass, char letter) {
    DrawStarDot(dc, x, y, starClass, StarColour(letter));
}

void DrawStarDot(HDC dc, int x, int y, int starClass, COLORREF colour) {
    SetDotPixels(dc, x, y, kEveryClass, colour);
    if (starClass < 4)
        SetDotPixels(dc, x, y, kBelow4, colour);
    if (starClass < 3)
        SetDotPixels(dc, x, y, kBelow3, colour);
    if (starClass < 2)
        SetDotPixels(dc, x, y, kBelow2, colour);
}

void DrawPicture(HDC dc, HBITMAP bitmap, int x, int y, DWORD rop) {
    const HDC memory = CreateCompatibleDC(dc);
    DrawBitmap(dc, memory, bitmap, x, y, rop);
    DeleteDC(memory);
}

OverlayPaint StarMapWindow::Overlays() const {
    return OverlayPaint{State(),
                        scene_.Buffers(),
                        scene_.Markers(),
                        gridPen_.get(),
                        eclipticPen_.get(),
                        horizonPen_.get(),
                        labelFont_,
                        sunBitmap_.get(),
                        moonBitmaps_.data(),
                        planetBitmaps_.data(),
                        PaletteFor(style_)};
}

void StarMapWindow::PaintMap(HDC dc) {
    RECT client;
    GetClientRect(HWindow, &client);
    SetViewportOrg(dc, client.right >> 1, client.bottom >> 1);

    PaintStars(dc);
    const OverlayPaint overlays = Overlays();
    if (State().Layers()[Layer::Grid])
        PaintGrid(dc, overlays);
    if (State().Layers()[Layer::Horizon])
        PaintHorizon(dc, overlays);
    if (State().Layers()[Layer::Messier] && scene_.DeepSky())
        PaintDeepSky(dc);
    if (State().Layers()[Layer::Signs]) {
        // The labels of the Sun, the Moon and the planets share this style.
        SelectObject(dc, labelFont_);
        SetTextAlign(dc, TA_BASELINE | TA_CENTER);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, PaletteFor(style_).BodyLabel);
    }
    if (State().Layers()[Layer::SunMoon]) {
        PaintSun(dc, overlays);
        PaintMoon(dc, overlays);
    }
    if (State().Layers()[Layer::Planets])
        PaintPlanets(dc, overlays);
}

void StarMapWindow::PaintStars(HDC dc) {
    if (State().Layers()[Layer::Signs]) {
        SetTextColor(dc, PaletteFor(style_).StarName);
        SetTextAlign(dc, TA_BASELINE | TA_LEFT);
        SetBkMode(dc, TRANSPARENT);
    }
    scene_.Stars().ForEach([&](Object* item) { PaintStar(dc, *static_cast<StarItem*>(item)); });
}

void StarMapWindow::PaintStar(HDC dc, const StarItem& star) {
    const ChartPalette& palette = PaletteFor(style_);
    if (palette.SpectralStars)
        DrawStarDot(dc, star.X, star.Y, star.Class, star.Spectral);
    else
        DrawStarDot(dc, star.X, star.Y, star.Class, palette.Star);
    if (star.Class > 2 || !State().Layers()[Layer::Signs])
        return;
    char name[StarNameBufferSize];
    const int n = LoadStarName(instance_, star.Number, name);
    if (n <= 0)
        return;
    if (name[0] == '@') {
        // The Bayer letter, written as the Latin letter that the Symbol font draws as Greek.
        SelectObject(dc, greekFont_.get());
        TextOut(dc, star.X + 2, star.Y + 1, name + 1, 1);
        SelectObject(dc, labelFont_);
        if (n > 2)
            TextOut(dc, star.X + 12, star.Y + 1, name + 2, n - 2);
    } else {
        SelectObject(dc, labelFont_);
        TextOut(dc, star.X + 1, star.Y + 1, name, n);
    }
}

HBITMAP StarMapWindow::DeepSkyBitmap(char kind) const {
    // Past the kinds of the first seven pictures: the last, NEBULAE.
    const char* const kinds = std::begin(kDeepSkyPictureKinds);
    const char* const at = std::find(kinds, std::end(kDeepSkyPictureKinds), kind);
    return deepSkyBitmaps_[std::size_t(at - kinds)];
}

void StarMapWindow::PaintDeepSky(HDC dc) {
    scene_.DeepSky()->ForEach([&](Object* item) {
        const auto& object = *static_cast<DeepSkyItem*>(item);
        DrawPicture(dc, DeepSkyBitmap(object.Kind), object.X, object.Y,
                    PaletteFor(style_).PictureRop);
    });
}
