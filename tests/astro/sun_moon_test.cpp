#include "astro/sun_moon.h"

#include <cmath>
#include <numbers>

#include "astro/angles.h"

#include <gtest/gtest.h>

namespace {

TEST(Sun, WorkedExamplesOfNineteenEightyJulyTwentySeven) {
    EXPECT_NEAR(SunMeanAnomaly(1980, 7, 27), 202.23743, 5e-6);
    // Not reduced to one turn: 124.10883 degrees plus a turn.
    EXPECT_NEAR(SunLongitude(1980, 7, 27), 484.10883, 5e-6);
    float ra, dec;
    SunPosition(1980, 7, 27, ra, dec);
    EXPECT_NEAR(ra, 2.20671, 5e-6);
    EXPECT_NEAR(RadToDeg(dec), 19.2314, 5e-5);
}

TEST(Sun, MeanAnomalyIsReducedBeforeThePerigeeOffset) {
    // The mean anomaly lies in -3.762863..356.237137; early January gives a small negative one.
    for (std::uint8_t month = 1; month <= 12; ++month) {
        for (float day = 1; day <= 28; day += 3.5f) {
            const double m = SunMeanAnomaly(2001, month, day);
            EXPECT_GE(m, -3.762863);
            EXPECT_LT(m, 356.237137);
        }
    }
    EXPECT_LT(SunMeanAnomaly(1980, 1, 1), 0);
}

TEST(Sun, RightAscensionIsNotReducedToOneTurn) {
    float ra, dec;
    // In February the Sun stands near 21 h: a negative right ascension.
    SunPosition(2000, 2, 10, ra, dec);
    EXPECT_LT(ra, 0);
    EXPECT_NEAR(ra + 2 * std::numbers::pi, 21.6 * std::numbers::pi / 12, 0.02);
    EXPECT_LT(dec, 0);
}

TEST(Moon, WorkedExampleOfNineteenSeventyNineFebruaryTwentySix) {
    // 16 h on that day: 22 h 33.4 m returned as a negative angle.
    float ra, dec, phase;
    MoonPosition(1979, 2, 26.6666667f, ra, dec, phase);
    EXPECT_NEAR(ra, -0.377815, 5e-6);
    EXPECT_NEAR(RadToDeg(ra) / 15, -1.4431, 5e-5);
    EXPECT_NEAR(RadToDeg(dec), -8.0193, 5e-5);
    // A solar eclipse followed within hours: the Moon is new.
    EXPECT_LT(std::fabs(phase), 0.001);
}

TEST(Moon, PhaseOverJanuaryTwentyTwentyFour) {
    struct Case {
        std::uint8_t month;
        float day;
        float phase;
    };
    const Case cases[] = {
        {1, 11.0f, -0.0036f},
        {1, 18.5f, 0.537f},
        {1, 25.75f, -0.99999994f},
        {2, 2.5f, -0.545f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.month) << "-" << c.day);
        float ra, dec, phase;
        MoonPosition(2024, c.month, c.day, ra, dec, phase);
        EXPECT_NEAR(phase, c.phase, 5e-4);
    }
    // Just after full Moon the stored single value is the one below -1 by one step.
    float ra, dec, phase;
    MoonPosition(2024, 1, 25.75f, ra, dec, phase);
    EXPECT_EQ(phase, -0.99999994039535522f);
}

TEST(Moon, PhaseSignChangesAtFullAndNewMoonOnly) {
    // Over one lunation sampled hourly the sign turns negative once (full Moon) and positive once
    // (new Moon), and the magnitude stays within 0..1.
    int toNegative = 0;
    int toPositive = 0;
    float previous = 0;
    bool first = true;
    for (int hour = 0; hour < 31 * 24; ++hour) {
        // Day 32 of January is February 1.
        const float day = 1 + hour / 24.0f;
        float ra, dec, phase;
        MoonPosition(2024, 1, day, ra, dec, phase);
        ASSERT_LE(std::fabs(phase), 1.0f);
        if (!first) {
            if (previous > 0 && phase < 0) {
                ++toNegative;
                EXPECT_GT(std::fabs(phase), 0.99f) << "day " << day;
            }
            if (previous < 0 && phase > 0) {
                ++toPositive;
                EXPECT_LT(std::fabs(phase), 0.01f) << "day " << day;
            }
        }
        previous = phase;
        first = false;
    }
    EXPECT_EQ(toNegative, 1);
    EXPECT_EQ(toPositive, 1);
}

} // namespace
