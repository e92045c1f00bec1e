// noxsky riseset QUERY --date D --place LON,LAT [--precise | --method] [--utc] [--tsv]: when an
// object rises, passes the meridian and sets on a date at a place, found by sampling the day every
// ten minutes and bisecting each crossing to a tenth of a second; for the Sun also the three
// twilights.
//
// The places come from a model of the sky (sky_places.h): by default the precise one, whose
// topocentric places hold the Moon's parallax and whose horizon is -0° 34′ for the refraction
// less the Sun's or the Moon's apparent semi-diameter; with --method the program's own, as the
// map has them, with its fixed horizons.
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "astro/angles.h"
#include "astro/events.h"
#include "cli/command.h"
#include "cli/observer.h"
#include "cli/sky_objects.h"
#include "cli/sky_places.h"
#include "cli/table.h"
#include "options/options.h"

namespace {

constexpr const char* kUsage = "usage: noxsky riseset QUERY --date YYYY-MM-DD --place "
                               "LON_DEG,LAT_DEG [--precise | --method]\n"
                               "                      [--utc] [--tsv]\n";

constexpr const char* kHelp =
    "Rising, transit and setting of a star, deep-sky object, planet, the Sun or the Moon on a\n"
    "date at a place; for the Sun also the civil, nautical and astronomical twilight.\n"
    "QUERY names the object as noxsky find does (\"Vega\", \"alpha Lyr\", \"M 31\", \"Mars\").\n"
    "  --date YYYY-MM-DD          the day: local mean time at the place, or with --utc the\n"
    "                             universal-time day\n"
    "  --place LON_DEG,LAT_DEG    observer, degrees east (-180..180) and north (-90..90)\n"
    "  --precise                  apparent places of date, topocentric (the default): times to\n"
    "                             the second\n"
    "  --method                   the places the map draws (J2000 stars, the program's own\n"
    "                             Sun, Moon and planets): the window's numbers\n"
    "  --utc                      the day and the times in universal time\n"
    "  --tsv                      tab-separated rows under a header line\n"
    "Times are local mean time at the place (the clock the window's sky turns by) unless --utc\n"
    "is given; azimuths are degrees from north through east, altitudes geometric (without the\n"
    "refraction). The horizon is -0 deg 34' for the refraction, less the semi-diameter of the\n"
    "Sun or the Moon (with --precise their apparent ones, the Moon's parallax in its\n"
    "topocentric place; with --method 16' for the Sun, and the Moon's raised by a mean\n"
    "parallax). The twilights are the Sun's centre at -6, -12 and -18 deg. The precise model\n"
    "is made for the years 1900 to 2100; further out its places and the time scale (Delta T)\n"
    "slowly lose their accuracy.\n";

constexpr double kStep = 10.0 / 1440.0;    // ten minutes, in days
constexpr double kTolerance = 0.1 / 86400; // a tenth of a second

struct Options {
    std::string query;
    std::optional<CalendarDate> date;
    std::optional<ObserverPlace> place;
    bool precise = false;
    bool method = false;
    bool utc = false;
    bool tsv = false;
};

int Fail(const std::string& message) {
    PrintError("riseset", message);
    std::fputs(kUsage, stderr);
    return 2;
}

struct Sky {
    const SkyModel& model;
    SkyObject object;
    GeoPlace place;

    // The places asked for so far by instant: the searches of one day share their samples.
    mutable std::map<double, ApparentPlace> places;

