// noxsky events: every kind of event agrees with a peer's (tools/events_peer.mjs, recorded once)
// over seven years, none is missing and none is extra; solar eclipses as seen from places; the
// errors of the command's words.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/noxsky.h"

namespace {

struct Event {
    std::string word, object, kind, value;
    double time = 0; // seconds since 1970
};

double Seconds(const std::string& iso) {
    std::tm tm{};
    std::istringstream in(iso);
    in >> std::get_time(&tm, "%Y-%m-%dT%H:%M:%S");
    return double(timegm(&tm));
}

std::vector<Event> PeerEvents() {
    std::ifstream table(EVENTS_PEER_TABLE);
    std::vector<Event> events;
    std::string line;
    std::getline(table, line);
    while (std::getline(table, line)) {
        const std::vector<std::string> f = TsvFields(line);
        if (f.size() == 5)
            events.push_back({f[0], f[1], f[2], f[4], Seconds(f[3])});
    }
    return events;
}

// Our events from a --tsv answer; a conjunction's object is "A+B", as the peer's.
std::vector<Event> OurEvents(const std::string& out) {
    std::vector<Event> events;
    std::istringstream lines(out);
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        std::vector<std::string> f = TsvFields(line);
        f.resize(7);
        const std::string object = f[1] == "conjunction" ? f[2] + "+" + f[3] : f[2];
        events.push_back({f[1], object, f[5], f[4], Seconds(f[0])});
    }
    return events;
}

// How far ours may be from the peer's, in seconds. The phases and the eclipses are sharp; the
// Sun's longitude of the two differs by up to 1.5", 40 s of the seasons; the planets are
// timed from VSOP87 against the peer's shorter series; a perigee or apogee is a flat extremum,
// where the two Moons' few kilometres move it by most of an hour.
double Tolerance(const std::string& word) {
    static const std::map<std::string, double> k = {{"new_moon", 30},
                                                    {"first_quarter", 30},
                                                    {"full_moon", 30},
                                                    {"last_quarter", 30},
                                                    {"march_equinox", 60},
                                                    {"june_solstice", 60},
                                                    {"september_equinox", 60},
                                                    {"december_solstice", 60},
                                                    {"perigee", 3600},
                                                    {"apogee", 3600},
                                                    {"opposition", 600},
                                                    {"conjunction_with_sun", 600},
                                                    {"greatest_elongation", 600},
                                                    {"lunar_eclipse", 60},
                                                    {"solar_eclipse", 60},
                                                    {"conjunction", 60}};
    return k.at(word);
}

TEST(NoxskyEvents, AgreeWithThePeerOverSevenYears) {
    const std::vector<Event> peer = PeerEvents();
    ASSERT_GT(peer.size(), 700u) << EVENTS_PEER_TABLE;
    const ProgramRun run = Noxsky("events --from 2024-01-01 --to 2030-12-31 --tsv");
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::vector<Event> ours = OurEvents(run.Out);
    std::set<std::string> kinds;
    std::map<std::string, int> peerCount, ourCount;
    for (const Event& p : peer) {
        if (p.word == "solar_eclipse_here" ||
            (p.word == "conjunction" &&
             (p.time < Seconds("2027-01-01T00:00:00") || p.time >= Seconds("2028-01-01T00:00:00"))))
            continue;
        kinds.insert(p.word);
        ++peerCount[p.word + " " + p.object];
        const Event* nearest = nullptr;
        for (const Event& o : ours)
            if (o.word == p.word && o.object == p.object &&
                (!nearest || std::fabs(o.time - p.time) < std::fabs(nearest->time - p.time)))
                nearest = &o;
        ASSERT_NE(nearest, nullptr) << p.word << " " << p.object;
        // Two planets pass each other slowly: minutes, as for their conjunctions with the Sun.
        const bool slow = p.word == "conjunction" && p.object.rfind("Moon", 0) != 0;
        EXPECT_LE(std::fabs(nearest->time - p.time), slow ? 600 : Tolerance(p.word))
            << p.word << " " << p.object << " at " << std::fixed << p.time;
        if (p.kind != "-") {
            EXPECT_EQ(nearest->kind, p.kind) << p.word << " " << p.object << " " << p.time;
        }
        if (p.word == "greatest_elongation" || p.word == "conjunction") {
            EXPECT_NEAR(std::stod(nearest->value), std::stod(p.value), 0.06)
                << p.word << " " << p.object << " " << p.time;
        }
        // The two Moons' distances differ by up to 55 km.
        if (p.word == "perigee" || p.word == "apogee") {
            EXPECT_NEAR(std::stod(nearest->value), std::stod(p.value), 60) << p.time;
        }
    }
    // Nothing more than the peer finds (the conjunctions with stars are ours alone).
    for (const Event& o : ours) {
        const bool peerYear =
            o.time >= Seconds("2027-01-01T00:00:00") && o.time < Seconds("2028-01-01T00:00:00");
        if (kinds.count(o.word) &&
            (o.word != "conjunction" ||
             (peerYear && o.object.find('+') != std::string::npos &&
              !std::isdigit(o.object.back()) && peerCount.count("conjunction " + o.object))))
            ++ourCount[o.word + " " + o.object];
    }
    for (const auto& [key, count] : peerCount)
        EXPECT_EQ(ourCount[key], count) << key;
    EXPECT_EQ(kinds.size(), 16u);
}

