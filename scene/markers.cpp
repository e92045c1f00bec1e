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

void ComputeSunMoonMarkers(const MapState& state, BodyMarkers& markers) {
    const float t = BodyTime(state.Day, state.Hour, state.Minute);
    const auto month = std::uint8_t(state.Month); // handed over as its low byte
    SunPosition(state.Year, month, t, markers.SunMarker.RA, markers.SunMarker.Dec);
    PlaceMarker(state, markers.SunMarker, kSunMoonOffset);
    MoonPosition(state.Year, month, t, markers.MoonMarker.RA, markers.MoonMarker.Dec,
                 markers.MoonPhase);
    PlaceMarker(state, markers.MoonMarker, kSunMoonOffset);
}

void ComputePlanetMarkers(const MapState& state, BodyMarkers& markers) {
    const float t = BodyTime(state.Day, state.Hour, state.Minute);
    for (int planet = 1; planet <= kPlanetCount; ++planet) {
        double ra = 0.0;
        double dec = 0.0;
        PlanetPosition(planet, state.Year, state.Month, t, ra, dec);
        BodyMarker& marker = markers.PlanetMarkers[planet];
        marker.RA = float(ra);
        marker.Dec = float(dec);
        PlaceMarker(state, marker, kPlanetOffset);
    }
}
