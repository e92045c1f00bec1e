// The line of the cursor position window: the equatorial coordinates of the sky point under the
// mouse, "A =13h  5m   D = 55° 30' ", in whole hours and minutes of right ascension and whole
// degrees and arc minutes of declination, the seconds dropped.
//
// The text is in the Windows character set: the degree sign is the byte 0xB0.
#pragma once

#include <string>

// The line's capacity; with values in their ranges it is 25 characters long.
inline constexpr std::size_t kCursorLineCapacity = 29;

// The line for a right ascension and declination in radians. The degrees carry the sign of the
// declination, also between -1 and 0 degrees ("-0").
std::string BuildCursorLine(float ra, float dec);
