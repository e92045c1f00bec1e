// Project, Unproject and ClientToCentred.
#include "scene/projection.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

float Rad(double degrees) {
    return static_cast<float>(degrees * kDeg);
}

struct Centre {
    float RA, Dec;
    float Sin() const { return std::sin(Dec); }
    float Cos() const { return std::cos(Dec); }
};

std::optional<PlanePoint> ProjectAround(const Centre& c, float ra, float dec) {
    return Project(c.Sin(), c.Cos(), c.RA, SkyPosition{ra, dec});
}

// Angular distance between two sky positions, in degrees, computed in double.
double Separation(double ra1, double dec1, double ra2, double dec2) {
    const double c =
        std::sin(dec1) * std::sin(dec2) + std::cos(dec1) * std::cos(dec2) * std::cos(ra1 - ra2);
    return std::acos(std::fmin(1.0, c)) / kDeg;
}

TEST(Project, TheCentreProjectsToTheOriginForEveryCentre) {
    // sin^2 + cos^2 of a float declination can round to just above 1 (86 of these centres); the
    // centre must still land on the origin, not on NaN.
    for (int tenth = -890; tenth <= 890; ++tenth) {
        const Centre c{Rad(195.0), Rad(tenth / 10.0)};
        const auto p = ProjectAround(c, c.RA, c.Dec);
        ASSERT_TRUE(p) << "declination " << tenth / 10.0;
        EXPECT_NEAR(p->X, 0.0f, 1e-5) << "declination " << tenth / 10.0;
        EXPECT_NEAR(p->Y, 0.0f, 1e-5) << "declination " << tenth / 10.0;
    }
}

TEST(Project, VisibilityEndsAt72Point54DegreesFromTheCentre) {
    const Centre c{Rad(195.0), Rad(55.0)};
    struct Case {
        double offsetDeg; // along the meridian of the centre, toward the south
        bool visible;
    } cases[] = {{0.0, true},   {45.0, true},  {72.0, true},
                 {72.6, false}, {73.0, false}, {120.0, false}};
    for (const Case& k : cases) {
        EXPECT_EQ(ProjectAround(c, c.RA, Rad(55.0 - k.offsetDeg)).has_value(), k.visible)
            << k.offsetDeg;
    }
    // The antipode.
    EXPECT_FALSE(ProjectAround(c, Rad(15.0), Rad(-55.0)));
}

TEST(Project, TheVisibilityTestIsStrict) {
    // With a vanishing cosDec0 and the position at the pole, cos rho is exactly sinDec0 (a
    // cosDec0 of 0 itself would put the point at infinity).
    const SkyPosition pole{0.0f, 1.5707964f};
    ASSERT_EQ(std::sin(pole.Dec), 1.0f);
    EXPECT_FALSE(Project(0.3f, 1e-30f, 0.0f, pole));
    EXPECT_TRUE(Project(std::nextafter(0.3f, 1.0f), 1e-30f, 0.0f, pole));
}

TEST(Project, IsNeverVisibleWithoutFiniteCoordinates) {
    // A centre exactly at the pole (sin 1, cos 0) divides by zero; non-numbers anywhere give NaN.
    struct Case {
        float sinDec0, cosDec0, ra0, ra, dec;
    };
    const Case cases[] = {
        {1, 0, 0, 0.1f, 1.4f},   {-1, 0, 0, 2, -1.4f},    {0.5f, 0.8f, 1, NAN, 0.4f},
        {0.5f, 0.8f, 1, 1, NAN}, {NAN, 0.8f, 1, 1, 0.4f}, {0.5f, 0.8f, INFINITY, 1, 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sinDec0 << " " << c.cosDec0 << " " << c.ra0 << " "
                                        << c.ra << " " << c.dec);
        const auto p = Project(c.sinDec0, c.cosDec0, c.ra0, SkyPosition{c.ra, c.dec});
        EXPECT_TRUE(!p || (std::isfinite(p->X) && std::isfinite(p->Y)));
    }
    // The position at the pole itself is still the centre.
    EXPECT_TRUE(Project(1, 0, 0, SkyPosition{0.3f, Rad(90.0)}));
}

