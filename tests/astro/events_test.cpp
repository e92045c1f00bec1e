// Crossings of zero: found where sampled signs change, bisected to the tolerance, in order.
#include <gtest/gtest.h>

#include <cmath>

#include "astro/events.h"

namespace {

TEST(FindCrossings, FindsEachSignChangeToTheTolerance) {
    // sin(t) over three half-turns crosses at pi (down) and 2 pi (up).
    const auto crossings = FindCrossings([](double t) { return std::sin(t); }, 0.5, 7.0, 0.1, 1e-9);
    ASSERT_EQ(crossings.size(), 2u);
    EXPECT_NEAR(crossings[0].Time, M_PI, 1e-9);
    EXPECT_FALSE(crossings[0].Rising);
    EXPECT_NEAR(crossings[1].Time, 2 * M_PI, 1e-9);
    EXPECT_TRUE(crossings[1].Rising);
}

TEST(FindCrossings, NoneWithoutASignChangeOrWithBadLimits) {
    EXPECT_TRUE(FindCrossings([](double) { return 1.0; }, 0, 1, 0.1, 1e-6).empty());
    EXPECT_TRUE(FindCrossings([](double t) { return t; }, 1, 0, 0.1, 1e-6).empty());
    EXPECT_TRUE(FindCrossings([](double t) { return t; }, -1, 1, 0, 1e-6).empty());
    EXPECT_TRUE(FindCrossings([](double t) { return t; }, -1, NAN, 0.1, 1e-6).empty());
    // A sample that is not a number brackets nothing.
    EXPECT_TRUE(FindCrossings([](double) { return NAN; }, -1, 1, 0.1, 1e-6).empty());
    // A dip shorter than the step between two samples above zero is not seen.
    EXPECT_TRUE(FindCrossings([](double t) { return std::fabs(t - 0.55) - 0.01; }, 0, 1, 0.1, 1e-6)
                    .empty());
}

TEST(FindCrossings, TheLastSampleIsTheEndOfTheSpan) {
    // A span that is not a whole number of steps still reaches its end.
    const auto crossings = FindCrossings([](double t) { return t - 0.95; }, 0, 1, 0.3, 1e-9);
    ASSERT_EQ(crossings.size(), 1u);
    EXPECT_NEAR(crossings[0].Time, 0.95, 1e-9);
}

} // namespace
