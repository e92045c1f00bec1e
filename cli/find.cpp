// noxsky find QUERY [STATE]: finds a star, a deep-sky object, a planet, the Sun or the Moon by
// what a user types, prints its position, with a place its altitude and azimuth, and with a view
// whether and where it stands in that view.
#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "astro/angles.h"
#include "cli/angle_text.h"
#include "cli/command.h"
#include "cli/observer.h"
#include "cli/sky_objects.h"
#include "cli/sky_places.h"
#include "cli/table.h"
#include "cli/time_zone.h"
#include "options/options.h"
#include "options/scene_options.h"
#include "scene/map_state.h"

namespace {

constexpr const char* kUsage = "usage: noxsky find QUERY [--place LON_DEG,LAT_DEG] [--date "
                               "YYYY-MM-DD] [--time HH:MM]\n"
                               "                         [--utc | --tz ZONE] [--precise] [--view "
                               "RA_DEG,DEC_DEG,FIELD_DEG]\n"
                               "                         [--size WxH] [--screen-width N] [--tsv]\n";

constexpr const char* kHelp =
    "Finds an object by name: a star by its name with or without its Greek letter (\"Sirius\",\n"
    "\"alpha CMa\", \"α C Ma\", \"a C Ma\"), its IAU name (\"Betelgeuse\", \"Thuban\"), its\n"
    "designation (\"HR 5340\", \"alpha Dra\", \"alf Dra\", \"61 Cyg\") or its record number\n"
    "(\"#1635\"), a deep-sky object (\"M 31\", \"m31\", \"NGC 224\", "
    "\"Andromeda\"),\n"
    "a planet, the Sun or the Moon. It prints the catalogue position (J2000, not precessed, as\n"
    "the map draws it); with --place the altitude and the azimuth (degrees from north through\n"
    "east) at --date and --time (default: the system clock, read as local mean time at the\n"
    "place unless --utc, or with --tz ZONE the civil time of a zone of the system's time-zone\n"
    "database, Europe/Berlin, or of the system's own, local); with --view whether and at\n"
    "which pixel of a --size picture it stands in that view (the picture noxsky render\n"
    "draws).\n"
    "With --precise the place is the apparent one of date (true equator and equinox, with\n"
    "light time, aberration and nutation; a star's from its Hipparcos place with its proper\n"
    "motion and parallax, a deep-sky object's from its J2000 place), topocentric with --place,\n"
    "and the altitude is the one seen through the standard refraction.\n"
    "A query that names nothing prints the three nearest names (none for a query of more than\n"
    "200 characters) and exits with status 1.\n";

struct Options {
    std::string query;
    SceneOptions scene;
    bool viewGiven = false;
    bool utc = false;
    std::optional<TimeZone> zone;
    bool precise = false;
    bool tsv = false;
    double instant = 0; // what the date and time name, once computed
};

constexpr const char* kCommand = "find";

const char* KindName(SkyObject::Kind kind) {
    switch (kind) {
    case SkyObject::Kind::Star:
        return "star";
    case SkyObject::Kind::DeepSky:
        return "deep-sky";
    case SkyObject::Kind::Planet:
        return "planet";
    case SkyObject::Kind::Sun:
        return "sun";
    case SkyObject::Kind::Moon:
        return "moon";
    }
    return "";
}

// The system clock's date and time, when the command line gives none.
void FillFromClock(std::optional<CalendarDate>& date, std::optional<ClockTime>& time) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    if (!date)
        date = CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    if (!time)
        time = ClockTime{local.tm_hour, local.tm_min};
}

// What is wrong with words that were all taken; empty: nothing.
std::string WordsProblem(const Options& o) {
    if (o.query.empty())
        return "say which object (QUERY)";
    if (o.utc && o.zone)
        return "--utc and --tz exclude each other";
    return {};
}

