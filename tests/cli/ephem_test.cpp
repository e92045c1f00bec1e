// noxsky ephem end to end: the machine-readable lines against known positions, the table with a
// place, and the errors.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/noxsky.h"

namespace {

ProgramRun Ephem(const std::string& args) {
    return Noxsky(Words("ephem " + args));
}

std::vector<std::vector<std::string>> Rows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) {
            fields.push_back(cell);
        }
        rows.push_back(fields);
    }
    return rows;
}

constexpr double kDegree = 3.14159265358979323846 / 180;

TEST(EphemCli, TsvGivesTheStoredPositionsInBodyOrder) {
    const ProgramRun run = Ephem("--date 2000-01-01 --time 00:00 --tsv");
    ASSERT_EQ(run.Status, 0) << run.Out;
    auto rows = Rows(run.Out);
    ASSERT_EQ(rows.size(), 10u) << run.Out;
    EXPECT_EQ(rows[0], (std::vector<std::string>{"body", "ra_rad", "dec_rad", "moon_phase"}));
    rows.erase(rows.begin());
    // Right ascension (not reduced to one turn) and declination on 2000 January 1.0.
    struct Expected {
        const char* name;
        double ra;
        double decDeg;
    };
    const Expected planets[] = {{"Mercury", -1.55024, -24.4054}, {"Venus", 4.17127, -18.2601},
                                {"Mars", -0.53030, -13.5175},    {"Jupiter", 0.41126, 8.4745},
                                {"Saturn", 0.67269, 12.5363},    {"Uranus", -0.73076, -16.8339},
                                {"Neptune", -0.96789, -19.3912}};
    EXPECT_EQ(rows[0][0], "Sun");
    EXPECT_EQ(rows[0].size(), 3u); // an empty phase field at the end
    EXPECT_EQ(rows[1][0], "Moon");
    EXPECT_EQ(rows[1].size(), 4u);
    for (int i = 0; i < 7; ++i) {
        const auto& row = rows[2 + i];
        ASSERT_EQ(row.size(), 3u);
        EXPECT_EQ(row[0], planets[i].name);
        EXPECT_NEAR(std::stod(row[1]), planets[i].ra, 1e-4) << row[0];
        EXPECT_NEAR(std::stod(row[2]), planets[i].decDeg * kDegree, 1e-3 * kDegree) << row[0];
    }
    // Single-precision values, printed exactly.
    const double ra = std::stod(rows[2][1]);
    EXPECT_EQ(double(float(ra)), ra);
}

TEST(EphemCli, TheMoonPhaseIsTheSignedIlluminatedFraction) {
    const auto first = Rows(Ephem("--date 2024-01-18 --time 12:00 --tsv").Out);
    ASSERT_EQ(first.size(), 10u);
    EXPECT_NEAR(std::stod(first[2][3]), 0.537, 0.001);
    const auto last = Rows(Ephem("--date 2024-02-02 --time 12:00 --tsv").Out);
    ASSERT_EQ(last.size(), 10u);
    EXPECT_NEAR(std::stod(last[2][3]), -0.545, 0.001);
}

TEST(EphemCli, TsvWithAPlaceAddsItsColumnsAndUtcMakesTheClockOneInstant) {
    const auto rows = Rows(Ephem("--date 2024-01-18 --time 12:00 --place 90,45 --tsv").Out);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0],
              (std::vector<std::string>{"body", "ra_rad", "dec_rad", "moon_phase", "altitude_rad",
                                        "azimuth_rad", "sidereal_time_h"}));
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].size(), 7u) << rows[i][0];
    const auto utc = Rows(Ephem("--date 2024-01-18 --time 12:00 --place 90,45 --tsv --utc").Out);
    ASSERT_EQ(utc.size(), 10u);
    // The bodies are the same; the sky has turned by the longitude's 6 hours (less the few
    // seconds a sidereal day is shorter).
    EXPECT_EQ(utc[1][1], rows[1][1]);
    double turn = std::stod(utc[1][6]) - std::stod(rows[1][6]);
    turn = std::fmod(turn + 24, 24);
    EXPECT_NEAR(turn, 6.0 * 1.0027379, 0.01);
}

TEST(EphemCli, TableWithAPlaceShowsSiderealTimeAltitudeAndAzimuth) {
    const ProgramRun run = Ephem("--date 2024-01-18 --time 12:00 --place 30.5,59.9333333");
    ASSERT_EQ(run.Status, 0) << run.Out;
    std::istringstream lines(run.Out);
    std::vector<std::string> text;
    for (std::string line; std::getline(lines, line);) {
        text.push_back(line);
    }
    ASSERT_EQ(text.size(), 13u) << run.Out;
    EXPECT_EQ(text[0], "2024-01-18 12:00 (universal time for the bodies; local mean time for the "
                       "sky's rotation)");
    EXPECT_EQ(text[1].rfind("Place 30\u00B0 30\u2032 00\u2033 E, 59\u00B0 56\u2032 00\u2033 N; "
                            "local sidereal time ",
                            0),
              0u)
        << text[1];
    // Noon of local mean time: the Sun stands a little east of the meridian, low in the south.
    EXPECT_EQ(text[3].rfind("Sun       19h 59m 56.", 0), 0u) << text[3];
    EXPECT_NE(text[3].find("+09\u00B0 2"), std::string::npos) << text[3];
    EXPECT_NE(text[3].find("  357\u00B0 "), std::string::npos) << text[3];
    EXPECT_NE(text[4].find("illuminated 0.537, waxing"), std::string::npos) << text[4];
    EXPECT_EQ(text[11].rfind("Neptune", 0), 0u);
    EXPECT_EQ(text[12], "Azimuth from the south toward the west.");
}

