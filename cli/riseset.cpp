// noxsky riseset QUERY --date D --place LON,LAT [--days N | --to DATE] [--precise | --method]
// [--utc | --tz ZONE] [--tsv]: when an object rises, passes the meridian and sets on a day, or on
// each day of a range, at a place (day_events.h); for the Sun also the three twilights.
//
// The places come from a model of the sky (sky_places.h): by default the precise one, whose
// topocentric places hold the Moon's parallax and whose horizon is -0° 34′ for the refraction
// less the Sun's or the Moon's apparent semi-diameter; with --method the program's own, as the
// map has them, with its fixed horizons.
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/day_events.h"
#include "cli/observer.h"
#include "cli/sky_objects.h"
#include "cli/sky_places.h"
#include "cli/table.h"
#include "cli/time_zone.h"
#include "options/options.h"

namespace {

constexpr const char* kCommand = "riseset";

constexpr const char* kUsage =
    "usage: noxsky riseset QUERY --date YYYY-MM-DD --place LON_DEG,LAT_DEG\n"
    "                      [--days N | --to YYYY-MM-DD] [--precise | --method] [--utc | --tz "
    "ZONE]\n"
    "                      [--tsv]\n";

constexpr const char* kHelp =
    "Rising, transit and setting of a star, deep-sky object, planet, the Sun or the Moon on a\n"
    "date at a place; for the Sun also the civil, nautical and astronomical twilight.\n"
    "QUERY names the object as noxsky find does (\"Vega\", \"alpha Lyr\", \"M 31\", \"Mars\").\n"
    "  --date YYYY-MM-DD          the day: local mean time at the place, or with --utc the\n"
    "                             universal-time day, or with --tz the zone's civil day\n"
    "  --place LON_DEG,LAT_DEG    observer, degrees east (-180..180) and north (-90..90)\n"
    "  --days N                   N days from --date (1..36600), one row a day\n"
    "  --to YYYY-MM-DD            every day from --date to this one, one row a day\n"
    "  --precise                  apparent places of date, topocentric (the default): times to\n"
    "                             the second\n"
    "  --method                   the places the map draws (J2000 stars, the program's own\n"
    "                             Sun, Moon and planets): the window's numbers\n"
    "  --utc                      the day and the times in universal time\n"
    "  --tz ZONE                  the day and the times in a zone's civil time: a name of the\n"
    "                             system's time-zone database (Europe/Berlin, America/New_York)\n"
    "                             or local for the system's zone; the changes of the clocks\n"
    "                             are followed, and the output names the zone and its offset\n"
    "  --tsv                      tab-separated rows under a header line\n"
    "Times are local mean time at the place (the clock the window's sky turns by) unless --utc\n"
    "or --tz is given; azimuths are degrees from north through east, altitudes geometric\n"
    "(without the refraction). The horizon is -0 deg 34' for the refraction, less the\n"
    "semi-diameter of the Sun or the Moon (with --precise their apparent ones, the Moon's\n"
    "parallax in its topocentric place; with --method 16' for the Sun, and the Moon's raised\n"
    "by a mean parallax). The twilights are the Sun's centre at -6, -12 and -18 deg. A body\n"
    "that dips below the horizon or peeps above it for a few minutes is found as well. In the\n"
    "rows of a range of days, \"-\" is an event that does not happen that day, \"above\" and\n"
    "\"below\" a day spent wholly above or below that horizon. The precise model is made for\n"
    "the years 1900 to 2100; further out its places and the time scale (Delta T) slowly lose\n"
    "their accuracy.\n";

// What the command line asks for.
struct Request {
    std::string query;
    std::optional<CalendarDate> date;
    std::optional<CalendarDate> to;
    std::optional<int> days;
    std::optional<ObserverPlace> place;
    std::optional<TimeZone> zone;
    bool precise = false;
    bool method = false;
    bool utc = false;
    bool tsv = false;
    // Whether the answer is the table of a range of days rather than one day's events.
    bool Range() const { return days.has_value() || to.has_value(); }
};

// The events of each day.
struct Day {
    CalendarDate date;
    std::vector<DayEvent> events;
};

struct Result {
    SkyObject object;
    ObserverClock clock = ObserverClock::Universal();
    std::vector<Day> days;
};

// What is wrong with words that were all taken; empty: nothing.
std::string WordsProblem(const Request& r) {
    if (r.query.empty())
        return "say which object (QUERY)";
    if (!r.date)
        return "--date is required";
    if (!r.place)
        return "--place is required";
    if (r.precise && r.method)
        return "--precise and --method exclude each other";
    if (r.utc && r.zone)
        return "--utc and --tz exclude each other";
    if (r.days && r.to)
        return "--days and --to exclude each other";
    return {};
}

// Reads the words into a request; nothing, with the exit status in `status`, when the command
// is to end (its help printed, or a usage error reported).
std::optional<Request> Parse(int argc, char** argv, int& status) {
    Request r;
    OptionTable table;
    table.Options = {DateOption(r.date),
                     PlaceOption(r.place),
                     DaysOption(r.days),
                     Option("--to", "YYYY-MM-DD", "",
                            [&r](const std::string& value) -> OptionRefusal {
                                const std::optional<CalendarDate> d = ParseDate(value);
                                if (!d)
                                    return "--to wants a calendar date YYYY-MM-DD, got " +
                                           QuoteWord(value);
                                r.to = d;
                                return std::nullopt;
                            }),
                     TimeZoneOption(r.zone),
                     FlagOption("--precise", r.precise),
                     FlagOption("--method", r.method),
                     FlagOption("--utc", r.utc),
                     FlagOption("--tsv", r.tsv)};
    table.TakeOperand = TakeQuery(r.query);
    const ParseResult parsed = ParseOptions(table, std::vector<std::string>(argv, argv + argc));
    const std::string problem =
        parsed.What == ParseResult::Status::Run ? WordsProblem(r) : std::string();
    if (const std::optional<int> end = FinishParse(kCommand, kUsage, kHelp, parsed, problem)) {
        status = *end;
        return std::nullopt;
    }
    if (r.to) {
        const long long span = DaysBetween(*r.date, *r.to);
        if (span < 0 || span >= kMostDays) {
            status = FailUsage(kCommand, kUsage,
                               "--to must be --date or a later day, at most " +
                                   std::to_string(kMostDays - 1) + " days later");
            return std::nullopt;
        }
        r.days = int(span + 1);
    }
    return r;
}

Result Compute(const Request& r, const SkyObject& object) {
    Result result{object,
                  r.zone  ? ObserverClock::InZone(*r.zone)
                  : r.utc ? ObserverClock::Universal()
                          : ObserverClock::LocalMean(r.place->LongitudeDegrees),
                  {}};
    const SkyModel& chosen = r.method ? MethodSkyModel() : PreciseSkyModel();
    const GeoPlace place{r.place->LongitudeDegrees, r.place->LatitudeDegrees};
    const int count = r.days.value_or(1);
    result.days.reserve(std::size_t(count));
    double start = result.clock.InstantOf(*r.date, 0.0);
    // The searches sample a little beyond each day.
    const std::unique_ptr<SkyModel> span = chosen.ForSpan(start - 1, start + count + 2);
    const SkyModel& model = span ? *span : chosen;
    for (int d = 0; d < count; ++d) {
        const CalendarDate date = AddDays(*r.date, d);
        const double end = result.clock.InstantOf(AddDays(date, 1), 0.0);
        result.days.push_back({date, DayEvents(model, object, place, start, end)});
        start = end;
    }
    return result;
}

std::string DateText(const CalendarDate& d) {
    return Format("%04d-%02d-%02d", d.Year, d.Month, d.Day);
}

std::string PlaceText(const ObserverPlace& p) {
    return Format("%.3f\u00B0 %c, %.3f\u00B0 %c", std::fabs(p.LongitudeDegrees),
                  p.LongitudeDegrees < 0 ? 'W' : 'E', std::fabs(p.LatitudeDegrees),
                  p.LatitudeDegrees < 0 ? 'S' : 'N');
}

// "Europe/Berlin, CET +01:00" at an instant; the other clocks' names.
std::string ClockLabel(const ObserverClock& clock, double instant) {
    const std::optional<ZoneOffset> offset = clock.OffsetAt(instant);
    if (!offset)
        return clock.Name();
    return clock.Name() + ", " + offset->Abbreviation + " " + OffsetText(offset->Seconds);
}

// One day's events, a row each.
void PrintDay(const Request& r, const Result& result) {
    const Day& day = result.days.front();
    const double start = result.clock.InstantOf(day.date, 0.0);
    const std::optional<ZoneOffset> dayOffset = result.clock.OffsetAt(start);
    const char* timeColumn = r.zone ? "time_local" : r.utc ? "time_ut" : "time_lmt";
    // The TSV has the event's word, time, altitude, azimuth and note (with a zone its offset);
    // the text the event in words, the time and what matters of the rest (the altitude of the
    // transit, the azimuth of the others, the note of an event that does not happen).
    std::vector<TableColumn> columns = {
        TableColumn("event", "", 18), TableColumn(timeColumn, "", 8),
        TableColumn("altitude_deg").TsvOnly(), TableColumn("azimuth_deg").TsvOnly(),
        TableColumn("note").TsvOnly()};
    if (r.zone)
        columns.push_back(TableColumn("utc_offset").TsvOnly());
    columns.push_back(TableColumn());
    Table out(std::move(columns));
    out.TextBefore.push_back(Format("%s on %s at %s (%s)", result.object.Name.c_str(),
                                    DateText(day.date).c_str(), PlaceText(*r.place).c_str(),
                                    ClockLabel(result.clock, start).c_str()));
    for (const DayEvent& e : day.events) {
        std::string label = e.Name;
        for (char& c : label)
            if (c == '_')
                c = ' ';
        std::vector<TableCell> row;
        if (!e.Time) {
            row = {{e.Name, label}, "-", "-", "-", e.Note};
            if (r.zone)
                row.push_back("-");
            row.push_back(e.Note);
            out.AddRow(std::move(row));
            continue;
        }
        std::string clock = ClockText(result.clock.CivilOf(*e.Time).Hours);
        const std::string detail = e.Name == "transit" ? Format("altitude %+.1f\u00B0", e.Altitude)
                                                       : Format("azimuth %.1f\u00B0", e.Azimuth);
        row = {
            {e.Name, label}, clock, Format("%.3f", e.Altitude), Format("%.3f", e.Azimuth), e.Note};
        if (const std::optional<ZoneOffset> offset = result.clock.OffsetAt(*e.Time)) {
            row.push_back(OffsetText(offset->Seconds));
            // The text names the offset of an event after the clocks changed that day.
            if (dayOffset && offset->Seconds != dayOffset->Seconds)
                row[1] = {clock, clock + " " + offset->Abbreviation};
        }
        row.push_back({"", detail});
        out.AddRow(std::move(row));
    }
    out.Write(r.tsv);
}

// A row a day: the date, each event's time, and with a zone the offset at the day's start.
void PrintDays(const Request& r, const Result& result) {
    const std::vector<DayEvent>& first = result.days.front().events;
    std::vector<TableColumn> columns = {TableColumn("date", "date", 10).After("")};
    for (const DayEvent& e : first) {
        std::string heading = e.Name;
        for (const auto& [word, shortWord] :
             {std::pair{"civil_", "civ "}, {"nautical_", "naut "}, {"astronomical_", "astr "}})
            if (heading.rfind(word, 0) == 0)
                heading = shortWord + heading.substr(std::char_traits<char>::length(word));
        columns.push_back(TableColumn(e.Name, heading, 9));
    }
    if (r.zone)
        columns.push_back(TableColumn("utc_offset", "offset"));
    Table out(std::move(columns));
    const CalendarDate last = result.days.back().date;
    out.TextBefore.push_back(Format("%s from %s to %s at %s (%s)", result.object.Name.c_str(),
                                    DateText(result.days.front().date).c_str(),
                                    DateText(last).c_str(), PlaceText(*r.place).c_str(),
                                    result.clock.Name().c_str()));
    bool changed = false;
    for (const Day& day : result.days) {
        std::vector<TableCell> row = {DateText(day.date)};
        for (const DayEvent& e : day.events) {
            switch (e.Why) {
            case DayEvent::Absence::None:
                row.push_back(ClockText(result.clock.CivilOf(*e.Time).Hours));
                break;
            case DayEvent::Absence::NotThisDay:
                row.push_back("-");
                break;
            case DayEvent::Absence::AllDayAbove:
                row.push_back("above");
                break;
            case DayEvent::Absence::AllDayBelow:
                row.push_back("below");
                break;
            }
        }
        // The offset at noon; the text marks a day on which the clocks change.
        if (const std::optional<ZoneOffset> offset =
                result.clock.OffsetAt(result.clock.InstantOf(day.date, 12.0))) {
            const bool changes =
                result.clock.OffsetAt(result.clock.InstantOf(day.date, 0.0))->Seconds !=
                result.clock.OffsetAt(result.clock.InstantOf(day.date, 24.0 - 1e-6))->Seconds;
            changed = changed || changes;
            row.push_back(TableCell(OffsetText(offset->Seconds), offset->Abbreviation + " " +
                                                                     OffsetText(offset->Seconds) +
                                                                     (changes ? " *" : "")));
        }
        out.AddRow(std::move(row));
    }
    out.TextAfter.push_back("-: none on that day; above, below: the whole day above or below that "
                            "horizon.");
    if (changed)
        out.TextAfter.push_back("*: the clocks change that day; the offset is noon's.");
    out.Write(r.tsv);
}

int RiseSet(int argc, char** argv) {
    int status = 0;
    const std::optional<Request> request = Parse(argc, argv, status);
    if (!request)
        return status;
    const std::optional<SkyObject> object = FindSkyObjectOrSuggest(request->query, kCommand);
    if (!object)
        return kNothingFoundStatus;
    const Result result = Compute(*request, *object);
    if (!request->method)
        WarnOutsideKnownDeltaT(kCommand, result.clock.InstantOf(*request->date, 0.0),
                               result.clock.InstantOf(result.days.back().date, 24.0));
    if (request->Range())
        PrintDays(*request, result);
    else
        PrintDay(*request, result);
    return 0;
}

} // namespace

const CommandRegistration
    kRiseSetCommand("riseset", "rising, transit and setting of an object on a date", RiseSet);