// Reads the words into the options; nothing, with the exit status in `status`, when the
// command is to end (its help printed, or a usage error reported).
std::optional<Options> Parse(int argc, char** argv, int& status) {
    Options o;
    OptionTable table = SceneOptionTable(o.scene);
    // Layers have no meaning here; the view is remembered as given.
    std::erase_if(table.Options, [](const Option& option) { return option.Name == "--layers"; });
    for (Option& option : table.Options) {
        if (option.Name == "--view") {
            option.Take = [take = option.Take, &o](const std::string& value) {
                OptionRefusal refusal = take(value);
                o.viewGiven = !refusal;
                return refusal;
            };
        }
    }
    table.Options.push_back(FlagOption("--utc", o.utc));
    table.Options.push_back(TimeZoneOption(o.zone));
    table.Options.push_back(FlagOption("--precise", o.precise));
    table.Options.push_back(FlagOption("--tsv", o.tsv));
    table.TakeOperand = TakeQuery(o.query);
    const ParseResult parsed = ParseOptions(table, std::vector<std::string>(argv, argv + argc));
    const std::string problem =
        parsed.What == ParseResult::Status::Run ? WordsProblem(o) : std::string();
    if (const std::optional<int> end = FinishParse(kCommand, kUsage, kHelp, parsed, problem)) {
        status = *end;
        return std::nullopt;
    }
    // The table's handlers hold `o` by reference; they end with the table, here.
    return o;
}

// Where the object stands: its place at the instant, with a place its altitude and azimuth,
// with a view its pixel.
struct Result {
    SkyObject object;
    double ra = 0, dec = 0;
    std::optional<double> altitude, azimuth;
    std::optional<PixelPoint> pixel;
    bool inView = false;
};

Result Compute(Options& o, const SkyObject& object) {
    SceneOptions& s = o.scene;
    if (o.zone) {
        // The zone's date and time now, for what the command line leaves out.
        const CivilTime now = o.zone->CivilOf(40587.0 + double(std::time(nullptr)) / 86400.0);
        if (!s.Date)
            s.Date = now.Date;
        if (!s.Time)
            s.Time = ClockTime{int(now.Hours), int(now.Hours * 60) % 60};
    }
    FillFromClock(s.Date, s.Time);
    const double clock = s.Time->Hour + s.Time->Minute / 60.0;
    const double longitude = s.Place ? s.Place->LongitudeDegrees : kHomeLongitudeDegrees;
    o.instant =
        o.zone ? o.zone->UniversalOf(*s.Date, clock) : InstantOf(*s.Date, clock, longitude, o.utc);
    const SkyModel& model = o.precise ? PreciseSkyModel() : MethodSkyModel();
    if (o.precise)
        WarnOutsideKnownDeltaT(kCommand, o.instant, o.instant);
    const std::optional<GeoPlace> place =
        s.Place ? std::optional(GeoPlace{s.Place->LongitudeDegrees, s.Place->LatitudeDegrees})
                : std::nullopt;
    const ApparentPlace where = PlaceOf(model, object, o.instant, place ? &*place : nullptr);
    Result r{object, where.RightAscension, where.Declination, {}, {}, {}, false};
    if (s.Place) {
        r.altitude = RadToDeg(where.SeenAltitude);
        r.azimuth = RadToDeg(where.Azimuth);
    }
    if (o.viewGiven) {
        MapState view;
        view.SetView(float(DegToRad(s.RaDegrees)), float(DegToRad(s.DecDegrees)),
                     float(DegToRad(s.FieldDegrees)), s.ScreenWidth.value_or(s.Width));
        if (const std::optional<PixelPoint> p =
                view.ProjectToScreen(SkyPosition{float(r.ra), float(r.dec)})) {
            // The map's origin is the client area's centre, with y upward.
            const int x = (s.Width >> 1) + p->X;
            const int y = (s.Height >> 1) - p->Y;
            r.pixel = PixelPoint{std::int16_t(x), std::int16_t(y)};
            r.inView = x >= 0 && x < s.Width && y >= 0 && y < s.Height;
        }
    }
    return r;
}

