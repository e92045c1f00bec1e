#include "cli/day_events.h"

#include <cmath>
#include <functional>
#include <map>

#include "astro/angles.h"
#include "astro/events.h"
#include "cli/sky_places.h"

namespace {

constexpr double kStep = 10.0 / 1440.0;    // ten minutes, in days
constexpr double kTolerance = 0.1 / 86400; // a tenth of a second
// How near a horizon (degrees) the parabola through three samples must bring an extremum for it
// to be searched: far more than a parabola's error over twenty minutes.
constexpr double kGrazeMargin = 0.05;

struct Sky {
    const SkyModel& model;
    const SkyObject& object;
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

// Where `above` (degrees above the horizon in question) passes zero in the span: the first upward
// and the first downward crossing; a span with none is above or below the whole time.
void Crossings(const Sky& sky, double start, double end, const std::function<double(double)>& above,
               const std::function<double(double)>& horizon, const char* up, const char* down,
               const char* alwaysAbove, const char* alwaysBelow, std::vector<DayEvent>& events) {
    const std::vector<Crossing> crossings =
        FindCrossingsAndGrazes(above, start, end, kStep, kTolerance, kGrazeMargin);
    DayEvent rise{up, std::nullopt, 0, 0, DayEvent::Absence::None, ""};
    DayEvent set{down, std::nullopt, 0, 0, DayEvent::Absence::None, ""};
    for (const Crossing& c : crossings) {
        DayEvent& event = c.Rising ? rise : set;
        if (!event.Time) {
            event.Time = c.Time;
            event.Altitude = horizon(c.Time);
            event.Azimuth = sky.AzimuthFromNorth(c.Time);
        }
    }
    if (crossings.empty()) {
        const bool up = above(start) >= 0;
        rise.Note = set.Note = up ? alwaysAbove : alwaysBelow;
        rise.Why = set.Why = up ? DayEvent::Absence::AllDayAbove : DayEvent::Absence::AllDayBelow;
    } else {
        for (DayEvent* e : {&rise, &set}) {
            if (!e->Time) {
                e->Note = "none on this day";
                e->Why = DayEvent::Absence::NotThisDay;
            }
        }
    }
    events.push_back(rise);
    events.push_back(set);
}

} // namespace

std::vector<DayEvent> DayEvents(const SkyModel& model, const SkyObject& object,
                                const GeoPlace& place, double start, double end) {
    const Sky sky{model, object, place, {}};
    std::vector<DayEvent> events;
    Crossings(
        sky, start, end, [&](double t) { return sky.AboveHorizon(t); },
        [&](double t) { return sky.HorizonDegrees(t); }, "rise", "set", "circumpolar",
        "never rises", events);
    DayEvent transit{"transit", std::nullopt, 0, 180, DayEvent::Absence::None, ""};
    for (const Crossing& c :
         FindCrossings([&](double t) { return sky.HourAngle(t); }, start, end, kStep, kTolerance)) {
        // The hour angle also jumps from +12 to -12 at the lower transit: only the upward
        // passage through 0 is the upper one.
        if (c.Rising && std::fabs(sky.HourAngle(c.Time)) < 1.0) {
            transit.Time = c.Time;
            transit.Altitude = sky.AltitudeDegrees(c.Time);
            transit.Azimuth = sky.AzimuthFromNorth(c.Time);
            break;
        }
    }
    if (!transit.Time) {
        transit.Note = "none on this day";
        transit.Why = DayEvent::Absence::NotThisDay;
    }
    events.insert(events.begin() + 1, transit);
    if (object.What == SkyObject::Kind::Sun) {
        struct Twilight {
            const char* dawn;
            const char* dusk;
            double altitude;
        };
        for (const Twilight& t : {Twilight{"civil_dawn", "civil_dusk", -6.0},
                                  Twilight{"nautical_dawn", "nautical_dusk", -12.0},
                                  Twilight{"astronomical_dawn", "astronomical_dusk", -18.0}})
            Crossings(
                sky, start, end, [&](double u) { return sky.AltitudeDegrees(u) - t.altitude; },
                [&](double) { return t.altitude; }, t.dawn, t.dusk, "the Sun stays above",
                "the Sun stays below", events);
    }
    return events;
}
