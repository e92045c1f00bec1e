#include "astro/calendar.h"

#include "astro/angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

namespace {

TEST(DayNumber, CountsDaysFromEighteenFiftyEightNovemberSeventeen) {
    struct Case {
        std::uint16_t year;
        std::uint8_t month;
        float day;
        double expected;
    };
    const Case cases[] = {
        {2000, 1, 1, 51544},        {1980, 1, 0, 44238},  {1900, 1, 0.5f, 15019.5},
        {1858, 11, 17, 0},          {2000, 3, 1, 51604},  {1900, 3, 1, 15079},
        {2000, 1, 1.75f, 51544.75}, {2024, 2, 29, 60369}, {1600, 3, 1, -94493},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << int(c.month) << "-" << c.day);
        EXPECT_EQ(DayNumber(c.year, c.month, c.day), c.expected);
    }
}

TEST(DayOfYear, TreatsEveryFourthYearAsLeap) {
    struct Case {
        std::uint16_t year;
        std::uint8_t month;
        float day;
        std::uint16_t expected;
    };
    const Case cases[] = {
        {1980, 4, 22, 113}, {1900, 3, 1, 61},   {2001, 12, 31, 365}, {2000, 12, 31, 366},
        {2001, 1, 1, 1},    {2001, 2, 28, 59},  {2001, 3, 1, 60},    {2001, 4, 1, 91},
        {2001, 9, 30, 273}, {2001, 10, 1, 274}, {2024, 3, 1.9f, 61}, {2100, 12, 31, 366},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << int(c.month) << "-" << c.day);
        EXPECT_EQ(DayOfYear(c.year, c.month, c.day), c.expected);
    }
}

TEST(DayOfYear, ADayBeyondIntegersCountsAsTheMonthsDayZero) {
    // Trunc answers the integer indefinite for these; the sum keeps its low 16 bits without
    // overflowing, also for January's and a month 0's negative start.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float day : {nan, 1e10f, -1e10f, std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(day);
        EXPECT_EQ(DayOfYear(2000, 0, day), std::uint16_t(-31));
        EXPECT_EQ(DayOfYear(2001, 1, day), 0);
        EXPECT_EQ(DayOfYear(2001, 4, day), 90);
        EXPECT_TRUE(std::isfinite(SiderealTime(0, 2000, 0, day)));
        EXPECT_TRUE(std::isfinite(LocalSiderealTime(12, 2, 2000, 0, day)));
    }
}

TEST(SiderealTime, WorkedExamples) {
    // 14 h 36 m 51.67 s universal time on 1980 April 22 is 4 h 40 m 05.2 s sidereal time.
    const double st = SiderealTime(JoinAngle(14, 36, 51.67), 1980, 4, 22);
    EXPECT_NEAR(st, 4.66810, 5e-6);
    const AngleParts hms = SplitAngle(st);
    EXPECT_EQ(hms.Whole, 4);
    EXPECT_EQ(hms.Minutes, 40);
    EXPECT_NEAR(hms.Seconds, 5.2, 0.05);
    // Before 1900 the year term is negative.
    EXPECT_NEAR(SiderealTime(0, 1850, 6, 1), 16.6083, 5e-5);
    EXPECT_NEAR(LocalSiderealTime(22, 2 + 2.0 / 60, 2024, 1, 15), 5.65142, 5e-6);
}

TEST(SiderealTime, CorrectsIntoOneDayOnceWithoutLooping) {
    // A universal time within the day gives a sidereal time within 0..24 ...
    for (std::uint16_t year : {1850, 1980, 2000, 2024}) {
        for (std::uint8_t month : {1, 4, 9, 12}) {
            for (double ut = 0; ut < 24; ut += 0.25) {
                SCOPED_TRACE(testing::Message() << year << "-" << int(month) << " " << ut);
                const double s = SiderealTime(ut, year, month, 15);
                EXPECT_GE(s, 0);
                EXPECT_LE(s, 24);
            }
        }
    }
    // ... but a single correction leaves a time several days out still outside, with no jump
    // between neighbouring times.
    const double far = SiderealTime(100, 2000, 1, 1);
    EXPECT_GT(far, 24);
    EXPECT_NEAR(far - SiderealTime(90, 2000, 1, 1), 1.002738 * 10, 1e-9);
    EXPECT_LT(SiderealTime(-40, 2000, 1, 1), 0);
}

TEST(LocalSiderealTime, TakesTheClockAsLocalMeanTimeWithoutCarryingTheDate) {
    // Universal time = clock time - east longitude; the local date is kept even when the
    // universal time falls on the previous day.
    const double lon = 9.0;
    EXPECT_DOUBLE_EQ(LocalSiderealTime(3, lon, 2024, 1, 15), lon + SiderealTime(-6, 2024, 1, 15));
    // Not reduced to 0..24.
    EXPECT_GT(LocalSiderealTime(12, 11, 2024, 6, 1), 24);
}

TEST(DateOfDayNumber, TurnsDayNumberBackIntoItsDate) {
    // Every first, fifteenth and last day of a month over ten millennia, at three times of day.
    int checked = 0;
    for (int year = 1; year <= 9999; year += 7) {
        for (int month = 1; month <= 12; ++month) {
            for (float day : {1.0f, 15.25f, 28.75f}) {
                const double n = DayNumber(std::uint16_t(year), std::uint8_t(month), day);
                std::uint16_t y = 0;
                std::uint8_t m = 0;
                double d = 0;
                DateOfDayNumber(n, y, m, d);
                ASSERT_EQ(y, year) << n;
                ASSERT_EQ(m, month) << n;
                ASSERT_NEAR(d, day, 1e-6) << n;
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, 1429 * 36);
    // The last day of February: a Gregorian leap year and a century that is none.
    std::uint16_t y = 0;
    std::uint8_t m = 0;
    double d = 0;
    DateOfDayNumber(DayNumber(2000, 3, 1) - 1, y, m, d);
    EXPECT_EQ(std::tuple(int(y), int(m), d), std::tuple(2000, 2, 29.0));
    DateOfDayNumber(DayNumber(1900, 3, 1) - 1, y, m, d);
    EXPECT_EQ(std::tuple(int(y), int(m), d), std::tuple(1900, 2, 28.0));
}

} // namespace
