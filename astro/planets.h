// Geocentric positions of the seven planets from mean orbital elements at the epoch
// 1980 January 0.0, with the Earth's heliocentric position kept in a one-entry cache.
//
// Planet index 1..7 = Mercury, Venus, Mars, Jupiter, Saturn, Uranus, Neptune; row 0 of the element
// table is the Earth. Angles are radians, distances astronomical units, d days since
// 1980 January 0.0.
#pragma once

#include <cstdint>

// The columns of a PlanetElements row.
enum PlanetElement {
    ElementPeriod = 0,        // tropical years
    ElementMeanLongitude = 1, // at the epoch, degrees
    ElementPerihelion = 2,    // longitude of the perihelion, degrees
    ElementEccentricity = 3,  //
    ElementSemiMajorAxis = 4, // astronomical units
    ElementInclination = 5,   // degrees
    ElementAscendingNode = 6, // longitude of the ascending node, degrees
};
inline constexpr int PlanetElementRows = 8;
extern const double PlanetElements[PlanetElementRows][7];

// Projected heliocentric longitude l (0..2pi), projected radius vector r and heliocentric latitude
// psi of element row 0..7 at day d. A row outside 0..7 gives NaN in all three.
void HeliocentricPosition(int row, double d, double& l, double& r, double& psi);

// Geocentric right ascension (-pi/2..3pi/2, not reduced) and declination of planet 1..7 at the
// given instant (universal time in the fraction of day). Month enters the day count as its low
// byte. A planet outside 1..7 gives NaN in both.
void PlanetPosition(int planet, std::uint16_t year, std::uint16_t month, float day,
                    double& rightAscension, double& declination);

// The one-entry cache of the Earth's position: how many times PlanetPosition has computed the
// Earth since the start of the run (or the last reset), and a reset to the empty state, for tests.
// The cache is process-wide and, like the whole program, meant for one thread.
long EarthComputations();
void ResetEarthCache();
