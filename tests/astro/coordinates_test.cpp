#include "astro/coordinates.h"

#include <cmath>

#include "astro/angles.h"

#include <gtest/gtest.h>

namespace {

const double Pi = static_cast<double>(ExtendedPi);

// The difference of two angles brought into -pi..pi.
double TurnDifference(double a, double b) {
    return std::remainder(a - b, 2 * Pi);
}

// Arc seconds and seconds of time in radians.
constexpr double ArcSecond = 3.141592653589793 / (180 * 3600);
constexpr double TimeSecond = 15 * ArcSecond;

TEST(EclipticToEquatorial, WorkedExampleAndUnreducedRightAscension) {
    double ra, dec;
    EclipticToEquatorial(DegToRad(JoinAngle(139, 41, 10)), DegToRad(JoinAngle(4, 52, 31)), 1980.0f,
                         ra, dec);
    EXPECT_NEAR(ra, DegToRad(15 * JoinAngle(9, 34, 53.6)), 0.1 * TimeSecond);
    EXPECT_NEAR(dec, DegToRad(JoinAngle(19, 32, 14.2)), 0.1 * ArcSecond);

    // Longitude 300 degrees lies in the fourth quadrant: the result stays negative.
    EclipticToEquatorial(DegToRad(300), 0, 1980.0f, ra, dec);
    EXPECT_NEAR(ra, -1.00912, 5e-6);
    EXPECT_NEAR(RadToDeg(ra), -57.818, 5e-4);

    // Second and third quadrants come out between pi/2 and 3pi/2.
    EclipticToEquatorial(DegToRad(200), 0, 1980.0f, ra, dec);
    EXPECT_GT(ra, Pi);
    EXPECT_LT(ra, 3 * Pi / 2);
}

TEST(EclipticToEquatorial, ObliquityFollowsTheEpoch) {
    // At longitude 90 the declination is the obliquity itself: 23 27' 08.26" at 1900, decreasing
    // by 46.845" per century.
    double ra, dec;
    EclipticToEquatorial(Pi / 2, 0, 1900.0f, ra, dec);
    EXPECT_NEAR(dec, DegToRad(JoinAngle(23, 27, 8.26)), 0.01 * ArcSecond);
    EclipticToEquatorial(Pi / 2, 0, 2000.0f, ra, dec);
    EXPECT_NEAR(dec, DegToRad(JoinAngle(23, 26, 68.26 - 46.845)), 0.01 * ArcSecond);
}

TEST(EquatorialToHorizontal, WorkedExample) {
    // Hour angle 5 h 51 m 44 s, declination 23 13' 10", latitude 52 degrees.
    double az, alt;
    EquatorialToHorizontal(0, DegToRad(JoinAngle(23, 13, 10)), DegToRad(52), JoinAngle(5, 51, 44),
                           az, alt);
    EXPECT_NEAR(alt, DegToRad(JoinAngle(19, 20, 3.6)), 0.1 * ArcSecond);
    EXPECT_NEAR(RadToDeg(az), 103.271, 5e-4);
}

TEST(EquatorialToHorizontal, MeridianGivesMeridianAzimuths) {
    // Upper culmination (hour angle exactly 0): south of the zenith when the declination is below
    // the latitude (azimuth 0), north of it otherwise (azimuth -pi). The arccosine argument is
    // +-1 there, and rounding pushes it past.
    struct Case {
        double latitude, declination;
    };
    const Case cases[] = {
        {52, 10},  {52, -30}, {52, 51},     {52, 53},       {52, 80},
        {10, -60}, {10, 45},  {-33.9, -60}, {-33.9, 20},    {0, 0.5},
        {0, -0.5}, {89, 60},  {-60, -89},   {12.34, -5.67}, {67.8, 23.4},
    };
    const double lst = 7.25;
    const double ra = DegToRad(15 * lst);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "latitude " << c.latitude << " declination " << c.declination);
        double az, alt;
        EquatorialToHorizontal(ra, DegToRad(c.declination), DegToRad(c.latitude), lst, az, alt);
        ASSERT_TRUE(std::isfinite(az));
        EXPECT_NEAR(alt, DegToRad(90 - std::fabs(c.latitude - c.declination)), 1e-7);
        EXPECT_NEAR(az, c.declination < c.latitude ? 0 : -Pi, 1e-7);
        EXPECT_GE(az, -Pi);
        EXPECT_LT(az, Pi);
    }
}

