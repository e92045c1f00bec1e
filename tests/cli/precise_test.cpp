// noxsky's precise places against Astronomy Engine's, recorded once by tools/precise_peer.mjs
// (tests/cli/data/precise_places.tsv, precise_riseset.tsv) and by tools/riseset_peer.mjs
// (riseset_peer.tsv): apparent places of date at 60 seeded instants from 1900 to 2100,
// geocentric and topocentric, and rising, transit and setting times.
//
// The budgets are the two models' differences that the theories allow: 5″ for the Sun, 30″
// for the Moon, Mercury, Venus and Mars, 60″ for Neptune and 120″ for Jupiter, Saturn and Uranus
// (the planets' theories are good to arcseconds heliocentric, more as seen from the Earth when
// the planet is near); 5″ for the stars and the galaxy; the altitudes the place's budget and 5″
// more for the refraction; times within 30 seconds at latitudes up to 60°.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/noxsky.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<std::vector<std::string>> Table(const char* path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    std::vector<std::vector<std::string>> rows;
    std::string line;
    std::getline(in, line); // the header
    while (std::getline(in, line))
        rows.push_back(TsvFields(line));
    return rows;
}

// The rows of a --tsv answer by their first field.
std::map<std::string, std::vector<std::string>> Rows(const std::string& out) {
    std::map<std::string, std::vector<std::string>> rows;
    std::istringstream lines(out);
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        const std::vector<std::string> f = TsvFields(line);
        if (!f.empty())
            rows[f[0]] = f;
    }
    return rows;
}

// Arc seconds between two places (radians).
double Separation(double ra1, double dec1, double ra2, double dec2) {
    const double c =
        std::sin(dec1) * std::sin(dec2) + std::cos(dec1) * std::cos(dec2) * std::cos(ra1 - ra2);
    return std::acos(std::fmin(1.0, c)) * 180 / kPi * 3600;
}

// The bodies' budgets in arc seconds; a star or deep-sky object has none here.
const std::map<std::string, double> kBodyBudgets = {
    {"Sun", 5},       {"Moon", 30},    {"Mercury", 30}, {"Venus", 30},  {"Mars", 30},
    {"Jupiter", 120}, {"Saturn", 120}, {"Uranus", 120}, {"Neptune", 60}};
// The peer's stars stand still at the catalogue's J2000 places, while noxsky's move from their
// Hipparcos places by their proper motions (StarsMoveByTheirProperMotions checks those against
// another peer): a star's budget grows by its motion (arc seconds a year) over the years from
// J2000, and by 2″ for the two places it starts from.
constexpr double kStarBudget = 5;
const std::map<std::string, double> kStarMotions = {{"Vega", 0.351},    {"Sirius", 1.339},
                                                    {"Antares", 0.027}, {"Capella", 0.434},
                                                    {"Polaris", 0.048}, {"alpha Cru", 0.038}};