    const ApparentPlace& At(double t) const {
        auto known = places.find(t);
        if (known == places.end())
            known = places.emplace(t, PlaceOf(model, object, t, &place)).first;
        return known->second;
    }
    double AltitudeDegrees(double t) const { return RadToDeg(At(t).Altitude); }
    double AzimuthFromNorth(double t) const { return RadToDeg(At(t).Azimuth); }
    // The altitude above the horizon the object rises and sets at, in degrees.
    double AboveHorizon(double t) const {
        const ApparentPlace& p = At(t);
        return RadToDeg(p.Altitude - model.HorizonAltitude(BodyOf(object), p));
    }
    double HorizonDegrees(double t) const {
        return RadToDeg(model.HorizonAltitude(BodyOf(object), At(t)));
    }
    // The hour angle in hours, -12..12: it passes 0 upward at the upper transit.
    double HourAngle(double t) const { return RadToDeg(At(t).HourAngle) / 15.0; }
};

std::string ClockText(double hours) {
    long seconds = std::lround(hours * 3600.0);
    if (seconds >= 86400)
        seconds -= 86400;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return buf;
}

struct Row {
    std::string event;          // rise, transit, set, civil_dawn, ...
    std::optional<double> time; // instant
    double altitude = 0;        // degrees
    double azimuth = 0;         // degrees from north through east
    std::string note;           // why there is no time
};

// Where `above` (degrees above the horizon in question) passes zero on the day: the first upward
// and the first downward crossing; a day with none is above or below the whole time.
void Crossings(const Sky& sky, double start, const std::function<double(double)>& above,
               const std::function<double(double)>& horizon, const char* up, const char* down,
               const char* alwaysAbove, const char* alwaysBelow, std::vector<Row>& rows) {
    const std::vector<Crossing> crossings =
        FindCrossings(above, start, start + 1, kStep, kTolerance);
    Row rise{up, std::nullopt, 0, 0, ""};
    Row set{down, std::nullopt, 0, 0, ""};
    for (const Crossing& c : crossings) {
        Row& row = c.Rising ? rise : set;
        if (!row.time) {
            row.time = c.Time;
            row.altitude = horizon(c.Time);
            row.azimuth = sky.AzimuthFromNorth(c.Time);
        }
    }
    if (crossings.empty()) {
        rise.note = set.note = above(start) >= 0 ? alwaysAbove : alwaysBelow;
    } else {
        if (!rise.time)
            rise.note = "none on this day";
        if (!set.time)
            set.note = "none on this day";
    }
    rows.push_back(rise);
    rows.push_back(set);
}

int RiseSet(int argc, char** argv) {
    Options o;
    OptionTable table;
    table.Options = {DateOption(o.date),
                     PlaceOption(o.place),
                     FlagOption("--precise", o.precise),
                     FlagOption("--method", o.method),
                     FlagOption("--utc", o.utc),
                     FlagOption("--tsv", o.tsv)};
    table.TakeOperand = TakeQuery(o.query);
    const ParseResult parsed = ParseOptions(table, std::vector<std::string>(argv, argv + argc));
    if (parsed.What == ParseResult::Status::Help) {
        std::fputs(kUsage, stdout);
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (parsed.What == ParseResult::Status::Refused)
        return Fail(parsed.Error.Message);
    if (o.query.empty())
        return Fail("say which object (QUERY)");
    if (!o.date)
        return Fail("--date is required");
    if (!o.place)
        return Fail("--place is required");
    if (o.precise && o.method)
        return Fail("--precise and --method exclude each other");

    const std::optional<SkyObject> object = FindSkyObjectOrSuggest(o.query, "riseset");
    if (!object)
        return 1;

    const Sky sky{o.method ? MethodSkyModel() : PreciseSkyModel(),
                  *object,
                  GeoPlace{o.place->LongitudeDegrees, o.place->LatitudeDegrees},
                  {}};
    const double start = InstantOf(*o.date, 0.0, o.place->LongitudeDegrees, o.utc);

    std::vector<Row> rows;
    Crossings(
        sky, start, [&](double t) { return sky.AboveHorizon(t); },
        [&](double t) { return sky.HorizonDegrees(t); }, "rise", "set", "circumpolar",
        "never rises", rows);
    Row transit{"transit", std::nullopt, 0, 180, ""};
    for (const Crossing& c : FindCrossings([&](double t) { return sky.HourAngle(t); }, start,
                                           start + 1, kStep, kTolerance)) {
        // The hour angle also jumps from +12 to -12 at the lower transit: only the upward
        // passage through 0 is the upper one.
        if (c.Rising && std::fabs(sky.HourAngle(c.Time)) < 1.0) {
            transit.time = c.Time;
            transit.altitude = sky.AltitudeDegrees(c.Time);
            transit.azimuth = sky.AzimuthFromNorth(c.Time);
            break;
        }
    }
    if (!transit.time)
        transit.note = "none on this day";
    rows.insert(rows.begin() + 1, transit);
    if (object->What == SkyObject::Kind::Sun) {
        struct Twilight {
            const char* dawn;
            const char* dusk;
            double altitude;
        };
        for (const Twilight& t : {Twilight{"civil_dawn", "civil_dusk", -6.0},
                                  Twilight{"nautical_dawn", "nautical_dusk", -12.0},
                                  Twilight{"astronomical_dawn", "astronomical_dusk", -18.0}})
            Crossings(
                sky, start, [&](double u) { return sky.AltitudeDegrees(u) - t.altitude; },
                [&](double) { return t.altitude; }, t.dawn, t.dusk, "the Sun stays above",
                "the Sun stays below", rows);
    }

    const char* zone = o.utc ? "universal time" : "local mean time";
    // The TSV has the event's word, time, altitude, azimuth and note; the text the event in
    // words, the time and what matters of the rest (the altitude of the transit, the azimuth of
    // the others, the note of an event that does not happen).
    Table out({TableColumn("event", "", 18), TableColumn(o.utc ? "time_ut" : "time_lmt", "", 8),
               TableColumn("altitude_deg").TsvOnly(), TableColumn("azimuth_deg").TsvOnly(),
               TableColumn("note").TsvOnly(), TableColumn()});
    out.TextBefore.push_back(
        Format("%s on %04d-%02d-%02d at %.3f\u00B0 %c, %.3f\u00B0 %c (%s)", object->Name.c_str(),
               o.date->Year, o.date->Month, o.date->Day, std::fabs(o.place->LongitudeDegrees),
               o.place->LongitudeDegrees < 0 ? 'W' : 'E', std::fabs(o.place->LatitudeDegrees),
               o.place->LatitudeDegrees < 0 ? 'S' : 'N', zone));
    for (const Row& r : rows) {
        std::string label = r.event;
        for (char& c : label)
            if (c == '_')
                c = ' ';
        if (!r.time) {
            out.AddRow({{r.event, label}, "-", "-", "-", r.note, r.note});
            continue;
        }
        const std::string clock =
            ClockText(ClockHoursOf(*r.time, sky.place.LongitudeDegrees, o.utc));
        const std::string detail = r.event == "transit" ? Format("altitude %+.1f\u00B0", r.altitude)
                                                        : Format("azimuth %.1f\u00B0", r.azimuth);
        out.AddRow({{r.event, label},
                    clock,
                    Format("%.3f", r.altitude),
                    Format("%.3f", r.azimuth),
                    r.note,
                    {"", detail}});
    }
    out.Write(o.tsv);
    return 0;
}

} // namespace

const CommandRegistration
    kRiseSetCommand("riseset", "rising, transit and setting of an object on a date", RiseSet);
