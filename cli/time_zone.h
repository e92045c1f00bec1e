// Civil time in a time zone of the system's time-zone database (IANA names such as
// "Europe/Berlin", read from /usr/share/zoneinfo or $TZDIR), or in the system's own zone
// ("local"): the offset from universal time and its abbreviation at an instant, and the
// conversions between a zone's civil date and time and universal time, daylight-saving changes
// included.
//
// The zone files are read by the C library, which holds one zone per process: a TimeZone puts
// its own in place when it is used (only when another was in place). noxsky's commands run on
// one thread; these calls are not for several threads at once.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "options/option_values.h"
#include "options/options.h"

// The offset of a zone's civil time from universal time at an instant.
struct ZoneOffset {
    int Seconds = 0;          // east of Greenwich: +3600 for CET
    std::string Abbreviation; // "CET", "CEST", "EST", "+03"
};

// "+01:00", "-05:00", "+05:45" (and "+00:19:32" for an offset of whole seconds).
std::string OffsetText(int seconds);

// HH:MM:SS of a time of day in hours, to the nearest second; a time that rounds to the day's
// end (23:59:59.5 and after) is its last second, 23:59:59, never 00:00:00 of the same day.
std::string ClockText(double hours);

// A civil date and the hours of its day (0 <= Hours < 24).
struct CivilTime {
    CalendarDate Date;
    double Hours = 0;
};

class TimeZone {
  public:
    // The zone a user names: "local" for the system's zone, else a name of the zone database
    // ("Europe/Berlin", "UTC"). Nothing, with the reason in `error`, for a name that is not in
    // the database (a name is only ever looked up inside the database's folder).
    static std::optional<TimeZone> Named(std::string_view name, std::string* error);

    // The zone's name as the output shows it: the database's name; for "local" the system
    // zone's name when it can be told ("Etc/UTC"), else "local".
    const std::string& Name() const { return name_; }

    // The offset and abbreviation at an instant (modified Julian date, universal time).
    ZoneOffset OffsetAt(double dayNumber) const;

    // The instant (modified Julian date, universal time) of a civil date and time in the zone. A
    // time that the clocks skip when they are put forward is read as the clock before the change
    // reads it (02:30 on the day the clocks go from 02:00 to 03:00 is 03:30 after it); a time
    // that comes twice when they are put back is the first of the two.
    double UniversalOf(const CalendarDate& date, double hours) const;

    // The zone's civil date and time at an instant.
    CivilTime CivilOf(double dayNumber) const;

  private:
    TimeZone(std::string name, std::string setting)
        : name_(std::move(name)), setting_(std::move(setting)) {}
    void Apply() const;
    int OffsetSecondsAt(long long unixSeconds) const;

    std::string name_;
    std::string setting_; // the C library's TZ value; empty: the system's zone
};

// --tz ZONE: a zone of the database or "local", into `zone`.
Option TimeZoneOption(std::optional<TimeZone>& zone, std::string help = {});

// The whole days since 1970-01-01 of a Gregorian calendar date, and back.
long long DaysFromCivil(int year, int month, int day);
CalendarDate CivilFromDays(long long days);
