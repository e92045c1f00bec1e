// noxsky riseset: the times agree with a peer's over a table of dates and places, and the days
// without a rising or a setting say so.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/noxsky.h"

namespace {

// Event name -> its row, from a --tsv answer.
std::map<std::string, std::vector<std::string>> Events(const std::string& out) {
    std::map<std::string, std::vector<std::string>> events;
    std::istringstream lines(out);
    std::string line;
    std::getline(lines, line); // the header
    while (std::getline(lines, line)) {
        const std::vector<std::string> f = TsvFields(line);
        if (!f.empty())
            events[f[0]] = f;
    }
    return events;
}

// Minutes of the day of "HH:MM:SS".
double Minutes(const std::string& clock) {
    return std::stoi(clock.substr(0, 2)) * 60 + std::stoi(clock.substr(3, 2)) +
           std::stoi(clock.substr(6, 2)) / 60.0;
}

// With --method, the peer's times (tools/riseset_peer.mjs, recorded once): within 2 minutes for the
// Sun, 3 for the stars and 4 for the Moon, the core's own positions being that good; the stars'
// differ by the precession that the catalogue, like the map, leaves out.
TEST(NoxskyRiseSet, AgreesWithThePeersTimes) {
    std::ifstream table(RISESET_PEER_TABLE);
    ASSERT_TRUE(table) << RISESET_PEER_TABLE;
    std::string line;
    std::getline(table, line);
    int compared = 0, bothNone = 0;
    while (std::getline(table, line)) {
        const std::vector<std::string> f = TsvFields(line);
        ASSERT_EQ(f.size(), 7u) << line;
        const std::string& object = f[0];
        const double tolerance = object == "Sun" ? 2.0 : object == "Moon" ? 4.0 : 3.0;
        const ProgramRun run = Noxsky({"riseset", object, "--date", f[1], "--place",
                                       f[2] + "," + f[3], "--utc", "--tsv", "--method"});
        ASSERT_EQ(run.Status, 0) << line << ": " << run.Err;
        const auto events = Events(run.Out);
        const char* names[] = {"rise", "transit", "set"};
        for (int i = 0; i < 3; ++i) {
            const std::string peer = f[4 + i].substr(0, f[4 + i].find(' '));
            ASSERT_TRUE(events.count(names[i])) << run.Out;
            const std::string ours = events.at(names[i])[1];
            if (peer == "-" && ours == "-") {
                ++bothNone;
                continue;
            }
            ASSERT_NE(peer, "-") << line << " " << names[i] << ": ours " << ours;
            ASSERT_NE(ours, "-") << line << " " << names[i] << ": peer " << peer;
            double d = std::fabs(Minutes(ours) - Minutes(peer));
            d = std::fmin(d, 1440 - d);
            EXPECT_LE(d, tolerance) << line << " " << names[i] << ": ours " << ours;
            ++compared;
        }
    }
    EXPECT_GT(compared, 900);
    EXPECT_GT(bothNone, 0); // the table holds circumpolar and never-rising stars too
}

TEST(NoxskyRiseSet, PolarDayAndNightAndStarsThatNeverSet) {
    struct Case {
        const char* object;
        const char* date;
        const char* place;
        const char* note; // of the rise and set rows
    };
    const Case cases[] = {
        {"Sun", "2024-06-21", "25,70", "circumpolar"},
        {"Sun", "2024-12-21", "25,70", "never rises"},
        {"Vega", "2024-06-21", "25,70", "circumpolar"},
        {"Polaris", "2024-01-01", "0,45", "circumpolar"},
        {"Polaris", "2024-01-01", "0,-45", "never rises"},
        {"alpha Cru", "2024-01-01", "30.5,59.93", "never rises"},
    };
    for (const Case& c : cases) {
        const ProgramRun run =
            Noxsky({"riseset", c.object, "--date", c.date, "--place", c.place, "--tsv"});
        ASSERT_EQ(run.Status, 0) << c.object << ": " << run.Err;
        const auto events = Events(run.Out);
        for (const char* e : {"rise", "set"}) {
            ASSERT_EQ(events.at(e).size(), 5u) << run.Out;
            EXPECT_EQ(events.at(e)[1], "-") << c.object << " " << c.place;
            EXPECT_EQ(events.at(e)[4], c.note) << c.object << " " << c.place;
        }
    }
    // In the polar night the Sun still passes the meridian, below the horizon, and the day
    // has its twilights.
    const auto night =
        Events(Noxsky({"riseset", "Sun", "--date", "2024-12-21", "--place", "25,70", "--tsv"}).Out);
    EXPECT_LT(std::stod(night.at("transit")[2]), -0.8);
    EXPECT_NE(night.at("civil_dawn")[1], "-");
    EXPECT_NE(night.at("astronomical_dusk")[1], "-");
    // A white night: the Sun sets but never reaches nautical darkness.
    const auto white = Events(
        Noxsky({"riseset", "Sun", "--date", "2024-06-21", "--place", "30.5,59.93", "--tsv"}).Out);
    EXPECT_NE(white.at("set")[1], "-");
    EXPECT_EQ(white.at("nautical_dusk")[4], "the Sun stays above");
}

TEST(NoxskyRiseSet, LocalMeanTimeIsUniversalTimeMovedByTheLongitude) {
    // 90 degrees east: local mean time is universal time + 6 h.
    const auto utc = Events(
        Noxsky({"riseset", "Sirius", "--date", "2024-01-15", "--place", "90,0", "--utc", "--tsv"})
            .Out);
    const auto local = Events(
        Noxsky({"riseset", "Sirius", "--date", "2024-01-16", "--place", "90,0", "--tsv"}).Out);
    // The local day 2024-01-16 starts at 18:00 UT on the 15th; Sirius's transit is about 4
    // minutes earlier each day, so compare the transit of the same night to within that.
    double d = std::fabs(Minutes(local.at("transit")[1]) - Minutes(utc.at("transit")[1]) - 360);
    d = std::fmin(d, std::fabs(d - 1440));
    EXPECT_LT(d, 5.0) << local.at("transit")[1] << " vs " << utc.at("transit")[1];
}

TEST(NoxskyRiseSet, BadInputIsAUsageError) {
    EXPECT_EQ(Noxsky("riseset Sun --date 2024-06-21").Status, 2);
    EXPECT_EQ(Noxsky("riseset Sun --place 0,0").Status, 2);
    EXPECT_EQ(Noxsky("riseset --date 2024-06-21 --place 0,0").Status, 2);
    EXPECT_EQ(Noxsky("riseset Nothing --date 2024-06-21 --place 0,0").Status, 1);
    for (const char* words : {"riseset Sun --date 2024-06-21 --place 0,0 --days 0",
                              "riseset Sun --date 2024-06-21 --place 0,0 --days 36601",
                              "riseset Sun --date 2024-06-21 --place 0,0 --days -3",
                              "riseset Sun --date 2024-06-21 --place 0,0 --to 2024-06-20",
                              "riseset Sun --date 2024-06-21 --place 0,0 --days 3 --to 2024-06-30",
                              "riseset Sun --date 2024-06-21 --place 0,0 --tz Mars/Olympus",
                              "riseset Sun --date 2024-06-21 --place 0,0 --tz ../../etc/passwd",
                              "riseset Sun --date 2024-06-21 --place 0,0 --tz UTC --utc",
                              "riseset Sun --date 2024-06-21 --place 0x10,20"}) {
        const ProgramRun run = Noxsky(words);
        EXPECT_EQ(run.Status, 2) << words;
        EXPECT_NE(run.Err.find("noxsky: error: riseset: "), std::string::npos) << run.Err;
    }
}

// The rows of --tsv --days: the header, then date and the events' times, by column name.
std::vector<std::map<std::string, std::string>> DayRows(const std::string& tsv) {
    std::istringstream lines(tsv);
    std::string line;
    std::getline(lines, line);
    const std::vector<std::string> header = TsvFields(line);
    std::vector<std::map<std::string, std::string>> rows;
    while (std::getline(lines, line)) {
        const std::vector<std::string> f = TsvFields(line);
        std::map<std::string, std::string> row;
        for (std::size_t i = 0; i < f.size() && i < header.size(); ++i)
            row[header[i]] = f[i];
        rows.push_back(row);
    }
    return rows;
}

// Near the polar circles a body can stay above or below the horizon for a few minutes only;
// the two peers' times (Astronomy Engine and PyEphem agree to the second on these).
TEST(NoxskyRiseSet, FindsShortDipsAndPeeksNearThePolarCircles) {
    struct Case {
        const char* object;
        const char* date;
        const char* place;
        const char* set;
        const char* rise;
    };
    const Case cases[] = {
        {"Sun", "2025-12-03", "-166.502,-67", "10:53:19", "10:57:57"},
        {"Mars", "2025-03-26", "-48.352,65", "10:30:09", "10:36:57"},
        {"Jupiter", "2025-08-21", "2.677,67", "20:55:04", "20:58:47"},
        {"Moon", "2025-07-31", "-23.888,75", "18:35:18", "18:30:23"},
    };
    for (const Case& c : cases) {
        const auto events = Events(Noxsky({"riseset", c.object, "--date", c.date,
                                           std::string("--place=") + c.place, "--utc", "--tsv"})
                                       .Out);
        ASSERT_TRUE(events.count("set")) << c.object;
        EXPECT_NEAR(Minutes(events.at("set")[1]), Minutes(c.set), 0.5) << c.object;
        EXPECT_NEAR(Minutes(events.at("rise")[1]), Minutes(c.rise), 0.5) << c.object;
    }
    // Saturn seen from 85 degrees south, its lower culmination sinking through the horizon day
    // by day. At 26 degrees west on 22 March it dips under for four minutes, less than an arc
    // second deep; two degrees further east it stays above: the places decide.
    const auto dip =
        Events(Noxsky("riseset Saturn --date 2025-03-22 --place=-26,-85 --utc --tsv").Out);
    EXPECT_NEAR(Minutes(dip.at("set")[1]), Minutes("01:21:29"), 0.5);
    EXPECT_NEAR(Minutes(dip.at("rise")[1]), Minutes("01:25:30"), 0.5);
    const auto above =
        Events(Noxsky("riseset Saturn --date 2025-03-22 --place=-24,-85 --utc --tsv").Out);
    EXPECT_EQ(above.at("rise")[4], "circumpolar");
    // At 0 degrees: a day above, then a set late on the 22nd and a rise after midnight.
    const auto days = DayRows(Noxsky("riseset Saturn --date 2025-03-21 --place 0,-85 --utc "
                                     "--days 3 --tsv")
                                  .Out);
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(days[0].at("rise"), "above");
    EXPECT_EQ(days[0].at("set"), "above");
    EXPECT_EQ(days[1].at("rise"), "-");
    EXPECT_NE(days[1].at("set"), "-");
    EXPECT_NE(days[2].at("rise"), "-");
}

// A range of days is a row a day, computed in one process, with the times one day's run gives.
TEST(NoxskyRiseSet, ARangeOfDaysHasARowADay) {
    const ProgramRun year =
        Noxsky("riseset Sun --date 2025-01-01 --place 13.4,52.5 --utc --days 365 --tsv");
    ASSERT_EQ(year.Status, 0) << year.Err;
    const auto rows = DayRows(year.Out);
    ASSERT_EQ(rows.size(), 365u);
    EXPECT_EQ(rows.front().at("date"), "2025-01-01");
    EXPECT_EQ(rows.back().at("date"), "2025-12-31");
    EXPECT_EQ(rows.front().size(), 10u); // date and nine events
    for (const int day : {0, 171, 364}) {
        const auto one = Events(Noxsky({"riseset", "Sun", "--date", rows[day].at("date"), "--place",
                                        "13.4,52.5", "--utc", "--tsv"})
                                    .Out);
        for (const char* event : {"rise", "transit", "set", "nautical_dusk"})
            EXPECT_EQ(rows[day].at(event), one.at(event)[1]) << rows[day].at("date") << event;
    }
    // --to names the last day; a white night has no astronomical dusk.
    const auto june = DayRows(Noxsky("riseset Sun --date 2025-06-20 --to 2025-06-22 "
                                     "--place 13.4,52.5 --utc --tsv")
                                  .Out);
    ASSERT_EQ(june.size(), 3u);
    EXPECT_EQ(june[1].at("date"), "2025-06-21");
    EXPECT_EQ(june[1].at("astronomical_dusk"), "above");
    // The text has a heading and a line a day.
    const ProgramRun text = Noxsky("riseset Vega --date 2025-06-20 --days 2 --place 13.4,52.5");
    EXPECT_NE(text.Out.find("\ndate        rise       transit    set"), std::string::npos)
        << text.Out;
    EXPECT_NE(text.Out.find("\n2025-06-21  "), std::string::npos) << text.Out;
}

// With --tz the days are the zone's civil days and the times its clock's, across the changes of
// the clocks: each event is the universal-time event moved by the zone's offset at that moment.
TEST(NoxskyRiseSet, TimesInAZoneFollowTheChangesOfTheClocks) {
    struct Case {
        const char* zone;
        const char* place;
        const char* date;  // five days across a change of the clocks
        int before, after; // the offsets, hours
    };
    const Case cases[] = {
        {"Europe/Berlin", "13.4,52.5", "2025-03-28", 1, 2},
        {"Europe/Berlin", "13.4,52.5", "2025-10-24", 2, 1},
        {"America/New_York", "-74.0,40.7", "2025-03-07", -5, -4},
        {"America/New_York", "-74.0,40.7", "2025-10-31", -4, -5},
    };
    for (const Case& c : cases) {
        const auto zoned = DayRows(Noxsky({"riseset", "Sun", "--date", c.date, "--days", "5",
                                           "--place", c.place, "--tz", c.zone, "--tsv"})
                                       .Out);
        const auto utc = DayRows(Noxsky({"riseset", "Sun", "--date", c.date, "--days", "5",
                                         "--place", c.place, "--utc", "--tsv"})
                                     .Out);
        ASSERT_EQ(zoned.size(), 5u);
        ASSERT_EQ(utc.size(), 5u);
        for (std::size_t d = 0; d < 5; ++d) {
            // Rise, transit and set happen in daylight on the same date in both clocks here.
            const int offset = d < 2 ? c.before : c.after;
            char expected[8];
            std::snprintf(expected, sizeof expected, "%+03d:00", offset);
            EXPECT_EQ(zoned[d].at("utc_offset"), expected) << c.zone << d;
            for (const char* event : {"rise", "transit", "set"}) {
                const double local = Minutes(zoned[d].at(event));
                const double universal = Minutes(utc[d].at(event));
                EXPECT_NEAR(local - universal, offset * 60.0, 0.05)
                    << c.zone << " " << zoned[d].at("date") << " " << event;
            }
        }
    }
    // One day names the zone and its offset, and each event's offset in the TSV.
    const ProgramRun day =
        Noxsky("riseset Sun --date 2025-03-30 --place 13.4,52.5 --tz Europe/Berlin");
    EXPECT_EQ(day.Out.rfind("Sun on 2025-03-30 at 13.400° E, 52.500° N (Europe/Berlin, CET "
                            "+01:00)\n",
                            0),
              0u)
        << day.Out;
    EXPECT_NE(day.Out.find("  rise                06:45:"), std::string::npos) << day.Out;
    const auto events = Events(
        Noxsky("riseset Sun --date 2025-03-30 --place 13.4,52.5 --tz Europe/Berlin --tsv").Out);
    EXPECT_EQ(events.at("rise").back(), "+02:00");
}

} // namespace