TEST(NoxskyEvents, SolarEclipsesSeenFromAPlace) {
    for (const Event& p : PeerEvents()) {
        if (p.word != "solar_eclipse_here")
            continue;
        const std::time_t when = std::time_t(p.time);
        char date[16];
        std::strftime(date, sizeof date, "%Y-%m-%d", std::gmtime(&when));
        const ProgramRun run =
            Noxsky({"events", "--from", date, "--place", p.object, "--utc", "--tsv"});
        ASSERT_EQ(run.Status, 0) << run.Err;
        std::optional<Event> seen;
        for (const Event& o : OurEvents(run.Out))
            if (o.word == "solar_eclipse_here")
                seen = o;
        ASSERT_TRUE(seen) << p.object << " " << date << "\n" << run.Out;
        EXPECT_EQ(seen->kind, p.kind) << p.object << " " << date;
        EXPECT_LE(std::fabs(seen->time - p.time), 120) << p.object << " " << date;
    }
}

TEST(NoxskyEvents, TextAndClock) {
    // The text to the minute on the place's local mean time; the total eclipse of 2027, seen
    // from Luxor as total.
    const ProgramRun luxor = Noxsky("events --from 2027-08-02 --place 32.65,25.7");
    ASSERT_EQ(luxor.Status, 0) << luxor.Err;
    EXPECT_NE(luxor.Out.find("(local mean time at 32.65\u00B0 E)"), std::string::npos) << luxor.Out;
    EXPECT_NE(luxor.Out.find("total solar eclipse, greatest at 25.5\u00B0 N, 33.2\u00B0 E"),
              std::string::npos)
        << luxor.Out;
    EXPECT_NE(luxor.Out.find("solar eclipse seen here, total"), std::string::npos) << luxor.Out;
    // Where the Sun is down, the eclipse is listed as not seen.
    const ProgramRun night = Noxsky("events --from 2027-08-02 --place -120,35 --utc");
    ASSERT_EQ(night.Status, 0) << night.Err;
    EXPECT_NE(night.Out.find("not seen: the Sun is below the horizon"), std::string::npos)
        << night.Out;
    // A zone's civil time, with its offset in the TSV.
    const ProgramRun oslo = Noxsky("events --from 2027-03-30 --tz Europe/Oslo --tsv");
    ASSERT_EQ(oslo.Status, 0) << oslo.Err;
    EXPECT_EQ(oslo.Out.rfind("time_local\tevent\t", 0), 0u) << oslo.Out;
    EXPECT_NE(oslo.Out.find("\n2027-03-30T02:54:"), std::string::npos) << oslo.Out;
    EXPECT_NE(oslo.Out.find("+02:00\tlast_quarter\tMoon"), std::string::npos) << oslo.Out;
    // Far from the years whose Delta T is known, a warning, and the events all the same.
    const ProgramRun old = Noxsky("events --from 1500-01-01 --to 1500-01-31");
    EXPECT_EQ(old.Status, 0) << old.Err;
    EXPECT_NE(old.Err.find("noxsky: warning: events: Delta T"), std::string::npos) << old.Err;
    EXPECT_NE(old.Out.find("full Moon"), std::string::npos) << old.Out;
    const ProgramRun quiet = Noxsky("events --from 2027-01-02 --to 2027-01-02");
    EXPECT_EQ(quiet.Status, 0);
    EXPECT_NE(quiet.Out.find("Events from 2027-01-02 to 2027-01-02 (universal time)"),
              std::string::npos)
        << quiet.Out;
}

TEST(NoxskyEvents, RefusesWordsItCannotUse) {
    struct Case {
        const char* args;
        const char* message;
    };
    for (const Case& c : {
             Case{"events", "--from is required"},
             Case{"events --from 2027-02-30", "--from wants a calendar date YYYY-MM-DD"},
             Case{"events --from 2027-02-03 --to 2027-02-01", "--to is before --from"},
             Case{"events --from 1900-01-01 --to 2100-01-01", "longer than a century"},
             Case{"events --from 2027-01-01 --place 200,10", "--place"},
             Case{"events --from 2027-01-01 Moon", "unexpected argument 'Moon'"},
             Case{"events --from 2027-01-01 --tz UTC --utc", "--tz and --utc exclude each other"},
             Case{"events --from 2027-01-01 --tz Mars/Base", "unknown time zone"},
         }) {
        const ProgramRun run = Noxsky(c.args);
        EXPECT_EQ(run.Status, 2) << c.args;
        EXPECT_NE(run.Err.find(c.message), std::string::npos) << c.args << ": " << run.Err;
        EXPECT_TRUE(run.Out.empty()) << c.args;
    }
}

} // namespace
