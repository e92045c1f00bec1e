// The Sun, Moon and planet markers: each body's right ascension and declination for the date and
// time of the view state, and the logical corner from which its picture is drawn.
//
// The clock time is taken as universal time for the bodies. Angles are radians in single
// precision, positions signed 16-bit logical pixels (origin at the client centre, y upward).
#pragma once

#include <cstdint>

class MapState;

struct BodyMarker {
    float RA = 0.0f; // as the position routine returned it, not reduced to one turn
    float Dec = 0.0f;
    std::int16_t X = 0; // the projected point less the picture offset
    std::int16_t Y = 0;
    std::uint8_t Visible = 0;
};

// Planet index 1..7 = Mercury, Venus, Mars, Jupiter, Saturn, Uranus, Neptune. The tables below
// have an unused entry 0 so that they are indexed by the planet number.
constexpr int kPlanetCount = 7;
extern const char* const PlanetBitmapNames[kPlanetCount + 1]; // picture resource names
extern const char* const PlanetLabels[kPlanetCount + 1];      // short labels on the map
extern const char* const PlanetNames[kPlanetCount + 1];       // names in the popup

// Picture offsets: the 21-pixel Sun and Moon pictures and the 16-pixel planet pictures are drawn
// from the projected point less these on both axes.
constexpr int kSunMoonOffset = 10;
constexpr int kPlanetOffset = 8;

// The markers the main window holds.
struct BodyMarkers {
    BodyMarker SunMarker;
    BodyMarker MoonMarker;
    float MoonPhase = 0.0f;                     // illuminated fraction, negative while waning
    BodyMarker PlanetMarkers[kPlanetCount + 1]; // 1..7; entry 0 unused
};

// The time argument of the body positions: Day + (Hour + Minute/60)/24, rounded to single.
float BodyTime(std::uint16_t day, std::uint16_t hour, std::uint16_t minute);

// Places a marker whose RA and Dec are set: corner = projected point - offset and Visible 1, or
// only Visible 0 when the body is out of view (the corner keeps its last value).
void PlaceMarker(const MapState& state, BodyMarker& marker, int offset);

// Rewrites SunMarker, MoonMarker and MoonPhase.
void ComputeSunMoonMarkers(const MapState& state, BodyMarkers& markers);
// Rewrites PlanetMarkers[1..7]; the seven share one instant and one Earth computation.
void ComputePlanetMarkers(const MapState& state, BodyMarkers& markers);
