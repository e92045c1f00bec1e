#include "scene/markers.h"

#include <cstdint>

#include "astro/planets.h"
#include "astro/sun_moon.h"
#include "scene/map_state.h"

const char* const PlanetBitmapNames[kPlanetCount + 1] = {"",        "MERC",   "VENUS", "MARS",
                                                         "JUPITER", "SATURN", "URAN",  "NEPTUN"};
const char* const PlanetLabels[kPlanetCount + 1] = {"",    "Mer", "Ven",  "Mars",
                                                    "Jup", "Sat", "Uran", "Nep"};
const char* const PlanetNames[kPlanetCount + 1] = {"",        "Mercury", "Venus", "Mars",
                                                   "Jupiter", "Saturn",  "Uran",  "Neptun"};

float BodyTime(std::uint16_t day, std::uint16_t hour, std::uint16_t minute) {
    return float(day + (hour + minute / 60.0L) / 24.0L);
}

void PlaceMarker(const MapState& state, BodyMarker& marker, int offset) {
    const auto p = state.ProjectToScreen(SkyPosition{marker.RA, marker.Dec});
    if (!p) {
        marker.Visible = 0;
        return;
    }
    const int x = p->X - offset;
    const int y = p->Y - offset;
    if (x < INT16_MIN || y < INT16_MIN) {
        marker.Visible = 0; // a corner beyond the 16-bit plane is out of view, never wrapped
        return;
    }
    marker.X = std::int16_t(x);
    marker.Y = std::int16_t(y);
    marker.Visible = 1;
}

namespace {

// The bodies' sky positions of the last instant they were computed for: a rebuild that only
// moves or zooms the view places the markers again without computing the bodies again.
struct Instant {
    bool valid = false;
    std::uint16_t year = 0, month = 0;
    float t = 0.0f;
    bool Is(std::uint16_t y, std::uint16_t m, float time) const {
        return valid && year == y && month == m && t == time;
    }
    void Set(std::uint16_t y, std::uint16_t m, float time) {
        valid = true;
        year = y;
        month = m;
        t = time;
    }
};

} // namespace

void ComputeSunMoonMarkers(const MapState& state, BodyMarkers& markers) {
    static Instant at;
    static float sunRA, sunDec, moonRA, moonDec, moonPhase;
    const float t = BodyTime(state.Day(), state.Hour(), state.Minute());
    if (!at.Is(state.Year(), state.Month(), t)) {
        const auto month = std::uint8_t(state.Month()); // handed over as its low byte
        SunPosition(state.Year(), month, t, sunRA, sunDec);
        MoonPosition(state.Year(), month, t, moonRA, moonDec, moonPhase);
        at.Set(state.Year(), state.Month(), t);
    }
    markers.SunMarker.RA = sunRA;
    markers.SunMarker.Dec = sunDec;
    PlaceMarker(state, markers.SunMarker, kSunMoonOffset);
    markers.MoonMarker.RA = moonRA;
    markers.MoonMarker.Dec = moonDec;
    markers.MoonPhase = moonPhase;
    PlaceMarker(state, markers.MoonMarker, kSunMoonOffset);
}

void ComputePlanetMarkers(const MapState& state, BodyMarkers& markers) {
    static Instant at;
    static float positions[kPlanetCount + 1][2];
    const float t = BodyTime(state.Day(), state.Hour(), state.Minute());
    if (!at.Is(state.Year(), state.Month(), t)) {
        for (int planet = 1; planet <= kPlanetCount; ++planet) {
            double ra = 0.0;
            double dec = 0.0;
            PlanetPosition(planet, state.Year(), state.Month(), t, ra, dec);
            positions[planet][0] = float(ra);
            positions[planet][1] = float(dec);
        }
        at.Set(state.Year(), state.Month(), t);
    }
    for (int planet = 1; planet <= kPlanetCount; ++planet) {
        BodyMarker& marker = markers.PlanetMarkers[planet];
        marker.RA = positions[planet][0];
        marker.Dec = positions[planet][1];
        PlaceMarker(state, marker, kPlanetOffset);
    }
}
