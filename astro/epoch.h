// Time arguments shared by the Sun, Moon and planet computations (internal to the core).
#pragma once

#include <cstdint>

#include "astro/calendar.h"

// Days since 1980 January 0.0 (day count 44238), stored as a double.
inline double DaysSinceEpoch(std::uint16_t year, std::uint8_t month, float day) {
    return static_cast<double>(DayNumber(year, month, day) - 44238.0L);
}

// The fractional year that selects the obliquity of the ecliptic for the Moon and the planets.
inline float EpochYear(std::uint16_t year, std::uint16_t month, float day) {
    return static_cast<float>(year + (month + day / 30.43L) / 12);
}