TEST(Project, EastIsLeftAndNorthIsUp) {
    const Centre c{Rad(195.0), Rad(55.0)};
    const auto east = ProjectAround(c, Rad(196.0), Rad(55.0));
    const auto west = ProjectAround(c, Rad(194.0), Rad(55.0));
    const auto north = ProjectAround(c, Rad(195.0), Rad(56.0));
    ASSERT_TRUE(east && west && north);
    EXPECT_LT(east->X, 0.0f);
    EXPECT_GT(west->X, 0.0f);
    EXPECT_LT(east->X, west->X);
    EXPECT_NEAR(north->X, 0.0f, 1e-7);
    EXPECT_NEAR(north->Y, std::tan(1.0 * kDeg), 1e-6);
}

TEST(Project, GivesTheTangentOfTheDistanceFromTheCentre) {
    // Gnomonic: the tangent-plane radius is tan(rho).
    const Centre c{Rad(30.0), Rad(-20.0)};
    const struct {
        double ra, dec;
    } positions[] = {{40.0, -20.0}, {10.0, 5.0}, {100.0, -30.0}, {30.0, -80.0}, {350.0, 40.0}};
    for (const auto& pos : positions) {
        const auto p = ProjectAround(c, Rad(pos.ra), Rad(pos.dec));
        ASSERT_TRUE(p) << pos.ra << " " << pos.dec;
        const double rho = Separation(c.RA, c.Dec, Rad(pos.ra), Rad(pos.dec));
        EXPECT_NEAR(std::hypot(p->X, p->Y), std::tan(rho * kDeg), 2e-5 * (1 + std::tan(rho * kDeg)))
            << pos.ra << " " << pos.dec;
    }
}

TEST(Unproject, TheOriginGivesTheCentre) {
    const Centre centres[] = {{Rad(195.0), Rad(55.0)}, {Rad(0.0), Rad(-89.0)}, {Rad(359.0), 0.0f}};
    for (const Centre& c : centres) {
        const auto s = Unproject(c.Sin(), c.Cos(), c.RA, PlanePoint{0.0f, 0.0f});
        ASSERT_TRUE(s);
        EXPECT_NEAR(s->RA, c.RA, 1e-6);
        // The substitute radius of 0.001 moves the declination by about 5e-7 / cos(dec).
        EXPECT_NEAR(s->Dec, c.Dec, 5e-5);
    }
}

TEST(Unproject, ReturnsWhatProjectGave) {
    const Centre centres[] = {{Rad(195.0), Rad(55.0)},
                              {Rad(2.0), Rad(10.0)},
                              {Rad(358.0), Rad(-40.0)},
                              {Rad(90.0), Rad(89.0)}};
    const double offsets[][2] = {
        {0.5, 0.3}, {-5.0, 3.0}, {20.0, -15.0}, {-40.0, -40.0}, {0.0, 60.0}};
    for (const Centre& c : centres) {
        for (const auto& o : offsets) {
            const double dec = std::fmax(-88.0, std::fmin(88.0, c.Dec / kDeg + o[1]));
            const double ra = std::fmod(c.RA / kDeg + o[0] + 360.0, 360.0);
            // Every position lies within the visible cap of its centre, so each one is checked.
            const auto p = ProjectAround(c, Rad(ra), Rad(dec));
            ASSERT_TRUE(p) << "centre " << c.RA / kDeg << " " << c.Dec / kDeg << ", position " << ra
                           << " " << dec;
            const auto s = Unproject(c.Sin(), c.Cos(), c.RA, *p);
            ASSERT_TRUE(s) << ra << " " << dec;
            EXPECT_GE(s->RA, 0.0f);
            EXPECT_LE(s->RA, 6.2831853f);
            // Float rounding grows near the poles; 0.001 degrees is half a pixel at the smallest
            // field on a 1,024-pixel display.
            EXPECT_LT(Separation(s->RA, s->Dec, Rad(ra), Rad(dec)), 1e-3)
                << "centre " << c.RA / kDeg << " " << c.Dec / kDeg << ", position " << ra << " "
                << dec;
        }
    }
}

