// noxsky ephem: the Sun, the Moon and the seven planets for one instant, computed exactly as the
// map's markers compute them (the clock time taken as universal time), with the altitude and
// azimuth for a place when one is given (the sidereal time taken as the horizon takes it: the
// clock time as local mean time at the place). With --precise: the apparent places of date of the
// precise model (sky_places.h), topocentric with a place, at the one instant the clock time names
// in universal time. With --tz the clock time is the zone's civil time, one instant; with --days
// the same clock time on each of several days.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "astro/angles.h"
#include "astro/coordinates.h"
#include "cli/angle_text.h"
#include "cli/command.h"
#include "cli/observer.h"
#include "cli/sky_objects.h"
#include "cli/sky_places.h"
#include "cli/table.h"
#include "cli/time_zone.h"
#include "options/options.h"
#include "scene/map_state.h"
#include "scene/markers.h"
#include "scene/overlays.h"
#include "scene/scene.h"

namespace {

constexpr const char* kCommand = "ephem";

constexpr const char* kUsage = "usage: noxsky ephem --date YYYY-MM-DD --time HH:MM [--place "
                               "LON_DEG,LAT_DEG]\n"
                               "                    [--utc | --tz ZONE] [--days N] [--precise] "
                               "[--tsv]\n";

constexpr const char* kHelp =
    "The Sun, the Moon and the seven planets for an instant, as the map computes them, or\n"
    "with --precise their apparent places.\n"
    "  --date YYYY-MM-DD          the day\n"
    "  --time HH:MM               the clock time, 00:00..23:59. Without --utc it is read as the\n"
    "                             window reads it: universal time for the bodies, and local\n"
    "                             mean time at the place for the sky's rotation (so the\n"
    "                             altitudes agree with the map's horizon)\n"
    "  --place LON_DEG,LAT_DEG    observer, degrees east (-180..180) and north (-90..90): adds\n"
    "                             altitude, azimuth (from the south toward the west) and the\n"
    "                             local sidereal time\n"
    "  --utc                      the time is universal time and one instant: the bodies at\n"
    "                             that time, the sidereal time from it and the longitude\n"
    "  --tz ZONE                  the time is the civil time of a zone of the system's\n"
    "                             time-zone database (Europe/Berlin) or of the system's own\n"
    "                             (local), and one instant as with --utc\n"
    "  --days N                   the same clock time on N days from --date (1..36600), the\n"
    "                             rows of each day after its date\n"
    "  --precise                  apparent places of date (true equator and equinox, with\n"
    "                             light time, aberration and nutation), topocentric with\n"
    "                             --place, the altitude seen through the standard refraction\n"
    "                             and the local apparent sidereal time; the time is universal\n"
    "                             time, one instant for the bodies and the sky's rotation\n"
    "                             (made for the years 1900 to 2100)\n"
    "  --tsv                      tab-separated rows under a header line naming the columns:\n"
    "                             angles in radians, the Moon's phase as its illuminated\n"
    "                             fraction (negative while it wanes), with a place also the\n"
    "                             altitude, the azimuth and the sidereal time in hours\n";

struct Request {
    std::optional<CalendarDate> date;
    std::optional<ClockTime> time;
    std::optional<ObserverPlace> place;
    std::optional<TimeZone> zone;
    std::optional<int> days;
    bool utc = false;
    bool precise = false;
    bool tsv = false;
};

struct Body {
    const char* name;
    double ra;
    double dec;
    double altitude = 0; // with a place
    double azimuth = 0;  // from the south toward the west
};

// The bodies at one instant.
struct Instant {
    CalendarDate date; // the clock's date and time asked for
    ClockTime time;
    // With a zone: the universal date and time and the zone's offset.
    CalendarDate universalDate;
    ClockTime universalTime;
    ZoneOffset offset;
    std::vector<Body> bodies;
    double lst = 0;
    double moonPhase = 0;
};

// What is wrong with words that were all taken; empty: nothing.
std::string WordsProblem(const Request& r) {
    if (!r.date)
        return "--date is required";
    if (!r.time)
        return "--time is required";
    if (r.utc && r.zone)
        return "--utc and --tz exclude each other";
    return {};
}

// A refused word as ephem has always said it: an unknown one by name.
std::string RefusalText(const UsageError& e) {
    const bool unknown =
        e.What == UsageError::Kind::UnknownOption || e.What == UsageError::Kind::BadOperand;
    return unknown ? "unknown argument " + QuoteWord(e.Word) : e.Message;
}

std::optional<Request> Parse(int argc, char** argv, int& status) {
    Request r;
    OptionTable table;
    table.Options = {DateOption(r.date),
                     TimeOption(r.time),
                     PlaceOption(r.place),
                     FlagOption("--utc", r.utc),
                     TimeZoneOption(r.zone),
                     DaysOption(r.days),
                     FlagOption("--precise", r.precise),
                     FlagOption("--tsv", r.tsv)};
    const ParseResult parsed = ParseOptions(table, std::vector<std::string>(argv, argv + argc));
    const std::string problem = parsed.What == ParseResult::Status::Run ? WordsProblem(r)
                                : parsed.What == ParseResult::Status::Refused
                                    ? RefusalText(parsed.Error)
                                    : std::string();
    if (const std::optional<int> end = FinishParse(kCommand, kUsage, kHelp, parsed, problem)) {
        status = *end;
        return std::nullopt;
    }
    return r;
}

// The bodies as the precise model places them at the instant.
void PreciseBodies(const Request& r, double instant, Instant& at) {
    const SkyModel& model = PreciseSkyModel();
    const GeoPlace place =
        r.place ? GeoPlace{r.place->LongitudeDegrees, r.place->LatitudeDegrees} : GeoPlace{};
    for (int b = int(SolarBody::Sun); b <= int(SolarBody::Neptune); ++b) {
        const ApparentPlace a = model.Body(SolarBody(b), instant, r.place ? &place : nullptr);
        const char* name = b == 0 ? "Sun" : b == 1 ? "Moon" : PlanetEnglishName(b - 1);
        at.bodies.push_back({name, a.RightAscension, a.Declination, a.SeenAltitude,
                             NormalizeRadians(a.Azimuth + DegToRad(180.0))});
        at.lst = a.SiderealHours;
    }
    at.moonPhase = model.MoonPhase(instant);
}

// The bodies as the scene's markers compute them for a clock date and time (no catalogues are
// needed; the view only places the markers).
void MethodBodies(const Request& r, const CalendarDate& date, const ClockTime& time, bool utc,
                  Instant& at) {
    Scene scene(nullptr);
    MapState& state = scene.State();
    state.SetView(0.0f, 0.0f, float(DegToRad(30)), 640);
    state.SetDate(std::uint16_t(date.Year), std::uint16_t(date.Month), std::uint16_t(date.Day));
    state.SetTime(std::uint16_t(time.Hour), std::uint16_t(time.Minute));
    LayerToggles layers;
    layers[Layer::Planets] = layers[Layer::SunMoon] = 1;
    scene.SwitchLayers(layers);
    scene.Rebuild();
    const BodyMarkers& markers = scene.Markers();
    at.moonPhase = markers.MoonPhase;
    at.bodies.push_back({"Sun", markers.SunMarker.RA, markers.SunMarker.Dec});
    at.bodies.push_back({"Moon", markers.MoonMarker.RA, markers.MoonMarker.Dec});
    for (int p = 1; p <= kPlanetCount; ++p)
        at.bodies.push_back(
            {PlanetEnglishName(p), markers.PlanetMarkers[p].RA, markers.PlanetMarkers[p].Dec});
    if (!r.place)
        return;
    // The place as the map holds it (single precision), and the sidereal time as the horizon
    // computes it, so that altitudes agree with the horizon line on the map; with --utc from
    // the one instant that the clock time names.
    state.SetPlace(float(DegToRad(r.place->LongitudeDegrees)),
                   float(DegToRad(r.place->LatitudeDegrees)));
    at.lst = utc ? LocalSiderealHours(InstantOf(date, time.Hour + time.Minute / 60.0,
                                                r.place->LongitudeDegrees, true),
                                      r.place->LongitudeDegrees)
                 : HorizonSiderealTime(state);
    for (Body& b : at.bodies)
        EquatorialToHorizontal(float(b.ra), float(b.dec), state.Latitude(), at.lst, b.azimuth,
                               b.altitude);
}

std::vector<Instant> Compute(const Request& r) {
    std::vector<Instant> instants;
    for (int d = 0; d < r.days.value_or(1); ++d) {
        Instant at;
        at.date = AddDays(*r.date, d);
        at.time = *r.time;
        const double hours = at.time.Hour + at.time.Minute / 60.0;
        // With a zone, one instant: its universal date and time, to the minute.
        const double instant =
            r.zone ? r.zone->UniversalOf(at.date, hours) : InstantOf(at.date, hours, 0.0, true);
        const CivilTime universal = ObserverClock::Universal().CivilOf(instant);
        const long minutes = std::lround(universal.Hours * 60.0);
        at.universalDate = minutes >= 1440 ? AddDays(universal.Date, 1) : universal.Date;
        at.universalTime = ClockTime{int(minutes % 1440 / 60), int(minutes % 60)};
        if (r.zone)
            at.offset = r.zone->OffsetAt(instant);
        if (r.precise)
            PreciseBodies(r,
                          InstantOf(at.universalDate,
                                    at.universalTime.Hour + at.universalTime.Minute / 60.0, 0.0,
                                    true),
                          at);
        else
            MethodBodies(r, at.universalDate, at.universalTime, r.utc || r.zone.has_value(), at);
        instants.push_back(std::move(at));
    }
    return instants;
}

std::string DateText(const CalendarDate& d) {
    return Format("%04d-%02d-%02d", d.Year, d.Month, d.Day);
}

void Print(const Request& r, const std::vector<Instant>& instants) {
    // The columns: the TSV has the angles in radians and the phase as a number, the text the
    // angles as hours and degrees and the phase in words after the rest. A range of days has
    // the date first.
    const bool place = r.place.has_value();
    const bool range = r.days.has_value();
    std::vector<TableColumn> columns;
    if (range)
        columns.push_back(TableColumn("date", "Date", 10).After(""));
    columns.push_back(TableColumn("body", "Body", 8).After(range ? "  " : ""));
    columns.push_back(TableColumn("ra_rad", "RA", 13));
    columns.push_back(TableColumn("dec_rad", "Dec", 12));
    columns.push_back(TableColumn("moon_phase").TsvOnly());
    if (place) {
        columns.push_back(TableColumn("altitude_rad", "Altitude", 12));
        columns.push_back(TableColumn("azimuth_rad", "Azimuth"));
        columns.push_back(TableColumn("sidereal_time_h").TsvOnly());
    }
    columns.push_back(TableColumn()); // the Moon's phase in words
    Table out(std::move(columns));
    for (const Instant& at : instants) {
        for (const Body& b : at.bodies) {
            const bool moon = std::strcmp(b.name, "Moon") == 0;
            std::vector<TableCell> row;
            if (range)
                row.push_back(DateText(at.date));
            row.push_back(b.name);
            row.push_back({Format("%.17g", b.ra), HoursText(b.ra)});
            row.push_back({Format("%.17g", b.dec), DegreesText(RadToDeg(b.dec))});
            row.push_back(moon ? Format("%.17g", at.moonPhase) : "");
            if (place) {
                row.push_back({Format("%.17g", b.altitude), DegreesText(RadToDeg(b.altitude))});
                row.push_back({Format("%.17g", b.azimuth),
                               UnsignedDegreesText(RadToDeg(NormalizeRadians(b.azimuth)), 3)});
                row.push_back(Format("%.17g", at.lst));
            }
            row.push_back(moon ? Format("illuminated %.3f, %s", std::fabs(at.moonPhase),
                                        at.moonPhase < 0 ? "waning" : "waxing")
                               : "");
            out.AddRow(std::move(row));
        }
    }

    const Instant& first = instants.front();
    const char* kind = r.precise ? ", apparent places of date" : " for the bodies";
    const std::string days = range ? Format(", on %d days to %s", int(instants.size()),
                                            DateText(instants.back().date).c_str())
                                   : "";
    if (r.zone) {
        out.TextBefore.push_back(
            Format("%s %02d:%02d %s (%s %s) = %s %02d:%02d universal time%s%s",
                   DateText(first.date).c_str(), first.time.Hour, first.time.Minute,
                   r.zone->Name().c_str(), first.offset.Abbreviation.c_str(),
                   OffsetText(first.offset.Seconds).c_str(), DateText(first.universalDate).c_str(),
                   first.universalTime.Hour, first.universalTime.Minute, kind, days.c_str()));
    } else {
        out.TextBefore.push_back(
            Format("%s %02d:%02d (universal time%s%s)%s", DateText(first.date).c_str(),
                   first.time.Hour, first.time.Minute, kind,
                   r.utc || r.precise || !r.place ? "" : "; local mean time for the sky's rotation",
                   days.c_str()));
    }
    if (place) {
        out.TextBefore.push_back(
            Format("Place %s, %s; local sidereal time %s",
                   UnsignedDegreesText(r.place->LongitudeDegrees, 1, "EW").c_str(),
                   UnsignedDegreesText(r.place->LatitudeDegrees, 1, "NS").c_str(),
                   HoursText(DegToRad(15 * first.lst)).c_str()));
        out.TextAfter.push_back("Azimuth from the south toward the west.");
    }
    out.Write(r.tsv);
}

int Ephem(int argc, char** argv) {
    int status = 0;
    const std::optional<Request> request = Parse(argc, argv, status);
    if (!request)
        return status;
    const std::vector<Instant> instants = Compute(*request);
    if (request->precise)
        WarnOutsideKnownDeltaT(kCommand, InstantOf(instants.front().universalDate, 12.0, 0, true),
                               InstantOf(instants.back().universalDate, 12.0, 0, true));
    Print(*request, instants);
    return 0;
}

} // namespace

const CommandRegistration
    kEphemCommand("ephem", "the Sun, the Moon and the planets for a date and time", Ephem);
