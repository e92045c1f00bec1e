// Crossings of zero: found where sampled signs change, bisected to the tolerance, in order.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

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

// A dip or a peak shorter than the step between samples is found with both of its crossings;
// extrema that stay on their side, and an extremum just outside the span, give none.
TEST(FindCrossingsAndGrazes, FindsTheCrossingsOfShortDipsAndPeaks) {
    const double step = 0.1, tolerance = 1e-9, margin = 0.05;
    struct Case {
        std::function<double(double)> f;
        std::vector<double> times; // of the crossings expected
    };
    const Case cases[] = {
        // A parabola dipping 1e-4 below zero at 0.55: crossings 0.01 either side.
        {[](double t) { return (t - 0.55) * (t - 0.55) - 1e-4; }, {0.54, 0.56}},
        // A peak peeping above zero between two samples.
        {[](double t) { return 1e-6 - (t - 0.33) * (t - 0.33); }, {0.329, 0.331}},
        // Staying below: no crossing.
        {[](double t) { return -1e-6 - (t - 0.35) * (t - 0.35); }, {}},
        // A dip whose crossings lie outside [0, 1).
        {[](double t) { return (t - 1.02) * (t - 1.02) - 1e-4; }, {}},
        // An ordinary sign change, as FindCrossings finds it.
        {[](double t) { return t - 0.45; }, {0.45}},
    };
    for (const Case& c : cases) {
        const auto crossings = FindCrossingsAndGrazes(c.f, 0, 1, step, tolerance, margin);
        ASSERT_EQ(crossings.size(), c.times.size());
        for (std::size_t i = 0; i < crossings.size(); ++i) {
            EXPECT_NEAR(crossings[i].Time, c.times[i], 1e-6);
            EXPECT_EQ(crossings[i].Rising, c.f(crossings[i].Time + 1e-4) > 0);
        }
    }
}

} // namespace
