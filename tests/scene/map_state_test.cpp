// The view operations of MapState: set, pan, zoom, the pole clamp, the scale and the pixels.
#include "scene/map_state.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

float Rad(double degrees) {
    return static_cast<float>(degrees * kDeg);
}
double Deg(float radians) {
    return radians / kDeg;
}

MapState InitialView(int screenWidth = 640) {
    MapState m;
    m.SetView(Rad(195.0), Rad(55.0), Rad(30.0), screenWidth);
    return m;
}

// The derived terms follow the centre and the field: the centre projects onto the middle pixel,
// and the scale is half the display width over the field's tangent.
void ExpectDerivedFieldsFresh(const MapState& m, int screenWidth) {
    const auto middle = m.ProjectToScreen(SkyPosition{m.CentreRA(), m.CentreDec()});
    ASSERT_TRUE(middle);
    EXPECT_EQ(middle->X, 0);
    EXPECT_EQ(middle->Y, 0);
    const double scale = (screenWidth >> 1) / std::tan(double(m.Field()));
    EXPECT_NEAR(m.ScaleX(), scale, scale * 1e-5);
    EXPECT_EQ(m.ScaleY(), m.ScaleX());
}

TEST(MapState, StartsWithTheFixedDefaultsOfAStep) {
    const MapState m;
    EXPECT_EQ(m.StepDays(), 1);
    EXPECT_EQ(m.StepMonths(), 0);
    EXPECT_EQ(m.StepYears(), 0);
    EXPECT_EQ(m.TimerSeconds(), 1);
    EXPECT_FALSE(m.Animating());
    EXPECT_EQ(m.Layers()[Layer::Signs] | m.Layers()[Layer::Grid] | m.Layers()[Layer::Horizon] |
                  m.Layers()[Layer::Planets] | m.Layers()[Layer::SunMoon] |
                  m.Layers()[Layer::Messier],
              0);
}

TEST(SetView, TheInitialViewOnA640PixelDisplay) {
    const MapState m = InitialView(640);
    EXPECT_EQ(m.CentreRA(), Rad(195.0));
    EXPECT_EQ(m.CentreDec(), Rad(55.0));
    EXPECT_EQ(m.Field(), Rad(30.0));
    EXPECT_NEAR(m.ScaleX(), 554.26, 0.005);
    ExpectDerivedFieldsFresh(m, 640);
}

TEST(SetView, TheScaleUsesHalfTheScreenWidthRoundedDown) {
    const float even = InitialView(640).ScaleX();
    EXPECT_EQ(InitialView(641).ScaleX(), even);
    EXPECT_NEAR(InitialView(1024).ScaleX() * std::tan(Rad(30.0)), 512.0f, 1e-3);
}

TEST(ZoomView, GivesTheScaleThatSetViewGivesForTheSameField) {
    // One way to the field's tangent: a zoomed field and the same field set anew agree exactly.
    MapState zoomed = InitialView(1280);
    zoomed.ZoomView(1.1f, 1280);
    MapState set;
    set.SetView(zoomed.CentreRA(), zoomed.CentreDec(), zoomed.Field(), 1280);
    EXPECT_EQ(zoomed.ScaleX(), set.ScaleX());
}

TEST(MapState, RecordsWhatChangedUntilTheRecordIsTaken) {
    MapState m;
    EXPECT_EQ(m.TakeChanges(), unsigned(kEverythingChanged)) << "a new state has all to compute";
    EXPECT_EQ(m.Changes(), 0u);
    m.SetTime(3, 4);
    m.SetDate(2024, 3, 15);
    EXPECT_EQ(m.Changes(), unsigned(kTimeStepped));
    m.SetPlace(0.5f, 0.25f);
    m.PanView(0.1f, 0.0f);
    EXPECT_EQ(m.TakeChanges(), unsigned(kTimeStepped | kPlaceChanged | kViewChanged));
    m.SetLayer(Layer::Grid, 1);
    EXPECT_EQ(m.TakeChanges(), unsigned(kLayersChanged));
    m.SetStep(2, 0, 0);
    m.SetAnimating(true);
    EXPECT_EQ(m.Changes(), 0u) << "the animation's settings change nothing drawn";
}

