// The clock that noxsky events and noxsky plot show their times on: universal time, the local
// mean time of the observer's longitude, or the civil time of a time zone (time_zone.h), whose
// offset may change inside a span (daylight saving).
#pragma once

#include <optional>
#include <string>

#include "cli/option_values.h"
#include "cli/time_zone.h"

class ShownClock {
  public:
    static ShownClock Universal();
    static ShownClock LocalMean(double longitudeDegrees);
    static ShownClock Zone(const TimeZone& zone);

    // The clock's hours ahead of universal time at an instant (modified Julian date, UT).
    double OffsetHours(double dayNumber) const;
    // The instant of a date and a time of day on the clock.
    double InstantOf(const CalendarDate& date, double hours) const;
    // The clock for a heading: "universal time", "local mean time at 10.75° E", "Europe/Oslo".
    std::string Name() const;
    // The TSV column of its times: "time_ut", "time_lmt" or "time_local".
    std::string Column() const;
    // An instant on the clock, "YYYY-MM-DD HH:MM" (`minutes`) or "YYYY-MM-DDTHH:MM:SS" (with the
    // zone's offset after it, "+02:00", for a zone).
    std::string Text(double dayNumber, bool minutes) const;
    // The time of day alone, "HH:MM".
    std::string ClockText(double dayNumber) const;

  private:
    enum class Kind { Universal, LocalMean, Zone } kind_ = Kind::Universal;
    double longitude_ = 0;
    std::optional<TimeZone> zone_;
};
