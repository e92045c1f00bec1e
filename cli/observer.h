// The observer's clock for noxsky's find and riseset: turning a date, a clock time and a place
// into the instant the bodies are computed for and the sidereal time the sky turns by.
//
// Without --utc a clock time is read as the window reads it: local mean time at the place, the
// time of the sky's rotation. With --utc it is universal time. Either way one instant is meant,
// so bodies and sidereal time agree (the window takes the clock as universal time for the bodies,
// which differs by the longitude's hours; noxsky ephem keeps that convention).
#pragma once

#include "options/options.h"

// Universal time of a clock time on a date at a longitude (degrees east), as a modified Julian
// date.
double InstantOf(const CalendarDate& date, double clockHours, double longitudeDegrees, bool utc);

// The local mean sidereal time in hours (0..24) at an instant (modified Julian date, universal
// time) and a longitude in degrees east.
double LocalSiderealHours(double dayNumber, double longitudeDegrees);

// The clock time in hours (0..24) of an instant on the observer's clock.
double ClockHoursOf(double dayNumber, double longitudeDegrees, bool utc);
