// Painting the overlays and bodies into a framebuffer with the window's y-up mapping: the ecliptic
// only while a body layer is shown, the Moon picture by phase, the planet pictures, and the erasing
// helpers that leave a black sky.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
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
        state.SetPlace(float(DegToRad(30.5)), float(DegToRad(JoinAngle(59, 56, 0))));
        state.SetDate(2024, state.Month(), state.Day());
        state.SetDate(state.Year(), 3, state.Day());
        state.SetDate(state.Year(), state.Month(), 20);
        state.SetTime(22, state.Minute());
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
        DeleteDC(dc); // first: it may still hold one of the pens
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
        HorizontalToEquatorial(0, 0, state.Latitude(), lst, ra, dec);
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

    for (const Layer shown : {Layer::Planets, Layer::SunMoon}) {
        pixels.fill(0);
        state.SetLayer(Layer::Planets, 0);
        state.SetLayer(Layer::SunMoon, 0);
        state.SetLayer(shown, 1);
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

// Only labels and letters whose visible byte is set are drawn: a stale record keeps its text and
// place but stays off the map. Visible ones stand on the left half, hidden ones on the right.
TEST_F(PaintedSky, OnlyVisibleLabelsAndLettersAreDrawn) {
    {
        LockedBlock<GridLabel> labels(buffers.GridLabelBuffer);
        labels[HourLabelIndex(0, 0)] = GridLabel{-100, 60, 4, {' ', ' ', '0', 'h'}, 1};
        labels[DegreeLabelIndex(0, 0)] = GridLabel{-150, 60, 4, {' ', ' ', '0', char(0xB0)}, 1};
        labels[HourLabelIndex(1, 3)] = GridLabel{100, 60, 4, {' ', ' ', '9', 'h'}, 0};
        labels[DegreeLabelIndex(3, 1)] = GridLabel{150, 60, 4, {' ', '3', '0', char(0xB0)}, 0};
        LockedBlock<CardinalBuffer> cardinals(buffers.CardinalBuffer);
        *cardinals = CardinalBuffer{
            {{-100, -60}, {100, -60}, {150, -60}, {-150, -60}}, {'S', 'W', 'N', 'O'}, {1, 0, 0, 1}};
        LockedBlock<PolylineRecord> horizon(buffers.HorizonBuffer);
        horizon->count = 0;
    }
    PaintGridLabels(dc, Paint());
    PaintHorizon(dc, Paint());
    int cyan[2] = {0, 0};
    int green[2] = {0, 0};
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const int half = x < kWidth / 2 ? 0 : 1;
            cyan[half] += pixels.pixel(x, y) == PixelFromColor(RGB(0, 255, 255));
            green[half] += pixels.pixel(x, y) == PixelFromColor(RGB(0, 255, 0));
        }
    }
    EXPECT_GT(cyan[0], 0);
    EXPECT_EQ(cyan[1], 0);
    EXPECT_GT(green[0], 0);
    EXPECT_EQ(green[1], 0);
    // Nothing but the visible labels and letters is drawn.
    EXPECT_EQ(CountNonBlack(), cyan[0] + green[0]);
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

// The body labels: none while the signs are off; with them on, each label is centred on its
// picture's left edge with the baseline 22 (Sun, Moon) or 15 (planets) above the stored corner.
// The style is the one the map's paint sets before the bodies.
struct BodyLabelCase {
    const char* name;
    void (*paint)(HDC, const OverlayPaint&);
    BodyMarker BodyMarkers::*marker; // null for the planet
    int rise;
};

void PrintTo(const BodyLabelCase& c, std::ostream* os) {
    *os << c.name;
}

class BodyLabels : public PaintedSky, public ::testing::WithParamInterface<BodyLabelCase> {};

TEST_P(BodyLabels, ComeWithTheSignsCentredAboveTheCorner) {
    const BodyLabelCase& c = GetParam();
    BodyMarker& marker = c.marker ? markers.*c.marker : markers.PlanetMarkers[3]; // Mars
    marker.Visible = 1;
    marker.X = 40;
    marker.Y = -30;
    c.paint(dc, Paint());
    const int picture = CountNonBlack();
    EXPECT_GT(picture, 0);
    EXPECT_EQ(Count(RGB(255, 255, 0)), 0);

    state.SetLayer(Layer::Signs, 1);
    SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
    SetTextAlign(dc, TA_BASELINE | TA_CENTER);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 0));
    c.paint(dc, Paint());
    const std::uint32_t yellow = PixelFromColor(RGB(255, 255, 0));
    int left = kWidth, right = -1, lowest = -1;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (pixels.pixel(x, y) == yellow) {
                left = std::min(left, x);
                right = std::max(right, x);
                lowest = std::max(lowest, y);
            }
        }
    }
    ASSERT_GE(right, 0);
    // Device column and row of the label's reference point.
    const int column = kWidth / 2 + marker.X;
    const int baseline = kHeight / 2 - (marker.Y + c.rise);
    EXPECT_NEAR((left + right) / 2.0, column, 1.5);
    EXPECT_LE(lowest, baseline); // no descender in these labels
    EXPECT_GE(lowest, baseline - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, BodyLabels,
    ::testing::Values(BodyLabelCase{"Sun", PaintSun, &BodyMarkers::SunMarker, 22},
                      BodyLabelCase{"Moon", PaintMoon, &BodyMarkers::MoonMarker, 22},
                      BodyLabelCase{"Mars", PaintPlanets, nullptr, 15}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
