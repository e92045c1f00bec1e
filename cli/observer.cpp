#include "cli/observer.h"

#include <cmath>
#include <cstdint>

#include "astro/calendar.h"

namespace {

double Reduced(double hours) {
    hours = std::fmod(hours, 24.0);
    return hours < 0 ? hours + 24.0 : hours;
}

} // namespace

double InstantOf(const CalendarDate& date, double clockHours, double longitudeDegrees, bool utc) {
    const double midnight =
        DayNumber(std::uint16_t(date.Year), std::uint8_t(date.Month), float(date.Day));
    const double universal = utc ? clockHours : clockHours - longitudeDegrees / 15.0;
    return midnight + universal / 24.0;
}

double LocalSiderealHours(double dayNumber, double longitudeDegrees) {
    const double midnight = std::floor(dayNumber);
    std::uint16_t year = 0;
    std::uint8_t month = 0;
    double day = 0;
    DateOfDayNumber(midnight, year, month, day);
    const double universal = (dayNumber - midnight) * 24.0;
    return Reduced(SiderealTime(universal, year, month, float(std::floor(day + 0.5))) +
                   longitudeDegrees / 15.0);
}

double ClockHoursOf(double dayNumber, double longitudeDegrees, bool utc) {
    const double universal = (dayNumber - std::floor(dayNumber)) * 24.0;
    return Reduced(utc ? universal : universal + longitudeDegrees / 15.0);
}
