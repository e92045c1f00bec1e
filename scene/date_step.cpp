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
    if (state.Month < 1 || state.Month > 12)
        KeepMonthInYear(state.Month, state.Month, state.Year);

    const std::uint16_t length = std::uint16_t(MonthLength(state.Month, state.Year));
    state.Day = std::uint16_t(state.Day + state.StepDays);
    long month = state.Month;
    if (state.Day > length) {
        ++month;
        state.Day = std::uint16_t(state.Day - length);
    }
    month += state.StepMonths;
    KeepMonthInYear(month, state.Month, state.Year);
    state.Year = std::uint16_t(state.Year + state.StepYears);
}