// The sky position at angular distance `rho` from (ra0, dec0) in the direction `theta` (0 north,
// 90 east), radians, computed in double.
SkyPosition Offset(double ra0, double dec0, double rho, double theta) {
    const double sinDec =
        std::sin(dec0) * std::cos(rho) + std::cos(dec0) * std::sin(rho) * std::cos(theta);
    const double dec = std::asin(sinDec);
    const double dRA = std::atan2(std::sin(theta) * std::sin(rho) * std::cos(dec0),
                                  std::cos(rho) - std::sin(dec0) * sinDec);
    const double ra =
        std::fmod(ra0 + dRA + 4.0 * 3.14159265358979323846, 2.0 * 3.14159265358979323846);
    return SkyPosition{static_cast<float>(ra), static_cast<float>(dec)};
}

TEST(Unproject, ReturnsPositionsBeyondThePoleAndNinetyDegreesAcross) {
    struct Case {
        double centreRA, centreDec, ra, dec;
    } cases[] = {
        // From the start-up view (13h, +55 degrees) the star at 1h, +80 degrees lies beyond the
        // pole, 180 degrees of right ascension from the centre; so do points straight above the
        // pole from any centre near it.
        {195.0, 55.0, 15.0, 80.0},
        {195.0, 55.0, 60.0, 70.0},
        {195.0, 55.0, 330.0, 70.0},
        {40.0, 89.0, 220.0, 80.0},
        {0.0, -80.0, 180.0, -75.0},
        {300.0, -60.0, 90.0, -70.0},
        // Positions about 90 degrees of right ascension from the centre, where an arcsine of the
        // offset is at its least precise: it loses 0.015 to 0.025 degrees at each of these.
        {5.0, -45.0, 274.9, -83.5},
        {56.0, 44.0, 146.1, 79.2},
        {348.0, -75.0, 78.0, -63.8},
        {309.0, 22.0, 218.8, 83.2},
        {339.0, -31.0, 249.1, -86.8},
    };
    for (const Case& k : cases) {
        const Centre c{Rad(k.centreRA), Rad(k.centreDec)};
        const auto p = ProjectAround(c, Rad(k.ra), Rad(k.dec));
        ASSERT_TRUE(p) << k.ra << " " << k.dec;
        const auto s = Unproject(c.Sin(), c.Cos(), c.RA, *p);
        ASSERT_TRUE(s);
        EXPECT_LT(Separation(s->RA, s->Dec, Rad(k.ra), Rad(k.dec)), 1e-3)
            << "centre " << k.centreRA << " " << k.centreDec << ", position " << k.ra << " "
            << k.dec << " came back as " << s->RA / kDeg << " " << s->Dec / kDeg;
    }
}

