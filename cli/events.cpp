// noxsky events --from DATE [--to DATE] [--place LON,LAT] [--tz ZONE | --utc] [--tsv]: what happens
// in the sky from one day to another, one line per event in time order, from the precise model
// (astro/sky_events.h).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "astro/calendar.h"
#include "astro/sky_events.h"
#include "cli/clock_text.h"
#include "cli/command.h"
#include "cli/sky_objects.h"
#include "cli/sky_places.h"
#include "cli/table.h"
#include "cli/time_zone.h"
#include "options/options.h"

namespace {

// Turns a range of calendar days into a span of instants, has the sky model searched over it and
// prints what is found as text or TSV. RunEvents reads the options, picks one clock, and uses that
// clock both to place the ends of the span and to write every time. Each event found goes through
// EventTable::Add, which words it and holds it back as a row; Write then sorts the rows and prints
// them. The search and the table share one list of stars, because a conjunction names its star
// only by its index in that list.
constexpr const char* kUsage =
    "usage: noxsky events --from YYYY-MM-DD [--to YYYY-MM-DD]\n"
    "                     [--place LON_DEG,LAT_DEG] [--tz ZONE | --utc] [--tsv]\n";

// The brightness classes of the name table's stars that conjunctions are looked for with.
constexpr int kFaintestEventStar = 2;
// The longest span searched at once, in days (a century).
constexpr double kLongestSpan = 36525;

// The text is a printf format with one argument, the conjunction limit, so a percent sign added to
// it must be doubled.
const std::string kHelp = Format(
    "What happens in the sky from the first day to the last (both included), one line per\n"
    "event in time order, to the minute:\n"
    "  the Moon's phases (new, first quarter, full, last quarter), its perigee and apogee\n"
    "  with its distance; the equinoxes and solstices; the planets' oppositions and\n"
    "  conjunctions with the Sun (the planet and the Earth in line with the Sun; inferior\n"
    "  or superior for Mercury and Venus), and the greatest elongations of Mercury and\n"
    "  Venus (the angle, east or west of the Sun);\n"
    "  conjunctions (the same ecliptic longitude) of the Moon and the planets with each\n"
    "  other and with the bright stars of the name table closer than %.0f deg, with the\n"
    "  separation; lunar eclipses (penumbral, partial, total: the time of greatest eclipse,\n"
    "  its magnitude and the contacts) and solar eclipses (partial, annular, total: the time\n"
    "  of greatest eclipse on Earth and where a central one is greatest; with --place also\n"
    "  whether and how it is seen there, and its times, and whether the Moon is up there at a\n"
    "  lunar eclipse's greatest).\n"
    "Everything is geocentric (but the local view of a solar eclipse), from the precise\n"
    "model's apparent places of date (noxsky riseset --precise).\n"
    "  --from YYYY-MM-DD          the first day\n"
    "  --to YYYY-MM-DD            the last day (default: the first); at most a century on\n"
    "  --place LON_DEG,LAT_DEG    observer, degrees east (-180..180) and north (-90..90):\n"
    "                             the days and times in its local mean time, and solar\n"
    "                             eclipses as seen there\n"
    "  --tz ZONE                  the days and times in a time zone's civil time: a name\n"
    "                             of the system's zone database (\"Europe/Oslo\") or \"local\"\n"
    "  --utc                      the days and times in universal time (the default without\n"
    "                             --place and --tz)\n"
    "  --tsv                      tab-separated rows under a header line: the time to the\n"
    "                             second (YYYY-MM-DDTHH:MM:SS, with --tz and the zone's\n"
    "                             offset), the event's word, the object,\n"
    "                             the other object, the value (km, au, degrees or magnitude),\n"
    "                             the kind and the details\n",
    kConjunctionLimitDegrees);

// The option table is built on references to these fields, so the object has to live until parsing
// is done. An empty `to` means the same day as `from`.
struct Options {
    std::optional<CalendarDate> from, to;
    std::optional<ObserverPlace> place;
    std::optional<TimeZone> zone;
    bool utc = false;
    bool tsv = false;
};

// Returns the status so that a caller can refuse and leave in one statement; message and usage go
// to stderr, which keeps stdout clean for a reader of the TSV.
int Fail(const std::string& message) {
    PrintError("events", message);
    std::fputs(kUsage, stderr);
    return kUsageErrorStatus;
}

// The returned option writes through `date` and keeps the `name` pointer, so both must outlive the
// parsing; the callers pass a field of Options and a string literal. A default OptionRefusal means
// the value was taken.
Option DayOption(const char* name, std::optional<CalendarDate>& date, const char* help) {
    return {name, "YYYY-MM-DD", help, [&date, name](const std::string& value) {
                const std::optional<CalendarDate> read = ParseDate(value);
                if (!read)
                    return OptionRefusal(std::string(name) +
                                         " wants a calendar date YYYY-MM-DD, got " +
                                         QuoteWord(value));
                // Reached only with a date that was read, so a refused value leaves the field as
                // it was.
                date = read;
                return OptionRefusal();
            }};
}

// Indexed by SkyEvent::Phase, as is kPhaseText: the two arrays must keep the same order. These
// words go to the TSV, the others to the text.
const char* const kPhaseWords[] = {"new_moon", "first_quarter", "full_moon", "last_quarter"};
const char* const kPhaseText[] = {"new Moon", "first quarter Moon", "full Moon",
                                  "last quarter Moon"};
// Indexed by SkyEvent::Phase too, which for a season counts from the March equinox, 0 to 3.
const char* const kSeasonWords[] = {"march_equinox", "june_solstice", "september_equinox",
                                    "december_solstice"};
const char* const kSeasonText[] = {"March equinox", "June solstice", "September equinox",
                                   "December solstice"};

// The value of the enumerator is the index, so the names must stand in SolarBody's order, from the
// Sun at 0 to Neptune at 8.
std::string BodyName(SolarBody body) {
    static const char* const kNames[] = {"Sun",     "Moon",   "Mercury", "Venus",  "Mars",
                                         "Jupiter", "Saturn", "Uranus",  "Neptune"};
    return kNames[int(body)];
}

std::string KindWord(EclipseKind kind) {
    switch (kind) {
    case EclipseKind::Penumbral:
        return "penumbral";
    case EclipseKind::Partial:
        return "partial";
    case EclipseKind::Annular:
        return "annular";
    case EclipseKind::Total:
        return "total";
    case EclipseKind::None:
        break;
    }
    return "none";
}

// The sign becomes a letter, so the number itself is printed without one: -33.86 with 'N' and 'S'
// gives 33.9° S. Zero takes the positive letter.
std::string Degrees(double value, char positive, char negative, int decimals = 1) {
    return Format("%.*f\u00B0 %c", decimals, std::fabs(value), value < 0 ? negative : positive);
}

// Writes the events found as a table.
class EventTable {
  public:
    // The clock is copied but the stars are held by reference, so the vector passed in must
    // outlive the table. Columns marked TsvOnly leave the text output with just the time and the
    // sentence.
    EventTable(const ObserverClock& clock, const std::vector<EventStar>& stars)
        : clock_(clock), stars_(stars),
          table_({TableColumn(ClockColumn(clock), "", 16), TableColumn("event", "", 0),
                  TableColumn("object").TsvOnly(), TableColumn("other").TsvOnly(),
                  TableColumn("value").TsvOnly(), TableColumn("kind").TsvOnly(),
                  TableColumn("detail").TsvOnly()}) {}