TEST(EphemCli, BadInputIsAnErrorWithStatusTwo) {
    const char* cases[] = {"--time 12:00",
                           "--date 2024-01-18",
                           "--date 2023-02-29 --time 12:00",
                           "--date 2024-13-01 --time 12:00",
                           "--date 2024-01-18 --time 24:00",
                           "--date 2024-01-18 --time 12:5",
                           "--date 2024-01-18 --time 12:00 --place 30.5",
                           "--date 2024-01-18 --time 12:00 --place 200,10",
                           "--date 2024-01-18 --time 12:00 --frobnicate",
                           "--date"};
    for (const char* args : cases) {
        const ProgramRun run = Ephem(args);
        EXPECT_EQ(run.Status, 2) << args;
        EXPECT_EQ(run.Err.rfind("noxsky: error: ephem: ", 0), 0u) << args << ": " << run.Err;
        EXPECT_EQ(run.Out, "") << args;
    }
}

// A zone's civil time is one instant, as --utc is: the same rows as universal time moved by the
// zone's offset, summer time and winter time alike; the text names the zone and its offset.
TEST(EphemCli, AZonesClockIsUniversalTimeMovedByItsOffset) {
    struct Case {
        const char* zone;
        const char* date;
        const char* local;
        const char* universal; // on the same date
    };
    const Case cases[] = {
        {"Europe/Berlin", "2025-03-30", "14:00", "12:00"},
        {"Europe/Berlin", "2025-03-29", "14:00", "13:00"},
        {"America/New_York", "2025-11-01", "09:30", "13:30"},
        {"America/New_York", "2025-11-03", "09:30", "14:30"},
    };
    for (const Case& c : cases) {
        for (const char* model : {"--method-is-the-default", "--precise"}) {
            std::vector<std::string> zoned = {"ephem", "--date", c.date,    "--time",    c.local,
                                              "--tz",  c.zone,   "--place", "13.4,52.5", "--tsv"};
            std::vector<std::string> utc = {"ephem", "--date",  c.date,      "--time", c.universal,
                                            "--utc", "--place", "13.4,52.5", "--tsv"};
            if (std::string(model) == "--precise") {
                zoned.push_back(model);
                utc.push_back(model);
            }
            const ProgramRun a = Noxsky(zoned), b = Noxsky(utc);
            ASSERT_EQ(a.Status, 0) << a.Err;
            EXPECT_EQ(a.Out, b.Out) << c.zone << " " << c.date << " " << model;
        }
    }
    const ProgramRun text = Ephem("--date 2025-03-30 --time 14:00 --tz Europe/Berlin --precise");
    EXPECT_EQ(text.Out.rfind("2025-03-30 14:00 Europe/Berlin (CEST +02:00) = 2025-03-30 12:00 "
                             "universal time, apparent places of date\n",
                             0),
              0u)
        << text.Out;
    EXPECT_EQ(Ephem("--date 2025-03-30 --time 14:00 --tz Europe/Berlin --utc").Status, 2);
    EXPECT_EQ(Ephem("--date 2025-03-30 --time 14:00 --tz Nowhere/At_All").Status, 2);
}

// --days: the same clock time on each day, the rows of a day after its date, each day's rows
// those of a run for that day alone.
TEST(EphemCli, DaysGiveTheRowsOfEachDayAfterItsDate) {
    const ProgramRun days =
        Ephem("--date 2025-02-27 --time 20:00 --days 3 --place 13.4,52.5 --tsv");
    ASSERT_EQ(days.Status, 0) << days.Err;
    std::istringstream lines(days.Out);
    std::string header;
    std::getline(lines, header);
    EXPECT_EQ(header.rfind("date\tbody\tra_rad", 0), 0u) << header;
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);)
        rows.push_back(line);
    ASSERT_EQ(rows.size(), 27u);
    EXPECT_EQ(rows[18].rfind("2025-03-01\tSun\t", 0), 0u) << rows[18];
    const ProgramRun one = Ephem("--date 2025-03-01 --time 20:00 --place 13.4,52.5 --tsv");
    EXPECT_EQ(one.Out.substr(one.Out.find('\n') + 1).rfind(rows[18].substr(11), 0), 0u);
    EXPECT_EQ(Ephem("--date 2025-02-27 --time 20:00 --days 0").Status, 2);
}

} // namespace
