/*
 * Turns day numbers into dates and times on an observer's clock, rounding to the printed unit
 * before splitting it into fields.
 */
#include "cli/clock_text.h"

#include <cmath>

#include "cli/table.h"

std::string ClockColumn(const ObserverClock& clock) {
    return clock.Zone() ? "time_local" : clock.Name() == "universal time" ? "time_ut" : "time_lmt";
}

std::string InstantText(const ObserverClock& clock, double dayNumber, bool minutes) {
    const CivilTime civil = clock.CivilOf(dayNumber);
    const long unit = minutes ? 60 : 1;
    // Rounding first lets the carry reach the date: with minutes, 23:59:40 becomes 86400 seconds,
    // printed as 00:00 of the next day.
    long seconds = std::lround(civil.Hours * 3600.0 / unit) * unit;
    CalendarDate date = civil.Date;
    if (seconds >= 86400) {
        seconds -= 86400;
        date = AddDays(date, 1);
    }
    const std::string day = Format("%04d-%02d-%02d", date.Year, date.Month, date.Day);
    if (minutes)
        return day + Format(" %02ld:%02ld", seconds / 3600, seconds / 60 % 60);
    const std::optional<ZoneOffset> offset = clock.OffsetAt(dayNumber);
    return day + Format("T%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60) +
           (offset ? OffsetText(offset->Seconds) : "");
}

std::string ClockText(const ObserverClock& clock, double dayNumber) {
    // Skips the ten characters of the date and the space, which relies on a four-digit year.
    return InstantText(clock, dayNumber, true).substr(11);
}