    std::string When(double t, bool minutes) const { return InstantText(clock_, t, minutes); }
    std::string Clock(double t) const { return ClockText(clock_, t); }

    // The meaning of SkyEvent::Value depends on the kind: kilometres at perigee and apogee, au at
    // opposition and solar conjunction, degrees at elongations and conjunctions, magnitude for
    // lunar eclipses. Events may be added in any order, since Write sorts them.
    void Add(const SkyEvent& e) {
        switch (e.What) {
        case SkyEvent::Kind::MoonPhase:
            Row(e.Time, kPhaseWords[e.Phase], "Moon", "", "", "", "", kPhaseText[e.Phase]);
            break;
        case SkyEvent::Kind::Perigee:
        case SkyEvent::Kind::Apogee: {
            const bool perigee = e.What == SkyEvent::Kind::Perigee;
            // The TSV gets the distance as a plain whole number, 384400, while the text groups it
            // as 384 400.
            Row(e.Time, perigee ? "perigee" : "apogee", "Moon", "", Format("%.0f", e.Value), "", "",
                Format("Moon at %s, %s km", perigee ? "perigee" : "apogee",
                       Thousands(e.Value).c_str()));
            break;
        }
        case SkyEvent::Kind::Season:
            Row(e.Time, kSeasonWords[e.Phase], "Sun", "", "", "", "", kSeasonText[e.Phase]);
            break;
        case SkyEvent::Kind::Opposition:
            Row(e.Time, "opposition", BodyName(e.Body), "", Format("%.3f", e.Value), "", "",
                Format("%s at opposition, %.3f au", BodyName(e.Body).c_str(), e.Value));
            break;
        case SkyEvent::Kind::SolarConjunction: {
            // Only Mercury and Venus can pass between the Earth and the Sun, so for the other
            // planets the kind stays empty and the sentence drops the word: "Mars in conjunction
            // with the Sun", but "Venus in inferior conjunction with the Sun".
            const bool inner = e.Body == SolarBody::Mercury || e.Body == SolarBody::Venus;
            const std::string kind = !inner ? "" : e.Inferior ? "inferior" : "superior";
            Row(e.Time, "conjunction_with_sun", BodyName(e.Body), "Sun", Format("%.3f", e.Value),
                kind, "",
                BodyName(e.Body) + " in " + (kind.empty() ? "" : kind + " ") +
                    "conjunction with the Sun");
            break;
        }
        // A planet east of the Sun sets after it and is seen in the evening; one to the west rises
        // before it and is seen in the morning.
        case SkyEvent::Kind::GreatestElongation:
            Row(e.Time, "greatest_elongation", BodyName(e.Body), "", Format("%.1f", e.Value),
                e.East ? "east" : "west", "",
                Format("%s at greatest elongation, %.1f\u00B0 %s of the Sun (%s sky)",
                       BodyName(e.Body).c_str(), e.Value, e.East ? "east" : "west",
                       e.East ? "evening" : "morning"));
            break;
        case SkyEvent::Kind::Conjunction: {
            // Without a second body the partner is a star, and Star is an index into the list that
            // the search was given; stars_ must be that same list in the same order.
            const std::string other = e.Other ? BodyName(*e.Other) : stars_[e.Star].Name;
            Row(e.Time, "conjunction", BodyName(e.Body), other, Format("%.2f", e.Value), "", "",
                Format("%s %.1f\u00B0 %s %s", BodyName(e.Body).c_str(), e.Value,
                       e.North ? "north of" : "south of", other.c_str()));
            break;
        }
        case SkyEvent::Kind::LunarEclipse:
            LunarEclipse(e);
            break;
        case SkyEvent::Kind::SolarEclipse:
            SolarEclipse(e);
            break;
        }
    }