TEST(NoxskyPrecise, ApparentPlacesAgreeWithThePeers) {
    const auto table = Table(PRECISE_PLACES_TABLE);
    ASSERT_GT(table.size(), 1000u);
    // One run per instant and place for the bodies; the stars through find.
    std::map<std::string, std::map<std::string, std::vector<std::string>>> ephem;
    std::map<std::string, double> worst;
    int moonPhases = 0;
    for (const std::vector<std::string>& f : table) {
        ASSERT_EQ(f.size(), 9u);
        const std::string date = f[0].substr(0, 10), time = f[0].substr(11, 5);
        const bool topocentric = f[2] != "-";
        const std::string& object = f[1];
        const auto body = kBodyBudgets.find(object);
        double budget = body != kBodyBudgets.end() ? body->second : kStarBudget;
        if (const auto motion = kStarMotions.find(object); motion != kStarMotions.end())
            budget += 2 + motion->second * std::fabs(std::stod(f[0].substr(0, 4)) - 2000);
        // noxsky's answer for the row's instant and place, precise, in TSV.
        auto run = [&](std::vector<std::string> args) {
            for (const char* word :
                 {"--date", date.c_str(), "--time", time.c_str(), "--utc", "--precise", "--tsv"})
                args.push_back(word);
            if (topocentric) {
                args.push_back("--place");
                args.push_back(f[2] + "," + f[3]);
            }
            const ProgramRun answer = Noxsky(args);
            EXPECT_EQ(answer.Status, 0) << answer.Err;
            return answer.Out;
        };
        double ra = 0, dec = 0, altitude = 0, azimuthFromNorth = 0;
        if (body != kBodyBudgets.end()) {
            const std::string key = f[0] + f[2] + f[3];
            if (!ephem.count(key))
                ephem[key] = Rows(run({"ephem"}));
            const std::vector<std::string>& row = ephem[key].at(object);
            ra = std::stod(row[1]);
            dec = std::stod(row[2]);
            if (topocentric) {
                altitude = std::stod(row[4]) * 180 / kPi;
                azimuthFromNorth = std::fmod(std::stod(row[5]) * 180 / kPi + 180, 360);
            }
            if (object == "Moon" && !topocentric) {
                EXPECT_NEAR(std::fabs(std::stod(row[3])), std::stod(f[8]), 0.002) << f[0];
                ++moonPhases;
            }
        } else {
            const std::string out = run({"find", object});
            const std::vector<std::string> row = TsvFields(out.substr(out.find('\n') + 1));
            ra = std::stod(row[3]) * 15 * kPi / 180;
            dec = std::stod(row[4]) * kPi / 180;
            if (topocentric) {
                altitude = std::stod(row[5]);
                azimuthFromNorth = std::stod(row[6]);
            }
        }
        const double off =
            Separation(ra, dec, std::stod(f[4]) * 15 * kPi / 180, std::stod(f[5]) * kPi / 180);
        EXPECT_LE(off, budget) << object << " at " << f[0] << (topocentric ? " topocentric" : "");
        worst[object] = std::fmax(worst[object], off);
        if (topocentric) {
            const double peerAltitude = std::stod(f[6]);
            EXPECT_LE(std::fabs(altitude - peerAltitude) * 3600, budget + 5) << object << f[0];
            // The azimuth's arc on the sky shrinks toward the zenith.
            double dAz = std::fabs(azimuthFromNorth - std::stod(f[7]));
            dAz = std::fmin(dAz, 360 - dAz) * std::cos(peerAltitude * kPi / 180);
            EXPECT_LE(dAz * 3600, budget + 5) << object << " at " << f[0];
        }
    }
    EXPECT_EQ(moonPhases, 60);
    for (const auto& [object, off] : worst)
        RecordProperty(object, std::to_string(off));
}

// Seconds of the day of "HH:MM:SS".
double Seconds(const std::string& clock) {
    return std::stoi(clock.substr(0, 2)) * 3600 + std::stoi(clock.substr(3, 2)) * 60 +
           std::stoi(clock.substr(6, 2));
}

// Each row: object, date, longitude, latitude and the peer's rise, transit and set ("-" for
// none), compared with noxsky riseset (precise by default) to 30 seconds.
void CompareTimes(const char* path, int atLeast) {
    int compared = 0;
    for (const std::vector<std::string>& f : Table(path)) {
        ASSERT_EQ(f.size(), 7u);
        const ProgramRun run = Noxsky(
            {"riseset", f[0], "--date", f[1], "--place", f[2] + "," + f[3], "--utc", "--tsv"});
        ASSERT_EQ(run.Status, 0) << f[0] << ": " << run.Err;
        const auto events = Rows(run.Out);
        const char* names[] = {"rise", "transit", "set"};
        for (int i = 0; i < 3; ++i) {
            const std::string peer = f[4 + i].substr(0, f[4 + i].find(' '));
            const std::string ours = events.at(names[i])[1];
            const std::string what = f[0] + " " + f[1] + " " + f[2] + "," + f[3] + " " + names[i];
            ASSERT_EQ(peer == "-", ours == "-") << what << ": ours " << ours << ", peer " << peer;
            if (peer == "-")
                continue;
            double d = std::fabs(Seconds(ours) - Seconds(peer));
            d = std::fmin(d, 86400 - d);
            EXPECT_LE(d, 30) << what << ": ours " << ours << ", peer " << peer;
            ++compared;
        }
    }
    EXPECT_GT(compared, atLeast);
}

