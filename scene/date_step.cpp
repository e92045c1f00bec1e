// The date step of animation.
#include "scene/date_step.h"

#include "scene/map_state.h"

namespace {

// The lengths of January to December in a common year.
constexpr std::uint8_t kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Brings a month outside 1..12 inside by carrying whole years (a month of 0 is December of the
// year before). The sum of month and step can exceed 16 bits, so the carry is worked out wider;
// the year stays unsigned 16-bit.
void KeepMonthInYear(long months, std::uint16_t& month, std::uint16_t& year) {
    long fromJanuary = months - 1;
    long years = fromJanuary >= 0 ? fromJanuary / 12 : -((11 - fromJanuary) / 12);
    month = std::uint16_t(fromJanuary - 12 * years + 1);
    year = std::uint16_t(year + years);
}

// The days of `month` (1..12) in `year`: 29 for February of a year divisible by 4.
int MonthLength(std::uint16_t month, std::uint16_t year) {
    if (month == 2 && year % 4 == 0)
        return 29;
    return kMonthDays[month - 1];
}

} // namespace

void AdvanceDate(MapState& state) {
    std::uint16_t day = state.Day(), month = state.Month(), year = state.Year();
    if (month < 1 || month > 12)
        KeepMonthInYear(month, month, year);

    const std::uint16_t length = std::uint16_t(MonthLength(month, year));
    day = std::uint16_t(day + state.StepDays());
    long months = month;
    if (day > length) {
        ++months;
        day = std::uint16_t(day - length);
    }
    months += state.StepMonths();
    KeepMonthInYear(months, month, year);
    year = std::uint16_t(year + state.StepYears());
    state.SetDate(year, month, day);
}