    // Moves the rows into the table, so it is to be called once, after the last Add.
    void Write(bool tsv, const std::string& heading) {
        table_.TextBefore.push_back(heading);
        // The rows need sorting because a solar eclipse's local row carries its own time, which
        // can fall before or after neighbouring rows. The stable sort keeps rows of equal time in
        // the order they were added.
        std::stable_sort(rows_.begin(), rows_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& row : rows_)
            table_.AddRow(std::move(row.second));
        // Still a valid test after the loop: moving the cells out empties each row but leaves the
        // number of rows unchanged.
        if (rows_.empty())
            table_.TextAfter.push_back("  (nothing)");
        table_.Write(tsv);
    }

  private:
    // Builds seven cells in the order of the constructor's columns. The first two hold a pair, TSV
    // form first and text form second: the time to the second or to the minute, and the event's
    // word or its sentence.
    void Row(double t, const std::string& word, const std::string& object, const std::string& other,
             const std::string& value, const std::string& kind, const std::string& detail,
             const std::string& text) {
        // A solar eclipse's local circumstances come after it, at their own time.
        rows_.push_back(
            {t,
             {{When(t, false), When(t, true)}, {word, text}, object, other, value, kind, detail}});
    }

    // The remainder is padded to three digits, so 363007 km becomes "363 007" and not "363 7". One
    // split is enough for the Moon's distance, which stays below a million kilometres.
    static std::string Thousands(double km) {
        const long n = std::lround(km);
        return Format("%ld %03ld", n / 1000, n % 1000);
    }