TEST(Unproject, RoundTripsOverTheWholeVisibleCapOfEveryCentre) {
    // Centres from pole to pole (the pole clamp keeps them within 89 degrees), points on rings
    // around each out to the edge of the visible cap, beyond a pole where the cap reaches over
    // it, and many at about 90 degrees of right ascension from the centre, where an arcsine of
    // the offset would lose up to 0.03 degrees. Single precision leaves up to about 0.006
    // degrees.
    const double centreDecs[] = {-89.0, -88.0, -80.0, -65.0, -40.0, -10.0, 0.0,
                                 10.0,  35.0,  55.0,  72.0,  85.0,  88.5,  89.0};
    const double centreRAs[] = {0.0, 0.5, 195.0, 359.5};
    // Within a few hundredths of a degree of the centre the projection's single-precision cosine
    // of the distance is 1 and every position projects onto the centre itself, so the rings
    // start half a degree out.
    const double distances[] = {0.5, 1.0, 10.0, 25.0, 40.0, 55.0, 65.0, 70.0, 72.0, 72.5};
    int checked = 0;
    for (double cDec : centreDecs) {
        for (double cRA : centreRAs) {
            const Centre c{Rad(cRA), Rad(cDec)};
            for (double rho : distances) {
                for (int step = 0; step < 72; ++step) {
                    const SkyPosition want =
                        Offset(cRA * kDeg, cDec * kDeg, rho * kDeg, (step * 5.0 + 2.5) * kDeg);
                    const auto p = Project(c.Sin(), c.Cos(), c.RA, want);
                    if (!p)
                        continue; // rounding put a point at the very edge outside the cap
                    const auto s = Unproject(c.Sin(), c.Cos(), c.RA, *p);
                    ASSERT_TRUE(s);
                    // Within a tenth of a degree of a pole the single-precision sine of the
                    // declination resolves it only to about 0.02 degrees.
                    const bool atPole = std::fabs(want.Dec) > Rad(89.9);
                    ASSERT_LT(Separation(s->RA, s->Dec, want.RA, want.Dec), atPole ? 0.04 : 0.01)
                        << "centre " << cRA << " " << cDec << ", position " << want.RA / kDeg << " "
                        << want.Dec / kDeg << " came back as " << s->RA / kDeg << " "
                        << s->Dec / kDeg;
                    ++checked;
                }
            }
        }
    }
    // Only the outermost ring may fall outside the cap.
    EXPECT_GT(checked, 14 * 4 * 9 * 72);
}

TEST(Unproject, FailsBeyondTheVisibleCapAndForNonNumbers) {
    const Centre c{Rad(195.0), Rad(55.0)};
    EXPECT_TRUE(Unproject(c.Sin(), c.Cos(), c.RA, PlanePoint{3.1f, 0.0f}));
    EXPECT_FALSE(Unproject(c.Sin(), c.Cos(), c.RA, PlanePoint{3.2f, 0.0f}));
    EXPECT_FALSE(Unproject(c.Sin(), c.Cos(), c.RA, PlanePoint{-2.3f, -2.3f}));
    EXPECT_FALSE(Unproject(c.Sin(), c.Cos(), c.RA, PlanePoint{NAN, 0.0f}));
    EXPECT_FALSE(Unproject(c.Sin(), c.Cos(), c.RA, PlanePoint{0.0f, -INFINITY}));
}

TEST(Unproject, ThePoleItselfGivesAFinitePosition) {
    // From a centre at 89 degrees, the celestial pole is at tan(1 degree) straight up.
    const Centre c{Rad(40.0), Rad(89.0)};
    const auto p = ProjectAround(c, Rad(123.0), Rad(90.0));
    ASSERT_TRUE(p);
    for (float y : {p->Y, std::nextafter(p->Y, 0.0f), std::nextafter(p->Y, 1.0f)}) {
        const auto s = Unproject(c.Sin(), c.Cos(), c.RA, PlanePoint{0.0f, y});
        ASSERT_TRUE(s);
        EXPECT_TRUE(std::isfinite(s->RA) && std::isfinite(s->Dec));
        EXPECT_NEAR(s->Dec, Rad(90.0), 1e-3);
    }
}

TEST(ClientToCentred, PutsTheOriginAtTheHalvedClientSize) {
    struct Case {
        int w, h;
        std::int16_t x, y;
        std::int16_t cx, cy;
    } cases[] = {
        {640, 480, 320, 240, 0, 0}, {640, 480, 0, 0, -320, 240},    {640, 480, 639, 479, 319, -239},
        {641, 481, 320, 240, 0, 0}, {641, 481, 0, 480, -320, -240},
    };
    for (const Case& k : cases) {
        const PixelPoint p = ClientToCentred(k.w, k.h, k.x, k.y);
        EXPECT_EQ(p.X, k.cx) << k.w << "x" << k.h << " at " << k.x << "," << k.y;
        EXPECT_EQ(p.Y, k.cy) << k.w << "x" << k.h << " at " << k.x << "," << k.y;
    }
}

} // namespace
