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
    // With cosDec0 = 0 and the position at the pole, cos rho is exactly sinDec0.
    const SkyPosition pole{0.0f, 1.5707964f};
    ASSERT_EQ(std::sin(pole.Dec), 1.0f);
    EXPECT_FALSE(Project(0.3f, 0.0f, 0.0f, pole));
    EXPECT_TRUE(Project(std::nextafter(0.3f, 1.0f), 0.0f, 0.0f, pole));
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
