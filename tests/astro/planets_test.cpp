#include "astro/planets.h"

#include <cmath>

#include "astro/angles.h"

#include <gtest/gtest.h>

namespace {

TEST(HeliocentricPosition, EarthAtTheEpoch) {
    double l, r, psi;
    HeliocentricPosition(0, 0, l, r, psi);
    EXPECT_NEAR(l, 1.72278, 5e-6);
    EXPECT_NEAR(r, 0.98332, 5e-6);
    EXPECT_EQ(psi, 0);
}

TEST(HeliocentricPosition, StaysOnTheOrbit) {
    // For every row and many days: the longitude lies in one turn, the latitude within the
    // inclination and the radius between perihelion and aphelion distance.
    for (int row = 0; row < PlanetElementRows; ++row) {
        const double* e = PlanetElements[row];
        const double a = e[ElementSemiMajorAxis];
        const double ecc = e[ElementEccentricity];
        const double inclination = DegToRad(e[ElementInclination]);
        for (double d = -40000; d <= 40000; d += 997) {
            SCOPED_TRACE(testing::Message() << "row " << row << " d " << d);
            double l, r, psi;
            HeliocentricPosition(row, d, l, r, psi);
            EXPECT_GE(l, 0);
            EXPECT_LT(l, 2 * ExtendedPi);
            EXPECT_LE(std::fabs(psi), inclination + 1e-12);
            EXPECT_LE(r, a * (1 + ecc) + 1e-9);
            EXPECT_GE(r, a * (1 - ecc) * std::cos(inclination) - 1e-9);
        }
    }
}

TEST(PlanetPosition, TwoThousandJanuaryFirst) {
    struct Case {
        int planet;
        double ra, decDegrees;
    };
    // Several right ascensions are negative: they are not reduced to one turn.
    const Case cases[] = {
        {1, -1.55024, -24.4054}, {2, 4.17127, -18.2601}, {3, -0.53030, -13.5175},
        {4, 0.41126, 8.4745},    {5, 0.67269, 12.5363},  {6, -0.73076, -16.8339},
        {7, -0.96789, -19.3912},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.planet);
        double ra, dec;
        PlanetPosition(c.planet, 2000, 1, 1.0f, ra, dec);
        EXPECT_NEAR(ra, c.ra, 5e-6);
        EXPECT_NEAR(RadToDeg(dec), c.decDegrees, 5e-5);
    }
}

TEST(PlanetPosition, MarsPerihelionIsThreeHundredThirtyFiveDegrees) {
    EXPECT_EQ(PlanetElements[3][ElementPerihelion], 335.6908166);
}

TEST(EarthCache, ComputesTheEarthOncePerInstant) {
    ResetEarthCache();
    double ra, dec;
    for (int planet = 1; planet <= 7; ++planet) {
        PlanetPosition(planet, 2000, 1, 1.0f, ra, dec);
    }
    EXPECT_EQ(EarthComputations(), 1);
    PlanetPosition(4, 2000, 1, 1.5f, ra, dec);
    EXPECT_EQ(EarthComputations(), 2);
    PlanetPosition(4, 2000, 1, 1.0f, ra, dec);
    EXPECT_EQ(EarthComputations(), 3);
    PlanetPosition(5, 2000, 1, 1.0f, ra, dec);
    EXPECT_EQ(EarthComputations(), 3);
}

TEST(EarthCache, EmptyCacheIsNotAHitForDayZero) {
    ResetEarthCache();
    double ra, dec;
    PlanetPosition(3, 1980, 1, 0.0f, ra, dec);
    EXPECT_EQ(EarthComputations(), 1);
    // The result equals the one computed after the Earth for day zero was cached by another
    // planet.
    double ra2, dec2;
    PlanetPosition(5, 1980, 1, 0.0f, ra2, dec2);
    PlanetPosition(3, 1980, 1, 0.0f, ra2, dec2);
    EXPECT_EQ(EarthComputations(), 1);
    EXPECT_EQ(ra2, ra);
    EXPECT_EQ(dec2, dec);
}

TEST(PlanetPosition, CachedAndFreshEarthGiveTheSameResult) {
    double cachedRa, cachedDec, freshRa, freshDec, ra, dec;
    PlanetPosition(1, 2031, 7, 14.25f, ra, dec);
    PlanetPosition(2, 2031, 7, 14.25f, cachedRa, cachedDec);
    ResetEarthCache();
    PlanetPosition(2, 2031, 7, 14.25f, freshRa, freshDec);
    EXPECT_EQ(cachedRa, freshRa);
    EXPECT_EQ(cachedDec, freshDec);
}

TEST(PlanetPosition, IndexOutsideTheTableGivesNoPosition) {
    double ra = 0, dec = 0;
    for (int planet : {0, 8, -1}) {
        PlanetPosition(planet, 2000, 1, 1.0f, ra, dec);
        EXPECT_TRUE(std::isnan(ra));
        EXPECT_TRUE(std::isnan(dec));
    }
    double l, r, psi;
    HeliocentricPosition(8, 0, l, r, psi);
    EXPECT_TRUE(std::isnan(l) && std::isnan(r) && std::isnan(psi));
}

} // namespace