TEST(EquatorialToHorizontal, LowerCulminationIsNorth) {
    double az, alt;
    // 12 hours after upper culmination a circumpolar star stands below the pole.
    EquatorialToHorizontal(0, DegToRad(70), DegToRad(52), 12, az, alt);
    ASSERT_TRUE(std::isfinite(az));
    EXPECT_NEAR(std::fabs(az), Pi, 1e-7);
    EXPECT_NEAR(alt, DegToRad(52 - 20), 1e-7);
}

TEST(HorizontalConversions, RoundTripGivesBackThePosition) {
    const double lsts[] = {0, 5.5, 13.25, 23.9, -3, 27};
    const double latitudes[] = {52, -33.9, 0.25, 75};
    int n = 0;
    for (double lst : lsts) {
        for (double lat : latitudes) {
            for (double dec = -80; dec <= 80; dec += 20) {
                for (double raHours = 0.5; raHours < 24; raHours += 2.75) {
                    SCOPED_TRACE(testing::Message() << "lst " << lst << " lat " << lat << " dec "
                                                    << dec << " ra " << raHours);
                    const double ra = DegToRad(15 * raHours);
                    double az, alt, ra2, dec2;
                    EquatorialToHorizontal(ra, DegToRad(dec), DegToRad(lat), lst, az, alt);
                    HorizontalToEquatorial(az, alt, DegToRad(lat), lst, ra2, dec2);
                    EXPECT_NEAR(dec2, DegToRad(dec), 1e-9);
                    EXPECT_NEAR(TurnDifference(ra2, ra), 0, 1e-7);
                    EXPECT_GE(ra2, 0);
                    EXPECT_LT(ra2, 2 * Pi);
                    ++n;
                }
            }
        }
    }
    EXPECT_GT(n, 1000);
}

TEST(HorizontalToEquatorial, SouthPointOfTheHorizon) {
    // North of the equator the south point lies at declination -(90 - latitude) on the meridian
    // (right ascension = sidereal time); south of it at -(90 + latitude), 12 hours away.
    const double latitudes[] = {52, 10, 0.5, 80, -33.9, -5, -70};
    const double lsts[] = {0, 6.5, 18.75, 25.5};
    for (double lat : latitudes) {
        for (double lst : lsts) {
            SCOPED_TRACE(testing::Message() << "latitude " << lat << " lst " << lst);
            double ra, dec;
            HorizontalToEquatorial(0, 0, DegToRad(lat), lst, ra, dec);
            ASSERT_TRUE(std::isfinite(ra));
            if (lat > 0) {
                EXPECT_NEAR(dec, DegToRad(-(90 - lat)), 1e-9);
                EXPECT_NEAR(TurnDifference(ra, DegToRad(15 * lst)), 0, 1e-7);
            } else {
                EXPECT_NEAR(dec, DegToRad(-(90 + lat)), 1e-9);
                EXPECT_NEAR(TurnDifference(ra, DegToRad(15 * (lst + 12))), 0, 1e-7);
            }
        }
    }
}

TEST(HorizontalConversions, PolesZenithAndCelestialPolesStayFinite) {
    // The divisors vanish for an observer at a pole, at the zenith and at a celestial pole.
    const double latitudes[] = {Pi / 2, -Pi / 2, DegToRad(90), DegToRad(-90), DegToRad(52)};
    const double points[][2] = {
        {0, 0}, {1, 0.5}, {4, -1.2}, {2, Pi / 2}, {3, -Pi / 2}, {0, DegToRad(52)}, {5.5, 1.0e-9},
    };
    for (double lat : latitudes) {
        for (const auto& p : points) {
            SCOPED_TRACE(testing::Message()
                         << "latitude " << lat << " point " << p[0] << " " << p[1]);
            double az, alt, ra, dec;
            EquatorialToHorizontal(p[0], p[1], lat, 3.0, az, alt);
            EXPECT_TRUE(std::isfinite(az));
            EXPECT_TRUE(std::isfinite(alt));
            HorizontalToEquatorial(p[0], p[1], lat, 3.0, ra, dec);
            EXPECT_TRUE(std::isfinite(ra));
            EXPECT_TRUE(std::isfinite(dec));
        }
    }
    // At the north pole the altitude is the declination.
    double az, alt;
    EquatorialToHorizontal(1.0, 0.3, Pi / 2, 4.0, az, alt);
    EXPECT_NEAR(alt, 0.3, 1e-12);
    // The zenith of a 52 degree observer.
    EquatorialToHorizontal(DegToRad(15 * 4.0), DegToRad(52), DegToRad(52), 4.0, az, alt);
    EXPECT_NEAR(alt, Pi / 2, 1e-7);
}

} // namespace
