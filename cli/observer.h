// The observer's clock for noxsky's find and riseset: turning a date, a clock time and a place
// into the instant the bodies are computed for and the sidereal time the sky turns by.
//
// Without --utc a clock time is read as the window reads it: local mean time at the place, the
// time of the sky's rotation. With --utc it is universal time. Either way one instant is meant,
// so bodies and sidereal time agree (the window takes the clock as universal time for the bodies,
// which differs by the longitude's hours; noxsky ephem keeps that convention).
#pragma once

#include <optional>
#include <string>

#include "cli/time_zone.h"
#include "options/options.h"

// Universal time of a clock time on a date at a longitude (degrees east), as a modified Julian
// date.
double InstantOf(const CalendarDate& date, double clockHours, double longitudeDegrees, bool utc);

// The local mean sidereal time in hours (0..24) at an instant (modified Julian date, universal
// time) and a longitude in degrees east.
double LocalSiderealHours(double dayNumber, double longitudeDegrees);

// The clock time in hours (0..24) of an instant on the observer's clock.
double ClockHoursOf(double dayNumber, double longitudeDegrees, bool utc);

// The clock a command reads and writes times by: local mean time at a longitude, universal time
// (--utc), or the civil time of a zone (--tz).
class ObserverClock {
  public:
    static ObserverClock LocalMean(double longitudeDegrees);
    static ObserverClock Universal();
    static ObserverClock InZone(TimeZone zone);

    // The instant of a date and a time of day on this clock; for a zone as
    // TimeZone::UniversalOf reads it.
    double InstantOf(const CalendarDate& date, double hours) const;
    // The date and time of day on this clock at an instant.
    CivilTime CivilOf(double instant) const;
    // "local mean time", "universal time" or the zone's name.
    std::string Name() const;
    // A zone's offset at an instant; nothing for the other clocks.
    std::optional<ZoneOffset> OffsetAt(double instant) const;
    const std::optional<TimeZone>& Zone() const { return zone_; }

  private:
    double longitude_ = 0;
    bool utc_ = false;
    std::optional<TimeZone> zone_;
};

// The date `days` days after `date` (before it when negative).
CalendarDate AddDays(const CalendarDate& date, long long days);
// The days from `from` to `to`.
long long DaysBetween(const CalendarDate& from, const CalendarDate& to);

// A date and a clock time on a zone's clock turned into universal time, to the minute, for the
// scene's clock (which the window reads as universal time for the bodies); what is not given is
// the zone's date or time at this moment.
void UniversalClockOf(const TimeZone& zone, std::optional<CalendarDate>& date,
                      std::optional<ClockTime>& time);

// The longest range of days a command takes.
inline constexpr int kMostDays = 36600;

// --days N: a number of days, 1 to kMostDays, into `days`.
Option DaysOption(std::optional<int>& days, std::string help = {});
