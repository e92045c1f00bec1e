#include "astro/angles.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

const double Pi = static_cast<double>(ExtendedPi);

TEST(Primitives, RoundTiesToEvenAndTruncTowardZero) {
    struct Case {
        long double x;
        std::int32_t trunc;
        std::int32_t round;
    };
    const Case cases[] = {
        {2.5L, 2, 2},
        {3.5L, 3, 4},
        {-2.5L, -2, -2},
        {-1.7L, -1, -2},
        {0.49L, 0, 0},
        {-0.5L, 0, 0},
        {1e12L, INT32_MIN, INT32_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.x));
        EXPECT_EQ(Trunc(c.x), c.trunc);
        EXPECT_EQ(Round(c.x), c.round);
    }
    EXPECT_EQ(Trunc(std::numeric_limits<long double>::quiet_NaN()), INT32_MIN);
}

TEST(Angles, ConversionsAndTrigonometryOfDegrees) {
    EXPECT_DOUBLE_EQ(DegToRad(180), Pi);
    EXPECT_DOUBLE_EQ(DegToRad(-45), -Pi / 4);
    EXPECT_DOUBLE_EQ(RadToDeg(Pi / 2), 90);
    EXPECT_DOUBLE_EQ(TanRad(Pi / 4), 1);
    EXPECT_DOUBLE_EQ(SinDeg(30), 0.5);
    EXPECT_DOUBLE_EQ(CosDeg(60), 0.5);
    EXPECT_DOUBLE_EQ(SinDeg(-90), -1);
}

TEST(QuadrantArcTan, UsesTheRangeMinusHalfPiToThreeHalvesPi) {
    struct Case {
        double y, x, expected;
    };
    const Case cases[] = {
        {1, 0, Pi / 2},       {-1, 0, -Pi / 2}, {0, 0, Pi / 2}, {0, -1, Pi}, {1, -1, 3 * Pi / 4},
        {-1, -1, 5 * Pi / 4}, {-1, 1, -Pi / 4}, {1, 1, Pi / 4}, {0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Y " << c.y << " X " << c.x);
        EXPECT_DOUBLE_EQ(QuadrantArcTan(c.y, c.x), c.expected);
    }
}

TEST(ArcSinArcCos, EndPointsAndArgumentsPushedPastOne) {
    EXPECT_EQ(ArcSin(1), Pi / 2);
    EXPECT_EQ(ArcSin(-1), -Pi / 2);
    EXPECT_EQ(ArcCos(1), 0);
    EXPECT_EQ(ArcCos(0), Pi / 2);
    EXPECT_EQ(ArcCos(-1), Pi);
    EXPECT_DOUBLE_EQ(ArcSin(0.5), Pi / 6);
    EXPECT_DOUBLE_EQ(ArcCos(0.5), Pi / 3);
    // Rounding residue just past +-1 gives the end values, not an undefined result.
    const double above = std::nextafter(1.0, 2.0);
    EXPECT_EQ(ArcSin(above), Pi / 2);
    EXPECT_EQ(ArcSin(-above), -Pi / 2);
    EXPECT_EQ(ArcCos(above), 0);
    EXPECT_EQ(ArcCos(-above), Pi);
}

TEST(Normalize, BringsAnglesIntoOneTurn) {
    struct Case {
        double x, expected;
    };
    const Case degrees[] = {{360, 0}, {-30, 330}, {725, 5}, {0, 0}, {-720, 0}, {359.5, 359.5}};
    for (const Case& c : degrees) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(NormalizeDegrees(c.x), c.expected);
    }
    EXPECT_EQ(NormalizeRadians(-Pi / 2), static_cast<double>(-Pi / 2 + 2 * ExtendedPi));
    EXPECT_EQ(NormalizeRadians(0), 0);
    // The double nearest 2pi lies just below the extended 2pi and so is already reduced.
    const double twoPi = static_cast<double>(2 * ExtendedPi);
    ASSERT_LT(static_cast<long double>(twoPi), 2 * ExtendedPi);
    EXPECT_EQ(NormalizeRadians(twoPi), twoPi);
}

TEST(Normalize, EndsForNonFiniteAndHugeArguments) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(std::isnan(NormalizeRadians(nan)));
    EXPECT_TRUE(std::isnan(NormalizeDegrees(nan)));
    EXPECT_EQ(NormalizeRadians(inf), inf);
    EXPECT_EQ(NormalizeDegrees(-inf), -inf);
    for (double x : {1e300, -1e300, 1e17, -3.0e9}) {
        SCOPED_TRACE(x);
        const double d = NormalizeDegrees(x);
        EXPECT_GE(d, 0);
        EXPECT_LT(d, 360);
        const double r = NormalizeRadians(x);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 2 * ExtendedPi);
    }
}

TEST(SplitAngle, SignIsCarriedByTheWholePartAlone) {
    struct Case {
        double x;
        std::int16_t whole, minutes;
        double seconds;
    };
    const Case cases[] = {
        {12.5, 12, 30, 0},
        {-12.5, -12, 30, 0},
        {-0.5, 0, 30, 0},
        {0.25, 0, 15, 0},
        {-359.75, -359, 45, 0},
        {23.9375, 23, 56, 15},
        // Only the low 16 bits of the whole part and of the minutes are kept; the seconds are
        // formed from the kept minutes.
        {65536.5, 0, 30, 235929600},
        {32768.0, -32768, 0, 235929600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        std::int16_t whole = 99, minutes = 99;
        double seconds = 99;
        SplitAngle(c.x, whole, minutes, seconds);
        EXPECT_EQ(whole, c.whole);
        EXPECT_EQ(minutes, c.minutes);
        EXPECT_EQ(seconds, c.seconds);
        const AngleParts parts = SplitAngle(c.x);
        EXPECT_EQ(parts.Whole, c.whole);
        EXPECT_EQ(parts.Minutes, c.minutes);
        EXPECT_EQ(parts.Seconds, c.seconds);
    }
}

TEST(SplitAngle, InexactFractionsLeaveRoundingResidue) {
    const AngleParts parts = SplitAngle(10.1);
    EXPECT_EQ(parts.Whole, 10);
    EXPECT_EQ(parts.Minutes, 5);
    EXPECT_LT(parts.Seconds, 60);
    EXPECT_GT(parts.Seconds, 59.9999999);
}

TEST(JoinAngle, OneNegativePartMakesTheValueNegative) {
    struct Case {
        std::int16_t whole, minutes;
        double seconds, expected;
    };
    const Case cases[] = {
        {-12, 30, 0, -12.5}, {12, -30, 0, -12.5}, {0, 30, 0, 0.5},
        {0, 0, -36, -0.01},  {-1, -30, 0, -1.5},  {14, 36, 51.67, 14.614352777777778},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.whole << " " << c.minutes << " " << c.seconds);
        EXPECT_DOUBLE_EQ(JoinAngle(c.whole, c.minutes, c.seconds), c.expected);
    }
}

TEST(JoinAngle, UndoesSplitAngleOutsideMinusOneToZero) {
    for (double x : {0.0, 12.5, 123.456789, -12.5, -1.0, -359.999, 23.999999}) {
        SCOPED_TRACE(x);
        const AngleParts p = SplitAngle(x);
        EXPECT_NEAR(JoinAngle(p.Whole, p.Minutes, p.Seconds), x, 1e-12);
    }
}

} // namespace
