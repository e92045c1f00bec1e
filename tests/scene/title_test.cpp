#include "scene/title.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>

#include "astro/angles.h"
#include "scene/map_state.h"

namespace {

MapState CentredAt(double raHours, double decDegrees) {
    MapState state;
    state.SetView(float(DegToRad(raHours * 15.0)), float(DegToRad(decDegrees)), 0.5f, 640);
    return state;
}

double Hms(int h, int m, int s) {
    return h + m / 60.0 + s / 3600.0;
}
double Dms(int d, int m, int s) {
    return (d < 0 ? -1 : 1) * (std::abs(d) + m / 60.0 + s / 3600.0);
}

struct TitleCase {
    const char* Name;
    double RaHours;
    double DecDegrees;
    const char* Title;
};

// The title escaped, so that its degree sign prints as \xB0.
void PrintTo(const TitleCase& c, std::ostream* os) {
    *os << testing::PrintToString(std::string(c.Title));
}

class Title : public testing::TestWithParam<TitleCase> {};

TEST_P(Title, RoundsTheCentreToTheMinute) {
    const TitleCase& c = GetParam();
    EXPECT_EQ(BuildTitle(CentredAt(c.RaHours, c.DecDegrees)), c.Title);
}

INSTANTIATE_TEST_SUITE_P(
    Centres, Title,
    testing::Values(
        TitleCase{"StartUpCentre", 13.0, 55.0, "Nox  A =13h  0m  D = 55\xB0  0'"},
        TitleCase{"HoursWrapAtMidnight", Hms(23, 59, 40), 55.0, "Nox  A = 0h  0m  D = 55\xB0  0'"},
        TitleCase{"SecondsRoundToTheMinute", Hms(6, 45, 9), Dms(-16, 42, 58),
                  "Nox  A = 6h 45m  D =-16\xB0 43'"},
        TitleCase{"MinutesCarryIntoDegrees", 0.0, Dms(23, 59, 40),
                  "Nox  A = 0h  0m  D = 24\xB0  0'"},
        TitleCase{"SouthernMinutesCarryIntoDegrees", 0.0, Dms(-4, 59, 40),
                  "Nox  A = 0h  0m  D = -5\xB0  0'"},
        TitleCase{"JustSouthOfTheEquatorKeepsItsSign", 12.0, -0.5,
                  "Nox  A =12h  0m  D = -0\xB0 30'"},
        TitleCase{"JustNorthOfTheEquator", 12.0, 0.5, "Nox  A =12h  0m  D =  0\xB0 30'"},
        TitleCase{"HalfAMinuteCarriesIntoTheHour", Hms(9, 59, 31), -89.0,
                  "Nox  A =10h  0m  D =-89\xB0  0'"}),
    [](const testing::TestParamInfo<TitleCase>& info) { return std::string(info.param.Name); });

TEST(Title, FitsItsText) {
    // The widest centre there is: two-digit hours and minutes, a southern two-digit declination.
    EXPECT_LE(BuildTitle(CentredAt(Hms(23, 58, 0), Dms(-88, 59, 0))).size(),
              std::size_t(kTitleCapacity - 4));
}

TEST(Title, TheViewsTurnReadsAsMidnight) {
    // A pan that ends exactly on the single-precision turn keeps it (it is not past the turn).
    MapState state;
    state.SetView(6.2831853f, float(DegToRad(-48.0)), 0.5f, 640);
    EXPECT_EQ(BuildTitle(state), "Nox  A = 0h  0m  D =-48\xB0  0'");
}

TEST(RoundToMinute, CarriesIntoTheWholePartAndWrapsOnlyHours) {
    int h = 23, m = 59;
    RoundToMinute(h, m, 30.0, 24);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(m, 0);
    int d = 89, dm = 59;
    RoundToMinute(d, dm, 45.0, 0);
    EXPECT_EQ(d, 90);
    EXPECT_EQ(dm, 0);
    int k = 5, km = 10;
    RoundToMinute(k, km, 29.999, 24);
    EXPECT_EQ(k, 5);
    EXPECT_EQ(km, 10);
}

TEST(ScrollThumbs, FollowTheCentre) {
    ScrollThumbs start = ThumbsFor(CentredAt(13.0, 55.0));
    EXPECT_EQ(start.Horizontal, 165);
    EXPECT_EQ(start.Vertical, -55);
    ScrollThumbs zero = ThumbsFor(CentredAt(0.0, -30.0));
    EXPECT_EQ(zero.Horizontal, 360);
    EXPECT_EQ(zero.Vertical, 30);
    // A centre that is not a number: Round's integer indefinite, wrapped in 32 bits.
    ScrollThumbs none = ThumbsFor(CentredAt(NAN, NAN));
    EXPECT_EQ(none.Horizontal, INT32_MIN + 360);
    EXPECT_EQ(none.Vertical, INT32_MIN);
    EXPECT_FALSE(BuildTitle(CentredAt(NAN, NAN)).empty());
}

} // namespace
