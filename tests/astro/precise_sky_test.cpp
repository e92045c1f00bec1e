// The precise model's parts against published values and against ERFA's own routines: ΔT
// against the values observed, the refraction against the formula's published figures, and a
// star's apparent place against ERFA's eraAtci13 (catalogue place to the intermediate system),
// which takes the same steps by the celestial intermediate origin instead of the equinox.
#include <gtest/gtest.h>

#include <erfa.h>
#include <erfam.h>

#include <cmath>

#include "astro/delta_t.h"
#include "astro/precise_sky.h"

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180;

TEST(DeltaT, FollowsTheObservedValuesToASecond) {
    // ΔT observed at the start of the year (F. Espenak, "Historical Values of Delta T",
    // NASA eclipse web site; from Morrison and Stephenson and the IERS), modified Julian date of
    // January 1, seconds.
    struct Observed {
        double dayNumber;
        double seconds;
    };
    const Observed observed[] = {
        {15020, -2.8}, {22324, 21.2}, {29629, 24.3}, {36934, 33.2}, {40587, 40.2},
        {44239, 50.5}, {47892, 56.9}, {51544, 63.8}, {55197, 66.1},
    };
    for (const Observed& o : observed)
        EXPECT_NEAR(DeltaTSeconds(o.dayNumber), o.seconds, 1.0) << o.dayNumber;
    // Far from the fitted centuries, the long-term parabola: −20 + 32 u², u in centuries from
    // 1820 (the year 1000 BC, -999, here).
    const double year = -999;
    EXPECT_NEAR(DeltaTSeconds(51558.5 + (year - 2000) * 365.24217),
                -20 + 32 * std::pow((year - 1820) / 100, 2), 1e-6);
    // Continuous where the expressions meet (1900, 1961, 2005, 2050).
    for (double day : {15020.0, 37300.0, 53371.0, 69807.0})
        EXPECT_NEAR(DeltaTSeconds(day - 1), DeltaTSeconds(day + 1), 0.5) << day;
}

TEST(Refraction, SaemundssonsFigures) {
    // R = 1.02′ / tan(h + 10.3° / (h + 5.11°)): about 29′ at the true horizon, 5.4′ at 10°, 1′ at
    // 45°, nothing at the zenith, and fading below the horizon instead of growing.
    auto minutes = [](double degrees) {
        return StandardRefraction(degrees * kDegree) / kDegree * 60;
    };
    EXPECT_NEAR(minutes(0), 28.98, 0.05);
    EXPECT_NEAR(minutes(10), 5.41, 0.01);
    EXPECT_NEAR(minutes(45), 1.0, 0.03);
    EXPECT_NEAR(minutes(90), 0.0, 0.01);
    EXPECT_LT(minutes(-10), minutes(-1));
    EXPECT_EQ(minutes(-90), 0.0);
}

TEST(PreciseSky, AStarsApparentPlaceIsErfasOwn) {
    const auto model = MakePreciseSkyModel();
    // Vega's J2000 place, at instants from 1900 to 2100.
    const double ra = 279.2347 * kDegree, dec = 38.7837 * kDegree;
    for (double day : {15385.3, 33282.0, 51544.5, 60482.75, 69807.1, 88068.9}) {
        const ApparentPlace ours = model->Fixed(ra, dec, day, nullptr);
        const double tt = day + DeltaTSeconds(day) / 86400;
        double ri = 0, di = 0, eo = 0;
        eraAtci13(ra, dec, 0, 0, 0, 0, ERFA_DJM0, tt, &ri, &di, &eo);
        // The intermediate right ascension less the equation of the origins is the right
        // ascension on the true equinox of date.
        const double off =
            std::hypot(std::remainder(ours.RightAscension - (ri - eo), 2 * 3.14159265358979323846) *
                           std::cos(dec),
                       ours.Declination - di);
        EXPECT_LT(off / kDegree * 3600, 0.005) << day;
    }
}

TEST(PreciseSky, ThePlaceOnTheGround) {
    const auto model = MakePreciseSkyModel();
    const GeoPlace place{10, 50};
    const double day = 60482.5; // 2024-06-21 12:00 UT
    // The Moon's parallax: up to a degree between the geocentric and the topocentric place.
    const ApparentPlace geocentric = model->Body(SolarBody::Moon, day, nullptr);
    const ApparentPlace topocentric = model->Body(SolarBody::Moon, day, &place);
    const double parallax = std::asin(6378.137 / (geocentric.DistanceAu * 149597870.7));
    const double shift =
        std::acos(std::sin(geocentric.Declination) * std::sin(topocentric.Declination) +
                  std::cos(geocentric.Declination) * std::cos(topocentric.Declination) *
                      std::cos(geocentric.RightAscension - topocentric.RightAscension));
    EXPECT_LE(shift, parallax * 1.001);
    EXPECT_GE(shift, parallax * std::cos(topocentric.Altitude) * 0.99);
    // The hour angle, altitude and azimuth belong together, the refraction lifts.
    const ApparentPlace sun = model->Body(SolarBody::Sun, day, &place);
    EXPECT_NEAR(std::sin(sun.Altitude),
                std::sin(50 * kDegree) * std::sin(sun.Declination) +
                    std::cos(50 * kDegree) * std::cos(sun.Declination) * std::cos(sun.HourAngle),
                1e-12);
    EXPECT_GT(sun.SeenAltitude, sun.Altitude);
    // The Sun's and the Moon's discs: about 15.8′ and 15′-17′ in June.
    EXPECT_NEAR(sun.SemiDiameter / kDegree * 60, 15.75, 0.05);
    EXPECT_NEAR(topocentric.SemiDiameter / kDegree * 60, 16, 1.0);
    // The rising horizon: the upper limb at -34′.
    EXPECT_NEAR(model->HorizonAltitude(SolarBody::Sun, sun),
                -(34 * kDegree / 60) - sun.SemiDiameter, 1e-15);
    EXPECT_NEAR(model->HorizonAltitude(std::nullopt, sun), -(34 * kDegree / 60), 1e-15);
}

} // namespace
