// Painting the overlays and bodies into a framebuffer with the window's y-up mapping: the ecliptic
// only while a body layer is shown, the Moon picture by phase, the planet pictures, and the erasing
// helpers that leave a black sky.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "astro/angles.h"
#include "astro/coordinates.h"
#include "platform/gdi/framebuffer.h"
#include "platform/gdi/gdi.h"
#include "scene/map_state.h"
#include "scene/markers.h"
#include "scene/overlays.h"
#include "window/paint_overlays.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr COLORREF kGridColour = RGB(0, 127, 127);
constexpr COLORREF kEclipticColour = RGB(127, 127, 0);
constexpr COLORREF kHorizonColour = RGB(0, 127, 0);

HBITMAP SolidBitmap(int size, COLORREF colour) {
    return CreateBitmapFromFramebuffer(Framebuffer(size, size, PixelFromColor(colour)));
}

// A window's worth of sky: a framebuffer with the map's mapping (one unit per pixel, y upward,
// origin at the centre), the view of the start-up step, the overlay blocks, the pens and the
// label font of the window, and pictures in colours of their own.
class PaintedSky : public ::testing::Test {
  protected:
    PaintedSky() : pixels(kWidth, kHeight) {
        dc = CreateFramebufferDC(&pixels);
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExt(dc, 2, 2);
        SetViewportExt(dc, 2, -2);
        SetViewportOrg(dc, kWidth >> 1, kHeight >> 1);

        state.SetView(float(DegToRad(195)), float(DegToRad(55)), float(DegToRad(30)), kWidth);
        state.Longitude = float(DegToRad(30.5));
        state.Latitude = float(DegToRad(JoinAngle(59, 56, 0)));
        state.Year = 2024;
        state.Month = 3;
        state.Day = 20;
        state.Hour = 22;
        EXPECT_TRUE(AllocateGridBuffers(buffers));
        EXPECT_TRUE(AllocateHorizonBuffers(buffers));

        gridPen = CreatePen(PS_SOLID, 1, kGridColour);
        eclipticPen = CreatePen(PS_SOLID, 1, kEclipticColour);
        horizonPen = CreatePen(PS_SOLID, 1, kHorizonColour);
        sun = SolidBitmap(21, RGB(255, 200, 0));
        for (int i = 0; i < 7; ++i) {
            moons[i] = SolidBitmap(21, RGB(10 + i, 20, 30));
        }
        for (int p = 1; p <= 7; ++p) {
            planets[p] = SolidBitmap(16, RGB(100 + p, 40, 50));
        }
    }
    ~PaintedSky() override {
        FreeGridBuffers(buffers);
        FreeHorizonBuffers(buffers);
        for (HGDIOBJ object :
             {HGDIOBJ(gridPen), HGDIOBJ(eclipticPen), HGDIOBJ(horizonPen), HGDIOBJ(sun)}) {
            DeleteObject(object);
        }
        for (HBITMAP b : moons) {
            DeleteObject(b);
        }
        for (int p = 1; p <= 7; ++p) {
            DeleteObject(planets[p]);
        }
        DeleteDC(dc);
    }

    OverlayPaint Paint() const {
        return OverlayPaint{state,
                            buffers,
                            markers,
                            gridPen,
                            eclipticPen,
                            horizonPen,
                            static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT)),
                            sun,
                            moons,
                            planets};
    }

    int Count(COLORREF colour) const {
        const std::uint32_t wanted = PixelFromColor(colour);
        int n = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                n += pixels.pixel(x, y) == wanted;
            }
        }
        return n;
    }
    int CountNonBlack() const {
        int n = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                n += pixels.pixel(x, y) != 0;
            }
        }
        return n;
    }

    // Centres the view on the south point of the horizon.
    void LookSouth() {
        const double lst = HorizonSiderealTime(state);
        double ra = 0;
        double dec = 0;
        HorizontalToEquatorial(0, 0, state.Latitude, lst, ra, dec);
        state.SetView(float(ra), float(dec), float(DegToRad(30)), kWidth);
    }

    Framebuffer pixels;
    HDC dc = nullptr;
    MapState state;
    OverlayBuffers buffers;
    BodyMarkers markers;
    HPEN gridPen = nullptr;
    HPEN eclipticPen = nullptr;
    HPEN horizonPen = nullptr;
    HBITMAP sun = nullptr;
    HBITMAP moons[7] = {};
    HBITMAP planets[8] = {};
};

