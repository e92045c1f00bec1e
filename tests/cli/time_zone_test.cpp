// Civil time in the zones of the system's database: offsets and abbreviations around the
// daylight-saving changes, civil time to universal time and back (skipped and doubled clock
// times among them), and the names that are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "cli/time_zone.h"

namespace {

// The modified Julian date of a universal date and time.
double Instant(int year, int month, int day, int hour, int minute = 0) {
    return 40587.0 + double(DaysFromCivil(year, month, day)) + (hour + minute / 60.0) / 24.0;
}

TimeZone Zone(const char* name) {
    std::string error;
    std::optional<TimeZone> zone = TimeZone::Named(name, &error);
    EXPECT_TRUE(zone) << error;
    return *zone;
}

TEST(TimeZone, CalendarDaysRoundTrip) {
    EXPECT_EQ(DaysFromCivil(1970, 1, 1), 0);
    EXPECT_EQ(DaysFromCivil(2000, 1, 1), 10957);
    EXPECT_EQ(DaysFromCivil(1600, 3, 1), -135080);
    for (long long days = -800000; days < 800000; days += 997) {
        const CalendarDate date = CivilFromDays(days);
        EXPECT_EQ(DaysFromCivil(date.Year, date.Month, date.Day), days);
    }
}

TEST(TimeZone, OffsetsAroundTheChanges) {
    struct Case {
        const char* zone;
        double instant;
        int seconds;
        const char* abbreviation;
    };
    // Berlin goes to summer time at 01:00 UT on the last Sunday of March and back at 01:00 UT on
    // the last Sunday of October; New York at 07:00 UT (02:00 EST) and 06:00 UT (02:00 EDT).
    const Case cases[] = {
        {"Europe/Berlin", Instant(2025, 3, 30, 0, 59), 3600, "CET"},
        {"Europe/Berlin", Instant(2025, 3, 30, 1, 0), 7200, "CEST"},
        {"Europe/Berlin", Instant(2025, 10, 26, 0, 59), 7200, "CEST"},
        {"Europe/Berlin", Instant(2025, 10, 26, 1, 0), 3600, "CET"},
        {"America/New_York", Instant(2025, 3, 9, 6, 59), -18000, "EST"},
        {"America/New_York", Instant(2025, 3, 9, 7, 0), -14400, "EDT"},
        {"America/New_York", Instant(2025, 11, 2, 6, 0), -18000, "EST"},
        {"Asia/Kathmandu", Instant(2025, 6, 1, 12), 20700, "+0545"},
        {"UTC", Instant(2025, 6, 1, 12), 0, "UTC"},
        // Far past the last change in the file: the zone's rule still gives summer time.
        {"Europe/Berlin", Instant(2090, 7, 1, 12), 7200, "CEST"},
    };
    for (const Case& c : cases) {
        const ZoneOffset offset = Zone(c.zone).OffsetAt(c.instant);
        EXPECT_EQ(offset.Seconds, c.seconds) << c.zone << " " << c.instant;
        EXPECT_EQ(offset.Abbreviation, c.abbreviation) << c.zone << " " << c.instant;
    }
}

TEST(TimeZone, CivilTimeToUniversalAndBack) {
    struct Case {
        const char* zone;
        CalendarDate date;
        double hours;
        double universal; // the instant meant
        bool roundTrips;  // false for a clock time that the change skips
    };
    const Case cases[] = {
        {"Europe/Berlin", {2025, 1, 15}, 12.0, Instant(2025, 1, 15, 11), true},
        {"Europe/Berlin", {2025, 7, 15}, 0.0, Instant(2025, 7, 14, 22), true},
        // 02:30 does not exist on 30 March: the clock before the change reads it (= 03:30 CEST).
        {"Europe/Berlin", {2025, 3, 30}, 2.5, Instant(2025, 3, 30, 1, 30), false},
        // 02:30 comes twice on 26 October: the first, still in summer time.
        {"Europe/Berlin", {2025, 10, 26}, 2.5, Instant(2025, 10, 26, 0, 30), true},
        {"America/New_York", {2025, 3, 9}, 0.0, Instant(2025, 3, 9, 5), true},
        {"America/New_York", {2025, 3, 10}, 0.0, Instant(2025, 3, 10, 4), true},
        {"America/New_York", {2025, 11, 2}, 1.5, Instant(2025, 11, 2, 5, 30), true},
        // Havana puts its clocks forward at midnight: that day starts at 01:00 CDT.
        {"America/Havana", {2025, 3, 9}, 0.0, Instant(2025, 3, 9, 5), false},
        {"Australia/Lord_Howe", {2025, 1, 1}, 0.0, Instant(2024, 12, 31, 13), true},
    };
    for (const Case& c : cases) {
        const TimeZone zone = Zone(c.zone);
        const double universal = zone.UniversalOf(c.date, c.hours);
        EXPECT_NEAR(universal, c.universal, 1e-8) << c.zone << " " << c.hours;
        if (!c.roundTrips)
            continue;
        const CivilTime back = zone.CivilOf(universal);
        EXPECT_EQ(back.Date.Year, c.date.Year);
        EXPECT_EQ(back.Date.Month, c.date.Month);
        EXPECT_EQ(back.Date.Day, c.date.Day);
        EXPECT_NEAR(back.Hours, c.hours, 1e-6) << c.zone;
    }
}

TEST(TimeZone, SeveralZonesInTurn) {
    // Each zone puts its own in place: using one after the other gives each its own answers.
    const TimeZone berlin = Zone("Europe/Berlin"), newYork = Zone("America/New_York");
    const double instant = Instant(2025, 7, 1, 12);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(berlin.OffsetAt(instant).Seconds, 7200);
        EXPECT_EQ(newYork.OffsetAt(instant).Seconds, -14400);
    }
    std::string error;
    EXPECT_TRUE(TimeZone::Named("local", &error));
}

TEST(TimeZone, RefusesNamesOutsideTheDatabase) {
    for (const char* name : {"", "Mars/Olympus", "europe/berlin", "../../etc/passwd",
                             "/etc/localtime", "Europe//Berlin", "Europe/", "Europe",
                             "Europe/Berlin\n", ".", "zone.tab", "EST5EDT,M3.2.0,M11.1.0"}) {
        std::string error;
        EXPECT_FALSE(TimeZone::Named(name, &error)) << name;
        EXPECT_NE(error.find("unknown time zone"), std::string::npos) << error;
    }
}

TEST(TimeZone, ClockTextsStayInTheirDay) {
    EXPECT_EQ(ClockText(0.0), "00:00:00");
    EXPECT_EQ(ClockText(12.5), "12:30:00");
    EXPECT_EQ(ClockText(23.0 + 59.0 / 60 + 59.4 / 3600), "23:59:59");
    // An event half a second or less before midnight is the day's last second.
    EXPECT_EQ(ClockText(23.0 + 59.0 / 60 + 59.5 / 3600), "23:59:59");
    EXPECT_EQ(ClockText(24.0 - 1e-9), "23:59:59");
    EXPECT_EQ(ClockText(1.0 / 7200), "00:00:01"); // half a second rounds up
}

TEST(TimeZone, OffsetTexts) {
    EXPECT_EQ(OffsetText(3600), "+01:00");
    EXPECT_EQ(OffsetText(-18000), "-05:00");
    EXPECT_EQ(OffsetText(20700), "+05:45");
    EXPECT_EQ(OffsetText(0), "+00:00");
    EXPECT_EQ(OffsetText(-(3600 + 1172)), "-01:19:32");
}

} // namespace
