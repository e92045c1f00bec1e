// noxsky riseset: the times agree with a peer's over a table of dates and places, and the days
// without a rising or a setting say so.
#include <gtest/gtest.h>

#include <cmath>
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
}

} // namespace
