#include "cli/observer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>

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

ObserverClock ObserverClock::LocalMean(double longitudeDegrees) {
    ObserverClock clock;
    clock.longitude_ = longitudeDegrees;
    return clock;
}

ObserverClock ObserverClock::Universal() {
    ObserverClock clock;
    clock.utc_ = true;
    return clock;
}

ObserverClock ObserverClock::InZone(TimeZone zone) {
    ObserverClock clock;
    clock.zone_ = std::move(zone);
    return clock;
}

double ObserverClock::InstantOf(const CalendarDate& date, double hours) const {
    if (zone_)
        return zone_->UniversalOf(date, hours);
    return ::InstantOf(date, hours, longitude_, utc_);
}

CivilTime ObserverClock::CivilOf(double instant) const {
    if (zone_)
        return zone_->CivilOf(instant);
    const double shifted = utc_ ? instant : instant + longitude_ / 360.0;
    // To a tenth of a millisecond, so that a midnight is not 23:59:59.99999 of the day before.
    const double rounded = std::round(shifted * 864e6) / 864e6;
    const double day = std::floor(rounded);
    const long long days = (long long)day - 40587; // from 1970-01-01
    return CivilTime{CivilFromDays(days), std::min((rounded - day) * 24.0, 24.0 - 1e-9)};
}

std::string ObserverClock::Name() const {
    if (zone_)
        return zone_->Name();
    return utc_ ? "universal time" : "local mean time";
}

std::optional<ZoneOffset> ObserverClock::OffsetAt(double instant) const {
    if (!zone_)
        return std::nullopt;
    return zone_->OffsetAt(instant);
}

CalendarDate AddDays(const CalendarDate& date, long long days) {
    return CivilFromDays(DaysFromCivil(date.Year, date.Month, date.Day) + days);
}

long long DaysBetween(const CalendarDate& from, const CalendarDate& to) {
    return DaysFromCivil(to.Year, to.Month, to.Day) -
           DaysFromCivil(from.Year, from.Month, from.Day);
}

void UniversalClockOf(const TimeZone& zone, std::optional<CalendarDate>& date,
                      std::optional<ClockTime>& time) {
    const CivilTime now = zone.CivilOf(40587.0 + double(std::time(nullptr)) / 86400.0);
    if (!date)
        date = now.Date;
    if (!time)
        time = ClockTime{int(now.Hours), int(now.Hours * 60) % 60};
    const double instant = zone.UniversalOf(*date, time->Hour + time->Minute / 60.0);
    const CivilTime universal = ObserverClock::Universal().CivilOf(instant);
    const long minutes = std::lround(universal.Hours * 60.0);
    date = minutes >= 1440 ? AddDays(universal.Date, 1) : universal.Date;
    time = ClockTime{int(minutes % 1440 / 60), int(minutes % 60)};
}

Option DaysOption(std::optional<int>& days, std::string help) {
    return {"--days", "N", std::move(help), [&days](const std::string& value) -> OptionRefusal {
                const std::optional<int> n = ParseInteger(value, 6);
                if (!n || *n < 1 || *n > kMostDays)
                    return "--days wants a number of days, 1 to " + std::to_string(kMostDays) +
                           ", got " + QuoteWord(value);
                days = n;
                return std::nullopt;
            }};
}
