// Positions of the Sun and the Moon and the Moon's phase, by mean elements at the epoch
// 1980 January 0.0 with a few periodic corrections.
//
// Year unsigned 16-bit, Month 1..12, Day single precision with the time of day as its fraction
// (taken as universal time). Right ascensions lie in -pi/2..3pi/2 (not reduced to one turn).
#pragma once

#include <cstdint>

// The Sun's mean anomaly in degrees, -3.762863..356.237137.
double SunMeanAnomaly(std::uint16_t year, std::uint8_t month, float day);
// The Sun's geometric ecliptic longitude in degrees, not reduced to 0..360.
double SunLongitude(std::uint16_t year, std::uint8_t month, float day);
// Right ascension and declination of the Sun in radians.
void SunPosition(std::uint16_t year, std::uint8_t month, float day, float& rightAscension,
                 float& declination);
// Right ascension and declination of the Moon in radians, and its phase: the illuminated fraction
// 0..1, negative while the Moon wanes (0 new, +0.5 first quarter, +-1 full, -0.5 last quarter).
void MoonPosition(std::uint16_t year, std::uint8_t month, float day, float& rightAscension,
                  float& declination, float& phase);
