// Angles as people read them in noxsky's listings: hours, minutes and seconds of right
// ascension, signed degrees, minutes and seconds, and degrees reduced to one turn.
#pragma once

#include <string>

// "13h 05m 07.3s" for an angle in radians, reduced to one turn.
std::string HoursText(double radians);
// "+55° 04′ 09″" for an angle in degrees, to the nearest second of arc.
std::string DegreesText(double degrees);
// "257° 04′ 09″" for an angle in degrees reduced to one turn, the degrees padded to `width`;
// `hemispheres` names the side ("EW", "NS") instead of reducing the angle.
std::string UnsignedDegreesText(double degrees, int width, const char* hemispheres = nullptr);
