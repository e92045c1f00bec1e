// The date step of animation: leap years, the once-only day carry, month steps that pass
// December, and steps in a row.
#include "scene/date_step.h"

#include <gtest/gtest.h>

#include <vector>

#include "scene/map_state.h"

namespace {

struct Date {
    int Day, Month, Year;
    bool operator==(const Date&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Date& d) {
    return out << d.Day << "." << d.Month << "." << d.Year;
}

struct Step {
    int Days, Months, Years;
};

// The dates after each of `count` steps from `start`.
std::vector<Date> StepsFrom(Date start, Step step, int count) {
    MapState state;
    state.SetDate(state.Year(), state.Month(), std::uint16_t(start.Day));
    state.SetDate(state.Year(), std::uint16_t(start.Month), state.Day());
    state.SetDate(std::uint16_t(start.Year), state.Month(), state.Day());
    state.SetStep(std::uint16_t(step.Days), state.StepMonths(), state.StepYears());
    state.SetStep(state.StepDays(), std::uint16_t(step.Months), state.StepYears());
    state.SetStep(state.StepDays(), state.StepMonths(), std::uint16_t(step.Years));
    std::vector<Date> dates;
    for (int i = 0; i < count; ++i) {
        AdvanceDate(state);
        dates.push_back({state.Day(), state.Month(), state.Year()});
    }
    return dates;
}

TEST(AdvanceDate, StepsThroughTheCalendar) {
    struct Case {
        const char* name;
        Date start;
        Step step;
        std::vector<Date> want;
    } cases[] = {
        {"leap day of a leap year", {28, 2, 1996}, {1, 0, 0}, {{29, 2, 1996}, {1, 3, 1996}}},
        {"every fourth year, century years too", {28, 2, 1900}, {1, 0, 0}, {{29, 2, 1900}}},
        {"common year", {28, 2, 1997}, {1, 0, 0}, {{1, 3, 1997}}},
        {"into the next year", {31, 12, 1998}, {1, 0, 0}, {{1, 1, 1999}}},
        {"the day is carried before the month is advanced",
         {31, 1, 1997},
         {0, 1, 0},
         {{31, 2, 1997}, {3, 4, 1997}}},
        {"the day carries once per step", {1, 1, 1997}, {40, 0, 0}, {{10, 2, 1997}}},
        {"a day past the month's end stays", {1, 1, 1997}, {70, 0, 0}, {{40, 2, 1997}}},
        {"a zero step changes nothing", {15, 6, 2024}, {0, 0, 0}, {{15, 6, 2024}, {15, 6, 2024}}},
        {"years", {29, 2, 1996}, {0, 0, 1}, {{29, 2, 1997}, {1, 3, 1998}}},
        {"a month step of 11", {10, 5, 2000}, {0, 11, 0}, {{10, 4, 2001}, {10, 3, 2002}}},
        {"a month step of 11 after the day's carry out of December",
         {31, 12, 2000},
         {1, 11, 0},
         {{1, 12, 2001}}},
        {"a month step of 12", {10, 5, 2000}, {0, 12, 0}, {{10, 5, 2001}}},
        {"a month step of 12 after the day's carry out of December",
         {31, 12, 2000},
         {1, 12, 0},
         {{1, 1, 2002}}},
        {"a month step of 25", {10, 1, 2000}, {0, 25, 0}, {{10, 2, 2002}, {10, 3, 2004}}},
        {"days, months and years at once", {30, 11, 2023}, {2, 1, 1}, {{2, 1, 2025}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepsFrom(c.start, c.step, int(c.want.size())), c.want) << c.name;
}

TEST(AdvanceDate, AMonthOutsideTheYearIsBroughtInsideFirst) {
    // The dialogs refuse such a month; one set from outside never reaches the month table.
    EXPECT_EQ(StepsFrom({31, 13, 2000}, {1, 0, 0}, 1), std::vector<Date>({{1, 2, 2001}}));
    EXPECT_EQ(StepsFrom({31, 0, 2000}, {1, 0, 0}, 1), std::vector<Date>({{1, 1, 2000}}));
    EXPECT_EQ(StepsFrom({1, 65535, 2000}, {0, 0, 0}, 1), std::vector<Date>({{1, 3, 7461}}));
}

TEST(AdvanceDate, WorksInUnsigned16Bits) {
    // The year wraps as a 16-bit word would; a month step at the end of the word still lands
    // in a real month.
    EXPECT_EQ(StepsFrom({1, 1, 65535}, {0, 0, 1}, 1), std::vector<Date>({{1, 1, 0}}));
    EXPECT_EQ(StepsFrom({1, 12, 2000}, {0, 65535, 0}, 1), std::vector<Date>({{1, 3, 7462}}));
    EXPECT_EQ(StepsFrom({65535, 1, 2000}, {1, 0, 0}, 1), std::vector<Date>({{0, 1, 2000}}));
}

} // namespace
