// The precise model's places (asked in this process, and a sample through noxsky) and noxsky's
// times against Astronomy Engine's, recorded once by tools/precise_peer.mjs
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
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "astro/precise_sky.h"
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

// The modified Julian date of "YYYY-MM-DDTHH:MM:..." (universal time).
double DayNumberOf(const std::string& instant) {
    int y = std::stoi(instant.substr(0, 4));
    const int m = std::stoi(instant.substr(5, 2)), d = std::stoi(instant.substr(8, 2));
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    const double days = era * 146097.0 + dayOfEra - 719468 + 40587;
    return days + (std::stoi(instant.substr(11, 2)) + std::stoi(instant.substr(14, 2)) / 60.0) / 24;
}

// The stars of the peer's table: their Hipparcos places and motions from the star index that
// noxsky embeds, by HR number.
std::map<std::string, StarPlace> PeerStars() {
    const std::map<int, std::string> byHr = {{7001, "Vega"},    {2491, "Sirius"},
                                             {6134, "Antares"}, {1708, "Capella"},
                                             {424, "Polaris"},  {4730, "alpha Cru"}};
    constexpr double kMas = kPi / (180.0 * 3600.0 * 1000.0);
    std::map<std::string, StarPlace> stars;
    std::ifstream index(STAR_INDEX_FILE);
    EXPECT_TRUE(index) << STAR_INDEX_FILE;
    for (std::string line; std::getline(index, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> f = TsvFields(line);
        const auto name = byHr.find(std::stoi(f[1]));
        if (name == byHr.end())
            continue;
        stars[name->second] =
            StarPlace{std::stod(f[8]) * kPi / 12, std::stod(f[9]) * kPi / 180,
                      std::stod(f[5]) * kMas, std::stod(f[6]) * kMas, std::stod(f[7]) * kMas};
    }
    EXPECT_EQ(stars.size(), byHr.size());
    return stars;
}

const std::map<std::string, SolarBody> kBodies = {
    {"Sun", SolarBody::Sun},       {"Moon", SolarBody::Moon},     {"Mercury", SolarBody::Mercury},
    {"Venus", SolarBody::Venus},   {"Mars", SolarBody::Mars},     {"Jupiter", SolarBody::Jupiter},
    {"Saturn", SolarBody::Saturn}, {"Uranus", SolarBody::Uranus}, {"Neptune", SolarBody::Neptune}};

// The precise model, asked in this process as noxsky asks it, against every row of the peer's
// table; one row in 40 also through noxsky's ephem and find, which print what the model gives.
TEST(NoxskyPrecise, ApparentPlacesAgreeWithThePeers) {
    const auto table = Table(PRECISE_PLACES_TABLE);
    ASSERT_GT(table.size(), 1000u);
    const std::unique_ptr<SkyModel> model = MakePreciseSkyModel();
    const std::map<std::string, StarPlace> stars = PeerStars();
    // M 31's catalogue place, as find gives it.
    const std::string galaxyRun = Noxsky({"find", "M 31", "--tsv"}).Out;
    const std::vector<std::string> galaxy = TsvFields(galaxyRun.substr(galaxyRun.find('\n') + 1));
    ASSERT_GE(galaxy.size(), 5u);
    const double galaxyRa = std::stod(galaxy[3]) * 15 * kPi / 180;
    const double galaxyDec = std::stod(galaxy[4]) * kPi / 180;
    std::map<std::string, double> worst;
    int moonPhases = 0, row = 0, throughNoxsky = 0;
    for (const std::vector<std::string>& f : table) {
        ASSERT_EQ(f.size(), 9u);
        const bool topocentric = f[2] != "-";
        const std::string& object = f[1];
        const auto body = kBodyBudgets.find(object);
        double budget = body != kBodyBudgets.end() ? body->second : kStarBudget;
        if (const auto motion = kStarMotions.find(object); motion != kStarMotions.end())
            budget += 2 + motion->second * std::fabs(std::stod(f[0].substr(0, 4)) - 2000);
        const double instant = DayNumberOf(f[0]);
        const GeoPlace place =
            topocentric ? GeoPlace{std::stod(f[2]), std::stod(f[3])} : GeoPlace{};
        const GeoPlace* at = topocentric ? &place : nullptr;
        ApparentPlace a;
        if (const auto b = kBodies.find(object); b != kBodies.end())
            a = model->Body(b->second, instant, at);
        else if (const auto star = stars.find(object); star != stars.end())
            a = model->Star(0, 0, star->second, instant, at);
        else
            a = model->Fixed(galaxyRa, galaxyDec, instant, at);
        const std::string what = object + " at " + f[0] + (topocentric ? " topocentric" : "");
        const double off =
            Separation(a.RightAscension, a.Declination, std::stod(f[4]) * 15 * kPi / 180,
                       std::stod(f[5]) * kPi / 180);
        EXPECT_LE(off, budget) << what;
        worst[object] = std::fmax(worst[object], off);
        const double altitude = a.SeenAltitude * 180 / kPi, azimuth = a.Azimuth * 180 / kPi;
        if (topocentric) {
            const double peerAltitude = std::stod(f[6]);
            EXPECT_LE(std::fabs(altitude - peerAltitude) * 3600, budget + 5) << what;
            // The azimuth's arc on the sky shrinks toward the zenith.
            double dAz = std::fabs(azimuth - std::stod(f[7]));
            dAz = std::fmin(dAz, 360 - dAz) * std::cos(peerAltitude * kPi / 180);
            EXPECT_LE(dAz * 3600, budget + 5) << what;
        }
        if (object == "Moon" && !topocentric) {
            EXPECT_NEAR(std::fabs(model->MoonPhase(instant)), std::stod(f[8]), 0.002) << f[0];
            ++moonPhases;
        }
        // The same through the program: its numbers are the model's.
        if (row++ % 40 != 0)
            continue;
        ++throughNoxsky;
        std::vector<std::string> args = {"--date", f[0].substr(0, 10), "--time", f[0].substr(11, 5),
                                         "--utc",  "--precise",        "--tsv"};
        if (topocentric) {
            args.push_back("--place");
            args.push_back(f[2] + "," + f[3]);
        }
        double ra = 0, dec = 0;
        if (body != kBodyBudgets.end()) {
            args.insert(args.begin(), "ephem");
            const ProgramRun run = Noxsky(args);
            ASSERT_EQ(run.Status, 0) << run.Err;
            const std::vector<std::string> r = Rows(run.Out).at(object);
            ra = std::stod(r[1]);
            dec = std::stod(r[2]);
        } else {
            args.insert(args.begin(), {"find", object});
            const ProgramRun run = Noxsky(args);
            ASSERT_EQ(run.Status, 0) << run.Err;
            const std::vector<std::string> r = TsvFields(run.Out.substr(run.Out.find('\n') + 1));
            ra = std::stod(r[3]) * 15 * kPi / 180;
            dec = std::stod(r[4]) * kPi / 180;
        }
        // find prints hours to 6 decimals and degrees to 5: 0.1″.
        EXPECT_LE(Separation(ra, dec, a.RightAscension, a.Declination), 0.1) << what;
    }
    EXPECT_EQ(moonPhases, 60);
    EXPECT_GT(throughNoxsky, 40);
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

// Far from the years where ΔT is known the precise model still answers, with a warning.
TEST(NoxskyPrecise, WarnsOutsideTheYearsOfAKnownDeltaT) {
    struct Case {
        const char* words;
        bool warns;
    };
    const Case cases[] = {
        {"riseset Sun --date 1500-06-01 --place 0,50", true},
        {"riseset Sun --date 2200-12-30 --days 5 --place 0,50", true},
        {"riseset Sun --date 1500-06-01 --place 0,50 --method", false},
        {"riseset Sun --date 1600-01-02 --place 0,50", false},
        {"ephem --date 2300-06-01 --time 12:00 --precise", true},
        {"ephem --date 2300-06-01 --time 12:00", false},
        {"find Vega --date 1200-06-01 --time 12:00 --precise", true},
        {"find Vega --date 2100-06-01 --time 12:00 --precise", false},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Noxsky(c.words);
        EXPECT_EQ(run.Status, 0) << c.words << ": " << run.Err;
        EXPECT_NE(run.Out, "") << c.words;
        EXPECT_EQ(run.Err.find("noxsky: warning: ") == 0, c.warns) << c.words << ": " << run.Err;
    }
}

} // namespace