void Print(const Options& o, const Result& result) {
    const SceneOptions& s = o.scene;
    const SkyObject* object = &result.object;
    const double ra = result.ra, dec = result.dec, instant = o.instant;
    const std::optional<double>& altitude = result.altitude;
    const std::optional<double>& azimuth = result.azimuth;
    const std::optional<PixelPoint>& pixel = result.pixel;
    const bool inView = result.inView;
    // One row for the TSV; the text says the same in sentences.
    std::vector<TableColumn> columns = {
        TableColumn("name").TsvOnly(), TableColumn("kind").TsvOnly(),
        TableColumn("number").TsvOnly(), TableColumn("ra_h").TsvOnly(),
        TableColumn("dec_deg").TsvOnly()};
    std::vector<TableCell> row = {
        object->Name, KindName(object->What), std::to_string(object->Number),
        Format("%.6f", RadToDeg(ra) / 15.0), Format("%.5f", RadToDeg(dec))};
    if (altitude) {
        columns.push_back(TableColumn("altitude_deg").TsvOnly());
        columns.push_back(TableColumn("azimuth_deg").TsvOnly());
        row.push_back(Format("%.3f", *altitude));
        row.push_back(Format("%.3f", *azimuth));
    }
    std::string designations;
    for (const std::string& d : object->Designations)
        designations += (designations.empty() ? "" : ", ") + d;
    if (o.viewGiven) {
        for (const char* name : {"in_view", "x_px", "y_px"})
            columns.push_back(TableColumn(name).TsvOnly());
        row.push_back(inView ? "1" : "0");
        row.push_back(inView ? std::to_string(pixel->X) : "-");
        row.push_back(inView ? std::to_string(pixel->Y) : "-");
    }
    Table out(std::move(columns));
    out.AddRow(std::move(row));

    const bool catalogued =
        object->What == SkyObject::Kind::Star || object->What == SkyObject::Kind::DeepSky;
    out.TextBefore.push_back(object->Name + (catalogued
                                                 ? Format(" (%s %d, %s)", KindName(object->What),
                                                          object->Number, object->Detail.c_str())
                                                 : ""));
    if (!designations.empty())
        out.TextBefore.push_back("  designations " + designations);
    out.TextBefore.push_back(
        Format("  right ascension %s, declination %s (%s)", HoursText(ra).c_str(),
               DegreesText(RadToDeg(dec)).c_str(),
               o.precise    ? (s.Place ? "apparent, of date, topocentric" : "apparent, of date")
               : catalogued ? "J2000, as the map draws it"
                            : "at that instant"));
    if (altitude) {
        out.TextBefore.push_back(Format(
            "  altitude %s%s, azimuth %s from north through east", DegreesText(*altitude).c_str(),
            o.precise ? " (refracted)" : "", UnsignedDegreesText(*azimuth, 1).c_str()));
        out.TextBefore.push_back(
            Format("  at %04d-%02d-%02d %02d:%02d %s, %s, %s", s.Date->Year, s.Date->Month,
                   s.Date->Day, s.Time->Hour, s.Time->Minute,
                   o.zone ? (o.zone->Name() + " (" + o.zone->OffsetAt(instant).Abbreviation + " " +
                             OffsetText(o.zone->OffsetAt(instant).Seconds) + ")")
                                .c_str()
                   : o.utc ? "universal time"
                           : "local mean time",
                   UnsignedDegreesText(s.Place->LongitudeDegrees, 1, "EW").c_str(),
                   UnsignedDegreesText(s.Place->LatitudeDegrees, 1, "NS").c_str()));
    }
    if (o.viewGiven)
        out.TextBefore.push_back(inView ? Format("  in the view at pixel %d, %d of %dx%d", pixel->X,
                                                 pixel->Y, s.Width, s.Height)
                                        : "  not in the view");
    out.Write(o.tsv);
}

int Find(int argc, char** argv) {
    int status = 0;
    std::optional<Options> options = Parse(argc, argv, status);
    if (!options)
        return status;
    const std::optional<SkyObject> object = FindSkyObjectOrSuggest(options->query, kCommand);
    if (!object)
        return kNothingFoundStatus;
    const Result result = Compute(*options, *object);
    Print(*options, result);
    return 0;
}

} // namespace

const CommandRegistration kFindCommand("find", "find an object by name; where it is in the sky",
                                       Find);