TEST_F(PaintedSky, TheEclipticIsDrawnOnlyWhileABodyLayerIsShown) {
    state.SetView(0.0f, 0.0f, float(DegToRad(30)), kWidth); // the equinox, on the ecliptic
    ComputeGrid(state, buffers);
    PaintGrid(dc, Paint());
    EXPECT_GT(Count(kGridColour), 1000);
    EXPECT_GT(Count(RGB(0, 255, 255)), 0); // the labels
    EXPECT_EQ(Count(kEclipticColour), 0);

    for (auto shown : {&MapState::ShowPlanets, &MapState::ShowSunMoon}) {
        pixels.fill(0);
        state.ShowPlanets = state.ShowSunMoon = 0;
        state.*shown = 1;
        PaintGrid(dc, Paint());
        EXPECT_GT(Count(kEclipticColour), 100);
    }
}

TEST_F(PaintedSky, EraseHorizonLeavesNoHorizonPixel) {
    LookSouth();
    ComputeHorizon(state, buffers);
    PaintHorizon(dc, Paint());
    EXPECT_GT(Count(kHorizonColour), 300);
    EXPECT_GT(Count(RGB(0, 255, 0)), 0); // the letter S
    EraseHorizon(dc, Paint());
    EXPECT_EQ(CountNonBlack(), 0);
}

TEST(MoonPicture, FollowsThePhaseThresholds) {
    const struct {
        float phase;
        const char* name;
    } cases[] = {{0.9f, "MOON"},     {-0.9f, "MOON"},    {0.876f, "MOON"},   {0.875f, "MOON34"},
                 {-0.7f, "MOON_34"}, {0.625f, "MOON12"}, {-0.5f, "MOON_12"}, {0.375f, "MOON14"},
                 {0.1f, "MOON14"},   {-0.1f, "MOON_14"}, {0.0f, "MOON_14"}};
    for (const auto& c : cases) {
        EXPECT_STREQ(MoonBitmapName(c.phase), c.name) << c.phase;
    }
}

TEST_F(PaintedSky, TheMoonIsDrawnWithThePictureOfItsPhaseAtItsCorner) {
    markers.MoonMarker.Visible = 1;
    markers.MoonMarker.X = -10;
    markers.MoonMarker.Y = -10;
    for (float phase : {0.9f, 0.7f, -0.5f, 0.0f}) {
        pixels.fill(0);
        markers.MoonPhase = phase;
        PaintMoon(dc, Paint());
        const COLORREF colour = RGB(10 + MoonBitmapIndex(phase), 20, 30);
        EXPECT_EQ(Count(colour), 21 * 21) << phase;
        EXPECT_EQ(CountNonBlack(), 21 * 21) << phase;
        EXPECT_EQ(pixels.pixel(kWidth / 2, kHeight / 2), PixelFromColor(colour));
    }
    markers.MoonMarker.Visible = 0;
    pixels.fill(0);
    PaintMoon(dc, Paint());
    EXPECT_EQ(CountNonBlack(), 0);
}

TEST_F(PaintedSky, OnlyVisiblePlanetsAreDrawnAndEraseRectRemovesThem) {
    for (int p = 1; p <= 7; ++p) {
        markers.PlanetMarkers[p].Visible = p % 2;
        markers.PlanetMarkers[p].X = std::int16_t(-200 + 50 * p);
        markers.PlanetMarkers[p].Y = -8;
    }
    PaintPlanets(dc, Paint());
    for (int p = 1; p <= 7; ++p) {
        EXPECT_EQ(Count(RGB(100 + p, 40, 50)), p % 2 ? 16 * 16 : 0) << p;
    }
    EXPECT_EQ(CountNonBlack(), 4 * 16 * 16); // no labels while the signs are off

    const RECT all{-kWidth / 2, kHeight / 2, kWidth / 2, -kHeight / 2};
    EraseRect(dc, all);
    EXPECT_EQ(CountNonBlack(), 0);
}

TEST_F(PaintedSky, BodyLabelsComeWithTheSigns) {
    markers.SunMarker.Visible = 1;
    markers.SunMarker.X = -10;
    markers.SunMarker.Y = -10;
    PaintSun(dc, Paint());
    EXPECT_EQ(CountNonBlack(), 21 * 21);

    state.ShowSigns = 1;
    SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
    SetTextAlign(dc, TA_BASELINE | TA_CENTER);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 0));
    PaintSun(dc, Paint());
    const int label = Count(RGB(255, 255, 0));
    EXPECT_GT(label, 0);
    // "Sun" stands above the picture: its baseline one pixel above the picture's top edge.
    const int top = kHeight / 2 - 11; // device row of logical y = 11, the picture's top
    for (int y = top + 1; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            EXPECT_NE(pixels.pixel(x, y), PixelFromColor(RGB(255, 255, 0))) << x << "," << y;
        }
    }
}

} // namespace
