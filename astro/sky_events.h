// What happens in the sky over a span of time, from a model of the sky (sky_model.h): the Moon's
// phases, perigees and apogees, the equinoxes and solstices, the planets' oppositions,
// conjunctions with the Sun and (Mercury and Venus) greatest elongations, close conjunctions of
// the Moon and the planets with each other and with given stars, and the eclipses of the Moon
// and the Sun, with a place also how a solar eclipse is seen from there.
//
// Every search is geocentric (the local circumstances of a solar eclipse apart) and works on the
// apparent places of date that the model gives: the bodies are sampled on grids fine enough for
// each one's motion, interpolated between the samples, and each event is bisected (a crossing)
// or closed in on (an extremum) down to well under a second of interpolation; the eclipses are
// found from the Sun's and the Moon's exact places. Times are modified Julian dates in universal
// time.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "astro/sky_model.h"

// Conjunctions are listed when the two are closer than this (degrees), at the moment they have
// the same ecliptic longitude.
inline constexpr double kConjunctionLimitDegrees = 4.0;

// A star that the Moon and the planets can pass: a name and its J2000 place (radians).
struct EventStar {
    std::string Name;
    double RightAscension = 0;
    double Declination = 0;
};

enum class EclipseKind { None, Penumbral, Partial, Annular, Total };

// How a solar eclipse is seen from a place.
struct LocalEclipse {
    EclipseKind Kind = EclipseKind::None;    // None: the Moon's disc misses the Sun's there
    double Begin = 0, Greatest = 0, End = 0; // the first and last contact, and the greatest
    std::optional<double> CentralBegin;      // the total or annular phase, when there is one
    std::optional<double> CentralEnd;
    double Magnitude = 0;      // the fraction of the Sun's diameter covered at the greatest
    double Obscuration = 0;    // the fraction of the Sun's disc covered at the greatest
    double SunAltitude = 0;    // degrees, at the greatest (geometric)
    bool SunUpAtBegin = false; // the Sun's upper limb above the horizon at the first contact
    bool SunUpAtEnd = false;   // ... at the last contact
    bool Seen = false;         // the Sun is up at some moment of the eclipse
};

struct SkyEvent {
    enum class Kind {
        MoonPhase,          // Phase 0 new, 1 first quarter, 2 full, 3 last quarter
        Perigee,            // Value: the Moon's distance, km
        Apogee,             // Value: the Moon's distance, km
        Season,             // Phase 0 March equinox, 1 June solstice, 2 September equinox,
                            // 3 December solstice (the Sun's longitude 0, 90, 180, 270 deg)
        Opposition,         // Body; Value: its distance, au
        SolarConjunction,   // Body; Inferior for Mercury and Venus between the Sun and the Earth
        GreatestElongation, // Body; Value: the angle from the Sun (deg), East in the evening sky
        Conjunction,        // Body and Other (a body) or Star; Value: the separation (deg)
        LunarEclipse,       // Eclipse; Value: the umbral magnitude, PenumbralMagnitude
        SolarEclipse,       // Eclipse (on Earth); Local with a place
    };
    Kind What = Kind::MoonPhase;
    double Time = 0;
    int Phase = 0;
    SolarBody Body = SolarBody::Moon;
    std::optional<SolarBody> Other;
    int Star = -1; // index into the stars given, for a conjunction with a star
    double Value = 0;
    bool East = false;  // a greatest elongation east of the Sun
    bool North = false; // a conjunction's Body passing north of the other
    bool Inferior = false;
    EclipseKind Eclipse = EclipseKind::None;
    // Lunar eclipses: the penumbral magnitude, and the contacts: the penumbral phase, the
    // partial phase (umbra) and the total phase, where the eclipse has them.
    double PenumbralMagnitude = 0;
    double PenumbralBegin = 0, PenumbralEnd = 0;
    std::optional<double> PartialBegin, PartialEnd, TotalBegin, TotalEnd;
    // Solar eclipses: where the shadow's axis meets the Earth at the greatest eclipse (a central
    // eclipse only), degrees east and north.
    std::optional<GeoPlace> Centre;
    std::optional<LocalEclipse> Local;
    // With a place, whether the Moon stands above its horizon there at a lunar eclipse's
    // greatest.
    std::optional<bool> MoonUp;
};

struct EventSearch {
    double Start = 0, End = 0;       // the span searched, [Start, End)
    const GeoPlace* Place = nullptr; // for the local circumstances of solar eclipses
    // Conjunctions with these (those too far from the ecliptic for the Moon and the planets to
    // come within the limit are passed over).
    std::vector<EventStar> Stars;
};

// Every event in the span, in time order.
std::vector<SkyEvent> FindSkyEvents(const SkyModel& model, const EventSearch& search);
