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
#include "options/options.h"
#include "options/scene_options.h"
#include "scene/map_state.h"

namespace {

constexpr const char* kUsage = "usage: noxsky find QUERY [--place LON_DEG,LAT_DEG] [--date "
                               "YYYY-MM-DD] [--time HH:MM] [--utc]\n"
                               "                         [--precise] [--view "
                               "RA_DEG,DEC_DEG,FIELD_DEG] [--size WxH]\n"
                               "                         [--screen-width N] [--tsv]\n";

constexpr const char* kHelp =
    "Finds an object by name: a star by its name with or without its Greek letter (\"Sirius\",\n"
    "\"alpha CMa\", \"α C Ma\", \"a C Ma\"), its IAU name (\"Betelgeuse\", \"Arcturus\") or its\n"
    "record number (\"#1635\"), a deep-sky object (\"M 31\", \"m31\", \"NGC 224\", "
    "\"Andromeda\"),\n"
    "a planet, the Sun or the Moon. It prints the catalogue position (J2000, not precessed, as\n"
    "the map draws it); with --place the altitude and the azimuth (degrees from north through\n"
    "east) at --date and --time (default: the system clock, read as local mean time at the\n"
    "place unless --utc); with --view whether and at which pixel of a --size picture it stands\n"
    "in that view (the picture noxsky render draws).\n"
    "With --precise the place is the apparent one of date (true equator and equinox, with\n"
    "light time, aberration and nutation; a star's or deep-sky object's from its J2000 place,\n"
    "the catalogue having no proper motions), topocentric with --place, and the altitude is\n"
    "the one seen through the standard refraction.\n"
    "A query that names nothing prints the three nearest names (none for a query of more than\n"
    "200 characters) and exits with status 1.\n";

struct Options {
    std::string query;
    SceneOptions scene;
    bool viewGiven = false;
    bool utc = false;
    bool precise = false;
    bool tsv = false;
};

int Fail(const std::string& message) {
    PrintError("find", message);
    std::fputs(kUsage, stderr);
    return 2;
}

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

int Find(int argc, char** argv) {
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
    table.Options.push_back(FlagOption("--precise", o.precise));
    table.Options.push_back(FlagOption("--tsv", o.tsv));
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

    const std::optional<SkyObject> object = FindSkyObjectOrSuggest(o.query, "find");
    if (!object)
        return 1;

    SceneOptions& s = o.scene;
    FillFromClock(s.Date, s.Time);
    const double clock = s.Time->Hour + s.Time->Minute / 60.0;
    const double longitude = s.Place ? s.Place->LongitudeDegrees : kHomeLongitudeDegrees;
    const double instant = InstantOf(*s.Date, clock, longitude, o.utc);
    const SkyModel& model = o.precise ? PreciseSkyModel() : MethodSkyModel();
    const std::optional<GeoPlace> place =
        s.Place ? std::optional(GeoPlace{s.Place->LongitudeDegrees, s.Place->LatitudeDegrees})
                : std::nullopt;
    const ApparentPlace where = PlaceOf(model, *object, instant, place ? &*place : nullptr);
    const double ra = where.RightAscension, dec = where.Declination;

    std::optional<double> altitude, azimuth;
    if (s.Place) {
        altitude = RadToDeg(where.SeenAltitude);
        azimuth = RadToDeg(where.Azimuth);
    }
    std::optional<PixelPoint> pixel;
    bool inView = false;
    if (o.viewGiven) {
        MapState view;
        view.SetView(float(DegToRad(s.RaDegrees)), float(DegToRad(s.DecDegrees)),
                     float(DegToRad(s.FieldDegrees)), s.ScreenWidth.value_or(s.Width));
        if (const std::optional<PixelPoint> p =
                view.ProjectToScreen(SkyPosition{float(ra), float(dec)})) {
            // The map's origin is the client area's centre, with y upward.
            const int x = (s.Width >> 1) + p->X;
            const int y = (s.Height >> 1) - p->Y;
            pixel = PixelPoint{std::int16_t(x), std::int16_t(y)};
            inView = x >= 0 && x < s.Width && y >= 0 && y < s.Height;
        }
    }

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
        out.TextBefore.push_back(Format(
            "  at %04d-%02d-%02d %02d:%02d %s, %s, %s", s.Date->Year, s.Date->Month, s.Date->Day,
            s.Time->Hour, s.Time->Minute, o.utc ? "universal time" : "local mean time",
            UnsignedDegreesText(s.Place->LongitudeDegrees, 1, "EW").c_str(),
            UnsignedDegreesText(s.Place->LatitudeDegrees, 1, "NS").c_str()));
    }
    if (o.viewGiven)
        out.TextBefore.push_back(inView ? Format("  in the view at pixel %d, %d of %dx%d", pixel->X,
                                                 pixel->Y, s.Width, s.Height)
                                        : "  not in the view");
    out.Write(o.tsv);
    return 0;
}

} // namespace

const CommandRegistration kFindCommand("find", "find an object by name; where it is in the sky",
                                       Find);