TEST(ClampPole, SetViewKeepsTheCentreAwayFromThePoles) {
    struct Case {
        double dec, ra;         // given, degrees
        double wantDec, wantRA; // stored, degrees
    } cases[] = {
        // 90 degrees in float lies just above the program's pi/2, so it turns round.
        {89.5, 10.0, 89.0, 10.0},     {-89.5, 10.0, -89.0, 10.0},  {88.9, 10.0, 88.9, 10.0},
        {89.005, 10.0, 89.005, 10.0}, {90.0, 10.0, 89.0, 190.0},   {92.0, 10.0, 88.0, 190.0},
        {-95.0, 200.0, -85.0, 20.0},  {179.5, 0.0, 0.5, 180.0},    {200.0, 30.0, -20.0, 210.0},
        {300.0, 30.0, -60.0, 30.0},   {-400.0, 30.0, -40.0, 30.0}, {1000.0, 30.0, -80.0, 30.0},
    };
    for (const Case& k : cases) {
        MapState m;
        m.SetView(Rad(k.ra), Rad(k.dec), Rad(30.0), 640);
        EXPECT_NEAR(Deg(m.CentreDec()), k.wantDec, 2e-5) << "declination " << k.dec;
        EXPECT_NEAR(Deg(m.CentreRA()), k.wantRA, 2e-5) << "declination " << k.dec;
        EXPECT_LE(std::fabs(Deg(m.CentreDec())), 89.01) << "declination " << k.dec;
        ExpectDerivedFieldsFresh(m, 640);
    }
}

TEST(ClampPole, StoresExactlyEightyNineDegrees) {
    MapState m;
    m.SetView(0.0f, Rad(89.5), Rad(30.0), 640);
    EXPECT_EQ(m.CentreDec(), Rad(89.0));
    m.SetView(0.0f, Rad(-89.9), Rad(30.0), 640);
    EXPECT_EQ(m.CentreDec(), Rad(-89.0));
}

TEST(PanView, WrapsTheRightAscensionAndCrossesThePole) {
    struct Case {
        double ra, dec, dRA, dDec;
        double wantRA, wantDec;
    } cases[] = {
        {359.0, 10.0, 2.0, 0.0, 1.0, 10.0},
        {1.0, 10.0, -2.0, 0.0, 359.0, 10.0},
        {100.0, 88.0, 0.0, 4.0, 280.0, 88.0},
        {100.0, 88.0, 5.0, 4.0, 285.0, 88.0}, // dRA applies to the turned centre
        {300.0, -87.0, 0.0, -5.0, 120.0, -88.0},
        {100.0, 88.5, 0.0, 0.6, 100.0, 89.0},
        {100.0, 10.0, 0.0, -15.0, 100.0, -5.0},
    };
    for (const Case& k : cases) {
        MapState m;
        m.SetView(Rad(k.ra), Rad(k.dec), Rad(30.0), 640);
        const float scale = m.ScaleX();
        m.PanView(Rad(k.dRA), Rad(k.dDec));
        EXPECT_NEAR(Deg(m.CentreRA()), k.wantRA, 5e-5) << k.ra << " " << k.dec;
        EXPECT_NEAR(Deg(m.CentreDec()), k.wantDec, 5e-5) << k.ra << " " << k.dec;
        EXPECT_EQ(m.ScaleX(), scale);
        ExpectDerivedFieldsFresh(m, 640);
    }
}