TEST(NoxskyPrecise, RisingTransitAndSettingOfBodiesAndStarsAgreeWithThePeers) {
    // Seeded days from 1900 to 2100, the planets among them.
    CompareTimes(PRECISE_RISESET_TABLE, 400);
}

TEST(NoxskyPrecise, SunMoonAndStarTimesOfTheMethodsTableAgreeToSeconds) {
    // The table the method is compared with (to minutes), here to seconds.
    CompareTimes(RISESET_PEER_TABLE, 900);
}

TEST(NoxskyPrecise, MethodAndPreciseExcludeEachOther) {
    const ProgramRun run = Noxsky("riseset Sun --date 2024-06-21 --place 0,0 --precise --method");
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Err.find("exclude"), std::string::npos) << run.Err;
}

TEST(NoxskyPrecise, WithoutPreciseFindStaysTheMethod) {
    // The method's J2000 catalogue place of Vega, and the precise place of date, which
    // precession moves by about 5′ in 25 years (and its proper motion by 9″).
    auto second = [](const ProgramRun& run) {
        EXPECT_EQ(run.Status, 0) << run.Err;
        return TsvFields(run.Out.substr(run.Out.find('\n') + 1));
    };
    const auto m = second(Noxsky("find Vega --date 2024-06-21 --time 00:00 --utc --tsv"));
    const auto p = second(Noxsky("find Vega --date 2024-06-21 --time 00:00 --utc --precise --tsv"));
    const double off = Separation(std::stod(m[3]) * 15 * kPi / 180, std::stod(m[4]) * kPi / 180,
                                  std::stod(p[3]) * 15 * kPi / 180, std::stod(p[4]) * kPi / 180);
    EXPECT_GT(off, 200);
    EXPECT_LT(off, 620);
    // The text says which place it is.
    EXPECT_NE(Noxsky("find Vega --precise").Out.find("apparent, of date"), std::string::npos);
    EXPECT_NE(Noxsky("find Vega").Out.find("J2000"), std::string::npos);
}

// Stars move: the precise places hold the proper motion and the parallax, so that they agree with
// PyEphem's (4.1.4, recorded once: the apparent geocentric place of date of its star list) a
// century away from J2000, where without them Arcturus is off by 228″ and α Centauri by 367″.
TEST(NoxskyPrecise, StarsMoveByTheirProperMotions) {
    struct Case {
        const char* star;
        const char* date;
        double raHours, decDegrees; // PyEphem's
    };
    const Case cases[] = {
        {"Arcturus", "1950-01-01", 14.2228262, 19.438895},
        {"Arcturus", "2100-01-01", 14.3370539, 18.664285},
        {"Rigil Kentaurus", "1950-01-01", 14.6026645, -60.622998},
        {"Rigil Kentaurus", "2100-01-01", 14.7747396, -61.240666},
        {"Sirius", "2100-01-01", 6.8263265, -16.862280},
        {"Polaris", "2100-01-01", 5.9422153, 89.542909},
        {"Procyon", "2100-01-01", 7.7425475, 4.958321},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Noxsky(
            {"find", c.star, "--precise", "--date", c.date, "--time", "00:00", "--utc", "--tsv"});
        ASSERT_EQ(run.Status, 0) << run.Err;
        const auto f = TsvFields(run.Out.substr(run.Out.find('\n') + 1));
        const double off = Separation(std::stod(f[3]) * 15 * kPi / 180, std::stod(f[4]) * kPi / 180,
                                      c.raHours * 15 * kPi / 180, c.decDegrees * kPi / 180);
        EXPECT_LT(off, 3.0) << c.star << " " << c.date;
    }
}

} // namespace