    // The penumbral contacts are always written; the umbral and total ones only when their
    // beginning is set, and then the end is read without a test, so the two must be set together.
    void LunarEclipse(const SkyEvent& e) {
        std::string contacts = "penumbra " + Clock(e.PenumbralBegin) + "-" + Clock(e.PenumbralEnd);
        if (e.PartialBegin)
            contacts += ", umbra " + Clock(*e.PartialBegin) + "-" + Clock(*e.PartialEnd);
        if (e.TotalBegin)
            contacts += ", total " + Clock(*e.TotalBegin) + "-" + Clock(*e.TotalEnd);
        const std::string kind = KindWord(e.Eclipse);
        // A penumbral eclipse is described by its penumbral magnitude, the others by Value. The
        // TSV cell below makes the same choice, and the two must stay in step.
        const std::string magnitude = e.Eclipse == EclipseKind::Penumbral
                                          ? Format("penumbral magnitude %.3f", e.PenumbralMagnitude)
                                          : Format("magnitude %.3f", e.Value);
        // Three states: up, below the horizon, or unset, when nothing is said about the Moon's
        // altitude.
        if (e.MoonUp)
            contacts +=
                *e.MoonUp ? "; the Moon is up here" : "; the Moon is below the horizon here";
        Row(e.Time, "lunar_eclipse", "Moon", "",
            Format("%.3f", e.Eclipse == EclipseKind::Penumbral ? e.PenumbralMagnitude : e.Value),
            kind, contacts, kind + " lunar eclipse, " + magnitude + " (" + contacts + ")");
    }

    // Writes one row for the eclipse on Earth as a whole and, when it has local circumstances of
    // some kind, a second one for the place.
    void SolarEclipse(const SkyEvent& e) {
        const std::string kind = KindWord(e.Eclipse);
        std::string where;
        if (e.Centre)
            where = "greatest at " + Degrees(e.Centre->LatitudeDegrees, 'N', 'S') + ", " +
                    Degrees(e.Centre->LongitudeDegrees, 'E', 'W');
        std::string text = kind + " solar eclipse" + (where.empty() ? "" : ", " + where);
        if (e.Local && e.Local->Kind == EclipseKind::None)
            text += "; not seen here";
        Row(e.Time, "solar_eclipse", "Sun", "Moon", "", kind, where, text);
        if (!e.Local || e.Local->Kind == EclipseKind::None)
            return;
        const LocalEclipse& l = *e.Local;
        const std::string here = KindWord(l.Kind);
        std::string times = Clock(l.Begin) + "-" + Clock(l.End);
        if (l.CentralBegin)
            times += ", " + here + " " + Clock(*l.CentralBegin) + "-" + Clock(*l.CentralEnd);
        std::string seen;
        // The order of the tests matters: an eclipse wholly below the horizon also has the Sun
        // down at its beginning, and must not be reported as rising eclipsed.
        if (!l.Seen)
            seen = "not seen: the Sun is below the horizon";
        else if (!l.SunUpAtBegin)
            seen = "the Sun rises eclipsed";
        else if (!l.SunUpAtEnd)
            seen = "the Sun sets eclipsed";
        const std::string detail = times + Format(", Sun at %.0f\u00B0", l.SunAltitude) +
                                   (seen.empty() ? "" : ", " + seen);
        // Placed at the local greatest eclipse, not at the global one. When it is not seen, the
        // TSV's kind says below_horizon in place of the eclipse's kind. Obscuration is a fraction,
        // so 0.874 prints as 87%.
        Row(l.Greatest, "solar_eclipse_here", "Sun", "Moon", Format("%.3f", l.Magnitude),
            l.Seen ? here : "below_horizon", detail,
            (l.Seen ? "solar eclipse seen here, " + here : "solar eclipse here, " + here) +
                Format(", magnitude %.3f, %.0f%% of the Sun covered", l.Magnitude,
                       l.Obscuration * 100) +
                " (" + detail + ")");
    }

