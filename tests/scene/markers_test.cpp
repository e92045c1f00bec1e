// The Sun, Moon and planet markers: the time argument, the picture offsets, a body leaving the
// view, and one Earth computation for the seven planets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "astro/angles.h"
#include "astro/planets.h"
#include "astro/sun_moon.h"
#include "scene/map_state.h"
#include "scene/markers.h"

namespace {

constexpr int kScreenWidth = 640;

MapState At(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint16_t hour,
            std::uint16_t minute) {
    MapState state;
    state.SetView(float(DegToRad(195)), float(DegToRad(55)), float(DegToRad(30)), kScreenWidth);
    state.SetDate(year, state.Month(), state.Day());
    state.SetDate(state.Year(), month, state.Day());
    state.SetDate(state.Year(), state.Month(), day);
    state.SetTime(hour, state.Minute());
    state.SetTime(state.Hour(), minute);
    return state;
}

TEST(BodyTime, AddsTheClockTimeAsAFractionOfTheDay) {
    EXPECT_EQ(BodyTime(18, 0, 0), 18.0f);
    EXPECT_EQ(BodyTime(18, 12, 0), 18.5f);
    EXPECT_EQ(BodyTime(18, 23, 59), float(18.0L + 0.99930555555555555556L));
}

TEST(Markers, SunAtTheViewCentreHasItsCornerTenPixelsDownLeft) {
    MapState state = At(2024, 6, 21, 12, 0);
    BodyMarkers markers;
    ComputeSunMoonMarkers(state, markers);
    float ra = 0;
    float dec = 0;
    SunPosition(2024, 6, 21.5f, ra, dec);
    EXPECT_EQ(markers.SunMarker.RA, ra);
    EXPECT_EQ(markers.SunMarker.Dec, dec);

    state.SetView(ra, dec, float(DegToRad(30)), kScreenWidth);
    ComputeSunMoonMarkers(state, markers);
    EXPECT_EQ(markers.SunMarker.Visible, 1);
    EXPECT_EQ(markers.SunMarker.X, -10);
    EXPECT_EQ(markers.SunMarker.Y, -10);
}

TEST(Markers, PlanetAtTheViewCentreHasItsCornerEightPixelsDownLeft) {
    MapState state = At(2000, 1, 1, 0, 0);
    BodyMarkers markers;
    ComputePlanetMarkers(state, markers);
    const BodyMarker jupiter = markers.PlanetMarkers[4];
    double ra = 0;
    double dec = 0;
    PlanetPosition(4, 2000, 1, 1.0f, ra, dec);
    EXPECT_EQ(jupiter.RA, float(ra));
    EXPECT_EQ(jupiter.Dec, float(dec));

    state.SetView(jupiter.RA, jupiter.Dec, float(DegToRad(30)), kScreenWidth);
    ComputePlanetMarkers(state, markers);
    EXPECT_EQ(markers.PlanetMarkers[4].Visible, 1);
    EXPECT_EQ(markers.PlanetMarkers[4].X, -8);
    EXPECT_EQ(markers.PlanetMarkers[4].Y, -8);
}

TEST(Markers, ABodyLeavingTheViewKeepsItsCornerAndAViewChangeKeepsThePositions) {
    MapState state = At(2024, 1, 18, 12, 0);
    BodyMarkers markers;
    ComputeSunMoonMarkers(state, markers);
    const BodyMarker moon = markers.MoonMarker;
    const float phase = markers.MoonPhase;
    state.SetView(moon.RA, moon.Dec, float(DegToRad(30)), kScreenWidth);
    ComputeSunMoonMarkers(state, markers);
    ASSERT_EQ(markers.MoonMarker.Visible, 1);
    const BodyMarker seen = markers.MoonMarker;

    state.SetView(moon.RA + float(DegToRad(180)), -moon.Dec, float(DegToRad(30)), kScreenWidth);
    ComputeSunMoonMarkers(state, markers);
    EXPECT_EQ(markers.MoonMarker.Visible, 0);
    EXPECT_EQ(markers.MoonMarker.X, seen.X);
    EXPECT_EQ(markers.MoonMarker.Y, seen.Y);
    EXPECT_EQ(markers.MoonMarker.RA, moon.RA);
    EXPECT_EQ(markers.MoonMarker.Dec, moon.Dec);
    EXPECT_EQ(markers.MoonPhase, phase);
    EXPECT_GT(phase, 0.4f); // waxing, a little past first quarter
}

TEST(Markers, TheSevenPlanetsShareOneEarthComputation) {
    ResetEarthCache();
    const long before = EarthComputations();
    BodyMarkers markers;
    ComputePlanetMarkers(At(2024, 5, 1, 20, 30), markers);
    EXPECT_EQ(EarthComputations() - before, 1);
    ComputePlanetMarkers(At(2024, 5, 1, 20, 31), markers);
    EXPECT_EQ(EarthComputations() - before, 2);
}

} // namespace

TEST(Markers, FollowTheInstantWhicheverInstantWasComputedBefore) {
    // The bodies' positions are kept while the instant stays; each instant below must give the
    // same markers whichever was computed before it, and other instants other positions.
    const MapState instants[] = {At(2024, 1, 15, 21, 30), At(2024, 1, 15, 21, 31),
                                 At(2024, 2, 15, 21, 30), At(1999, 8, 11, 11, 0)};
    auto compute = [](const MapState& s) {
        BodyMarkers m;
        ComputeSunMoonMarkers(s, m);
        ComputePlanetMarkers(s, m);
        std::vector<float> out{m.SunMarker.RA, m.SunMarker.Dec, m.MoonMarker.RA, m.MoonMarker.Dec,
                               m.MoonPhase};
        for (int p = 1; p <= kPlanetCount; ++p) {
            out.push_back(m.PlanetMarkers[p].RA);
            out.push_back(m.PlanetMarkers[p].Dec);
        }
        return out;
    };
    std::vector<std::vector<float>> first;
    for (const MapState& s : instants)
        first.push_back(compute(s));
    for (std::size_t i = 1; i < first.size(); ++i)
        EXPECT_NE(first[i], first[0]) << i;
    for (std::size_t from = 0; from < first.size(); ++from)
        for (std::size_t to = 0; to < first.size(); ++to) {
            compute(instants[from]);
            EXPECT_EQ(compute(instants[to]), first[to]) << from << " then " << to;
        }
}
