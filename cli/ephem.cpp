// noxsky ephem: the Sun, the Moon and the seven planets for one instant, computed exactly as the
// map's markers compute them (the clock time taken as universal time), with the altitude and
// azimuth for a place when one is given (the sidereal time taken as the horizon takes it: the
// clock time as local mean time at the place). With --precise: the apparent places of date of the
// precise model (sky_places.h), topocentric with a place, at the one instant the clock time names
// in universal time.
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
#include "cli/sky_places.h"
#include "cli/table.h"
#include "options/options.h"
#include "scene/map_state.h"
#include "scene/markers.h"
#include "scene/overlays.h"
#include "scene/scene.h"

namespace {

constexpr const char* kUsage = "usage: noxsky ephem --date YYYY-MM-DD --time HH:MM [--place "
                               "LON_DEG,LAT_DEG] [--utc]\n"
                               "                    [--precise] [--tsv]\n";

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

struct Options {
    std::optional<CalendarDate> date;
    std::optional<ClockTime> time;
    std::optional<ObserverPlace> place;
    bool utc = false;
    bool precise = false;
    bool tsv = false;
};

// Prints "error: ..." and returns the usage exit status.
int Fail(const std::string& message) {
    PrintError("ephem", message);
    std::fputs(kUsage, stderr);
    return 2;
}

struct Body {
    const char* name;
    double ra;
    double dec;
    double altitude = 0; // with a place
    double azimuth = 0;  // from the south toward the west
};

int Ephem(int argc, char** argv) {
    Options o;
    OptionTable table;
    table.Options = {DateOption(o.date),
                     TimeOption(o.time),
                     PlaceOption(o.place),
                     FlagOption("--utc", o.utc),
                     FlagOption("--precise", o.precise),
                     FlagOption("--tsv", o.tsv)};
    const ParseResult parsed = ParseOptions(table, std::vector<std::string>(argv, argv + argc));
    if (parsed.What == ParseResult::Status::Help) {
        std::fputs(kUsage, stdout);
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (parsed.What == ParseResult::Status::Refused) {
        const UsageError& e = parsed.Error;
        const bool unknown =
            e.What == UsageError::Kind::UnknownOption || e.What == UsageError::Kind::BadOperand;
        return Fail(unknown ? "unknown argument " + QuoteWord(e.Word) : e.Message);
    }
    if (!o.date) {
        return Fail("--date is required");
    }
    if (!o.time) {
        return Fail("--time is required");
    }

    static constexpr const char* kPlanetNames[kPlanetCount + 1] = {
        "", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune"};
    std::vector<Body> bodies;
    double lst = 0;
    double moonPhase = 0;
    if (o.precise) {
        const SkyModel& model = PreciseSkyModel();
        const GeoPlace place =
            o.place ? GeoPlace{o.place->LongitudeDegrees, o.place->LatitudeDegrees} : GeoPlace{};
        const double instant = InstantOf(*o.date, o.time->Hour + o.time->Minute / 60.0, 0.0, true);
        for (int b = int(SolarBody::Sun); b <= int(SolarBody::Neptune); ++b) {
            const ApparentPlace a =
                model.Body(SolarBody(b), instant, o.place.has_value() ? &place : nullptr);
            const char* name = b == 0 ? "Sun" : b == 1 ? "Moon" : kPlanetNames[b - 1];
            bodies.push_back({name, a.RightAscension, a.Declination, a.SeenAltitude,
                              NormalizeRadians(a.Azimuth + DegToRad(180.0))});
            lst = a.SiderealHours;
        }
        moonPhase = model.MoonPhase(instant);
    } else {
        // The bodies as the scene's markers compute them (no catalogues are needed); the view
        // only places the markers.
        Scene scene(nullptr);
        MapState& state = scene.State();
        state.SetView(0.0f, 0.0f, float(DegToRad(30)), 640);
        state.SetDate(std::uint16_t(o.date->Year), std::uint16_t(o.date->Month),
                      std::uint16_t(o.date->Day));
        state.SetTime(std::uint16_t(o.time->Hour), std::uint16_t(o.time->Minute));
        LayerToggles layers;
        layers[Layer::Planets] = layers[Layer::SunMoon] = 1;
        scene.SwitchLayers(layers);
        scene.Rebuild();
        const BodyMarkers& markers = scene.Markers();
        moonPhase = markers.MoonPhase;
        bodies.push_back({"Sun", markers.SunMarker.RA, markers.SunMarker.Dec});
        bodies.push_back({"Moon", markers.MoonMarker.RA, markers.MoonMarker.Dec});
        for (int p = 1; p <= kPlanetCount; ++p) {
            bodies.push_back(
                {kPlanetNames[p], markers.PlanetMarkers[p].RA, markers.PlanetMarkers[p].Dec});
        }
        if (o.place.has_value()) {
            // The place as the map holds it (single precision), and the sidereal time as the
            // horizon computes it, so that altitudes agree with the horizon line on the map;
            // with --utc from the one instant that the clock time names.
            state.SetPlace(float(DegToRad(o.place->LongitudeDegrees)),
                           float(DegToRad(o.place->LatitudeDegrees)));
            lst = o.utc
                      ? LocalSiderealHours(InstantOf(*o.date, o.time->Hour + o.time->Minute / 60.0,
                                                     o.place->LongitudeDegrees, true),
                                           o.place->LongitudeDegrees)
                      : HorizonSiderealTime(state);
            for (Body& b : bodies) {
                EquatorialToHorizontal(float(b.ra), float(b.dec), state.Latitude(), lst, b.azimuth,
                                       b.altitude);
            }
        }
    }

    // The columns: the TSV has the angles in radians and the phase as a number, the text the
    // angles as hours and degrees and the phase in words after the rest.
    const bool place = o.place.has_value();
    std::vector<TableColumn> columns = {
        TableColumn("body", "Body", 8).After(""),
        TableColumn("ra_rad", "RA", 13),
        TableColumn("dec_rad", "Dec", 12),
        TableColumn("moon_phase").TsvOnly(),
    };
    if (place) {
        columns.push_back(TableColumn("altitude_rad", "Altitude", 12));
        columns.push_back(TableColumn("azimuth_rad", "Azimuth"));
        columns.push_back(TableColumn("sidereal_time_h").TsvOnly());
    }
    columns.push_back(TableColumn()); // the Moon's phase in words
    Table out(std::move(columns));
    for (const Body& b : bodies) {
        const bool moon = std::strcmp(b.name, "Moon") == 0;
        std::vector<TableCell> row = {
            b.name,
            {Format("%.17g", b.ra), HoursText(b.ra)},
            {Format("%.17g", b.dec), DegreesText(RadToDeg(b.dec))},
            moon ? Format("%.17g", moonPhase) : "",
        };
        if (place) {
            row.push_back({Format("%.17g", b.altitude), DegreesText(RadToDeg(b.altitude))});
            row.push_back({Format("%.17g", b.azimuth),
                           UnsignedDegreesText(RadToDeg(NormalizeRadians(b.azimuth)), 3)});
            row.push_back(Format("%.17g", lst));
        }
        row.push_back(moon ? Format("illuminated %.3f, %s", std::fabs(moonPhase),
                                    moonPhase < 0 ? "waning" : "waxing")
                           : "");
        out.AddRow(std::move(row));
    }

    out.TextBefore.push_back(Format(
        "%04d-%02d-%02d %02d:%02d (universal time%s%s)", o.date->Year, o.date->Month, o.date->Day,
        o.time->Hour, o.time->Minute, o.precise ? ", apparent places of date" : " for the bodies",
        o.utc || o.precise || !o.place ? "" : "; local mean time for the sky's rotation"));
    if (place) {
        out.TextBefore.push_back(
            Format("Place %s, %s; local sidereal time %s",
                   UnsignedDegreesText(o.place->LongitudeDegrees, 1, "EW").c_str(),
                   UnsignedDegreesText(o.place->LatitudeDegrees, 1, "NS").c_str(),
                   HoursText(DegToRad(15 * lst)).c_str()));
        out.TextAfter.push_back("Azimuth from the south toward the west.");
    }
    out.Write(o.tsv);
    return 0;
}

} // namespace

const CommandRegistration
    kEphemCommand("ephem", "the Sun, the Moon and the planets for a date and time", Ephem);