    ObserverClock clock_;
    const std::vector<EventStar>& stars_;
    Table table_;
    // Each row keeps its instant as a number beside the finished cells, because the sort needs the
    // time itself and not its text.
    std::vector<std::pair<double, std::vector<TableCell>>> rows_;
};

// The position of a star in this vector is what a conjunction's Star refers to, so the list must
// not be reordered between the search and the output.
std::vector<EventStar> EventStars() {
    std::vector<EventStar> stars;
    for (const SkyObject& star : NamedStars(kFaintestEventStar))
        stars.push_back({ShortName(star), star.RightAscension, star.Declination});
    return stars;
}

// The clock for the heading; local mean time with its longitude.
std::string ClockName(const ObserverClock& clock, const std::optional<ObserverPlace>& place) {
    // With --utc and --place together a place is given but the clock is universal, so the name is
    // compared to keep the longitude out of the heading. The text must match what the universal
    // clock calls itself. The test of `place` also guards the dereference below.
    if (clock.Zone() || clock.Name() == "universal time" || !place)
        return clock.Name();
    return clock.Name() + " at " + Degrees(place->LongitudeDegrees, 'E', 'W', 2);
}

int RunEvents(int argc, char** argv) {
    Options o;
    OptionTable table;
    table.Options = {
        DayOption("--from", o.from, ""), DayOption("--to", o.to, ""), PlaceOption(o.place),
        TimeZoneOption(o.zone),          FlagOption("--utc", o.utc),  FlagOption("--tsv", o.tsv)};
    const ParseResult parsed = ParseOptions(table, std::vector<std::string>(argv, argv + argc));
    // Comes before the checks for required words, so that help can be asked for without --from.
    if (parsed.What == ParseResult::Status::Help) {
        std::fputs(kUsage, stdout);
        std::fputs(kHelp.c_str(), stdout);
        return 0;
    }
    if (parsed.What == ParseResult::Status::Refused)
        return Fail(parsed.Error.Message);
    if (!o.from)
        return Fail("--from is required");
    if (o.zone && o.utc)
        return Fail("--tz and --utc exclude each other");
    const CalendarDate last = o.to.value_or(*o.from);
    // A zone wins, then universal time when asked for or when there is no place; local mean time
    // is used only for a place with neither option.
    const ObserverClock clock = o.zone ? ObserverClock::InZone(*o.zone)
                                : o.utc || !o.place
                                    ? ObserverClock::Universal()
                                    : ObserverClock::LocalMean(o.place->LongitudeDegrees);
    const double start = clock.InstantOf(*o.from, 0.0);
    // The end is the midnight after the last day, which makes that day included. Both midnights
    // are converted by the clock separately, so a civil day with a change of the clocks gets its
    // true length, 23 or 25 hours.
    const double end = clock.InstantOf(AddDays(last, 1), 0.0);
    // Catches equality too: --from on the 10th with --to on the 9th gives an end at midnight of
    // the 10th, the same as the start.
    if (end <= start)
        return Fail("--to is before --from");
    // The extra day is there because both ends are included: 2000-01-01 to 2100-01-01 is 36525
    // days apart but covers 36526, and is still accepted.
    if (end - start > kLongestSpan + 1)
        return Fail("the span is longer than a century: ask for it in parts");

    EventSearch search;
    search.Start = start;
    search.End = end;
    const GeoPlace place =
        o.place ? GeoPlace{o.place->LongitudeDegrees, o.place->LatitudeDegrees} : GeoPlace{};
    // The search gets the place only when one was given; otherwise the zero default must not pass
    // for a real observer. It is a pointer to the local above, which therefore has to live through
    // the search.
    if (o.place)
        search.Place = &place;
    search.Stars = EventStars();

    WarnOutsideKnownDeltaT("events", start, end);
    const std::vector<SkyEvent> events = FindSkyEvents(PreciseSkyModel(), search);
    // Takes its stars from `search` itself, which stays alive and unchanged until the table is
    // written.
    EventTable out(clock, search.Stars);
    for (const SkyEvent& e : events)
        out.Add(e);
    // Names the last day asked for, not `end`, which already belongs to the day after.
    out.Write(o.tsv, Format("Events from %04d-%02d-%02d to %04d-%02d-%02d (%s)", o.from->Year,
                            o.from->Month, o.from->Day, last.Year, last.Month, last.Day,
                            ClockName(clock, o.place).c_str()));
    return 0;
}

} // namespace

const CommandRegistration
    kEventsCommand("events", "what happens in the sky: phases, eclipses, conjunctions", RunEvents);