TEST(ZoomView, KeepsTheFieldBetweenOneAndSixtyDegrees) {
    struct Case {
        double field, factor, want;
    } cases[] = {
        {50.0, 1.5, 60.0},           {1.2, 1 / 1.5, 1.0}, {30.0, 1.1, 33.0},
        {30.0, 1 / 1.1, 30.0 / 1.1}, {60.0, 1.5, 60.0},   {1.0, 0.5, 1.0},
    };
    for (const Case& k : cases) {
        MapState m;
        m.SetView(Rad(195.0), Rad(55.0), Rad(k.field), 800);
        m.ZoomView(static_cast<float>(k.factor), 800);
        EXPECT_NEAR(Deg(m.Field()), k.want, 1e-4) << k.field << " by " << k.factor;
        EXPECT_NEAR(m.ScaleX(), 400.0 / std::tan(m.Field()), 1e-6 * m.ScaleX());
        ExpectDerivedFieldsFresh(m, 800);
    }
    MapState m = InitialView();
    m.ZoomView(100.0f, 640);
    EXPECT_EQ(m.Field(), 3.1415927f / 3.0f);
    m.ZoomView(0.0001f, 640);
    EXPECT_EQ(m.Field(), Rad(1.0));
    m.ZoomView(NAN, 640);
    EXPECT_EQ(m.Field(), Rad(1.0));
}

TEST(ToPixels, RoundsToNearestWithTiesToEven) {
    struct Case {
        float v;
        int want;
    } cases[] = {{0.5f, 0},   {1.5f, 2},        {2.5f, 2}, {-0.5f, 0},        {-1.5f, -2},
                 {-2.5f, -2}, {0.49999997f, 0}, {3.7f, 4}, {32767.4f, 32767}, {-32768.5f, -32768}};
    for (const Case& k : cases) {
        const auto p = PixelsAtScale(1.0f, 1.0f, PlanePoint{k.v, k.v});
        ASSERT_TRUE(p) << k.v;
        EXPECT_EQ(p->X, k.want) << k.v;
        EXPECT_EQ(p->Y, k.want) << k.v;
    }
}

TEST(ToPixels, RoundsTheExactProductOfScaleAndCoordinate) {
    // The initial scale on a 640-pixel display. Each product lies a hair off a half, and its
    // single-precision rounding would be the half itself, which rounds the other way.
    constexpr float kScale = 554.25616455078125f;
    struct Case {
        float v;
        int want;
    } cases[] = {{0.0027063298f, 1}, {0.00451054983f, 3}, {0.0171400886f, 9}, {-0.0027063298f, -1}};
    for (const Case& k : cases) {
        ASSERT_EQ(std::fabs(kScale * k.v) - std::floor(std::fabs(kScale * k.v)), 0.5f) << k.v;
        const auto p = PixelsAtScale(kScale, kScale, PlanePoint{k.v, k.v});
        ASSERT_TRUE(p) << k.v;
        EXPECT_EQ(p->X, k.want) << k.v;
        EXPECT_EQ(p->Y, k.want) << k.v;
    }
}

TEST(ToPixels, CoordinatesBeyondSixteenBitsAreOutOfView) {
    for (float v : {32767.5f, 32768.0f, -32769.0f, 1e9f, INFINITY, NAN}) {
        EXPECT_FALSE(PixelsAtScale(1.0f, 1.0f, PlanePoint{v, 0.0f})) << v;
        EXPECT_FALSE(PixelsAtScale(1.0f, 1.0f, PlanePoint{0.0f, v})) << v;
    }
}

TEST(ProjectToScreen, SkipsVisiblePositionsWhosePixelsWouldWrap) {
    MapState m;
    m.SetView(Rad(195.0), Rad(55.0), Rad(1.0), 1024);
    // 70 degrees off: inside the visible cap, but about 80,000 pixels out.
    const SkyPosition far{Rad(195.0), Rad(-15.0)};
    ASSERT_TRUE(m.ToPlane(far));
    EXPECT_FALSE(m.ProjectToScreen(far));

    const SkyPosition near{Rad(195.0), Rad(55.5)};
    const auto p = m.ProjectToScreen(near);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->X, 0);
    EXPECT_EQ(p->Y, static_cast<int>(std::lround(std::tan(0.5 * kDeg) * m.ScaleX())));

    EXPECT_FALSE(m.ProjectToScreen(SkyPosition{Rad(15.0), Rad(-55.0)}));
}

} // namespace
