// Calendar and sidereal time: the continuous day count (modified Julian date), the day of the
// year, and Greenwich and local mean sidereal time.
//
// Year is unsigned 16-bit (Gregorian rule for every date), Month 1..12, Day a single-precision day
// of the month that may carry the time of day as its fraction. Times are hours.
#pragma once

#include <cstdint>

// Modified Julian date (Julian date - 2400000.5): 0 at 1858 November 17.0, 51544 at 2000
// January 1.0.
double DayNumber(std::uint16_t year, std::uint8_t month, float day);
// 1 for January 1; only the whole part of day counts. Every year divisible by 4 is a leap year
// here. The result is the low 16 bits of the sum; a day that is not a number or lies beyond
// 32-bit range (Trunc's integer indefinite) counts as day 0 of the month.
std::uint16_t DayOfYear(std::uint16_t year, std::uint8_t month, float day);
// Greenwich mean sidereal time in hours for a universal time in hours; one correction into 0..24,
// no loop (a universal time outside 0..24 can leave the result outside).
double SiderealTime(double universalTime, std::uint16_t year, std::uint8_t month, float day);
// Local sidereal time in hours for a clock time (local mean time at the observer) and an east
// longitude in hours; not reduced to 0..24.
double LocalSiderealTime(double clockTime, double longitude, std::uint16_t year, std::uint8_t month,
                         float day);

// The calendar date of a modified Julian date, the inverse of DayNumber (Gregorian rule for
// every date): `day` carries the time of day as its fraction. Years 1..9999.
void DateOfDayNumber(double dayNumber, std::uint16_t& year, std::uint8_t& month, double& day);
