#include "cli/shown_clock.h"

#include <cmath>
#include <cstdint>

#include "astro/calendar.h"
#include "cli/table.h"

ShownClock ShownClock::Universal() {
    return ShownClock();
}

ShownClock ShownClock::LocalMean(double longitudeDegrees) {
    ShownClock c;
    c.kind_ = Kind::LocalMean;
    c.longitude_ = longitudeDegrees;
    return c;
}

ShownClock ShownClock::Zone(const TimeZone& zone) {
    ShownClock c;
    c.kind_ = Kind::Zone;
    c.zone_ = zone;
    return c;
}

double ShownClock::OffsetHours(double dayNumber) const {
    switch (kind_) {
    case Kind::Universal:
        break;
    case Kind::LocalMean:
        return longitude_ / 15.0;
    case Kind::Zone:
        return zone_->OffsetAt(dayNumber).Seconds / 3600.0;
    }
    return 0.0;
}

double ShownClock::InstantOf(const CalendarDate& date, double hours) const {
    if (kind_ == Kind::Zone)
        return zone_->UniversalOf(date, hours);
    const double midnight =
        DayNumber(std::uint16_t(date.Year), std::uint8_t(date.Month), float(date.Day));
    return midnight + (hours - OffsetHours(midnight)) / 24.0;
}

std::string ShownClock::Name() const {
    switch (kind_) {
    case Kind::Universal:
        break;
    case Kind::LocalMean:
        return Format("local mean time at %.2f\u00B0 %c", std::fabs(longitude_),
                      longitude_ < 0 ? 'W' : 'E');
    case Kind::Zone:
        return zone_->Name();
    }
    return "universal time";
}

std::string ShownClock::Column() const {
    return kind_ == Kind::Universal   ? "time_ut"
           : kind_ == Kind::LocalMean ? "time_lmt"
                                      : "time_local";
}

std::string ShownClock::Text(double dayNumber, bool minutes) const {
    const double offset = OffsetHours(dayNumber);
    const double unit = minutes ? 1440.0 : 86400.0;
    const double shown = std::round((dayNumber + offset / 24.0) * unit) / unit;
    const double day = std::floor(shown);
    std::uint16_t year = 0;
    std::uint8_t month = 0;
    double dayOfMonth = 0;
    DateOfDayNumber(day, year, month, dayOfMonth);
    const long seconds = std::lround((shown - day) * 86400.0);
    const std::string date =
        Format("%04d-%02d-%02d", int(year), int(month), int(std::floor(dayOfMonth)));
    if (minutes)
        return date + Format(" %02ld:%02ld", seconds / 3600, seconds / 60 % 60);
    return date + Format("T%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60) +
           (kind_ == Kind::Zone ? OffsetText(zone_->OffsetAt(dayNumber).Seconds) : "");
}

std::string ShownClock::ClockText(double dayNumber) const {
    return Text(dayNumber, true).substr(11);
}
