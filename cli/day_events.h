// The events of an object's day at a place: when it rises, passes the meridian and sets, and for
// the Sun the civil, nautical and astronomical twilights, found between two instants from the
// places of a model of the sky (sky_places.h).
//
// Each crossing of a horizon is searched for by sampling every ten minutes, bracketing the
// altitude's extrema as well (so that a body that dips below the horizon or peeps above it for
// a few minutes, as near the polar circles, is not lost) and bisecting to a tenth of a second.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "astro/sky_model.h"
#include "cli/sky_objects.h"

struct DayEvent {
    // Why an event has no time.
    enum class Absence {
        None,        // it has one
        NotThisDay,  // the object crosses that horizon, but not this way on this day
        AllDayAbove, // above that horizon from the start to the end
        AllDayBelow, // below it
    };
    std::string Name;           // rise, transit, set, civil_dawn, civil_dusk, nautical_dawn, ...
    std::optional<double> Time; // the instant (modified Julian date, universal time)
    double Altitude = 0;        // degrees: the horizon's at a crossing, the object's at transit
    double Azimuth = 0;         // degrees from north through east
    Absence Why = Absence::None;
    std::string Note; // the absence in words: "circumpolar", "never rises", "none on this day"
};

// The events between `start` and `end` (instants: a day, or the 23 or 25 hours of a civil day
// with a change of the clocks): rise, transit, set, and for the Sun after them civil_dawn,
// civil_dusk, nautical_dawn, nautical_dusk, astronomical_dawn, astronomical_dusk; of each the
// first in the span.
std::vector<DayEvent> DayEvents(const SkyModel& model, const SkyObject& object,
                                const GeoPlace& place, double start, double end);
