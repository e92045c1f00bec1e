#include "cli/angle_text.h"

#include <cmath>
#include <cstdio>

#include "astro/angles.h"

// "13h 05m 07.3s" for an angle in radians, reduced to one turn.
std::string HoursText(double radians) {
    const double hours = RadToDeg(NormalizeRadians(radians)) / 15.0;
    long long tenths = std::llround(hours * 36000.0) % (24LL * 36000);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%2lldh %02lldm %02lld.%llds", tenths / 36000, tenths / 600 % 60,
                  tenths / 10 % 60, tenths % 10);
    return buf;
}

// "+55° 04′ 09″" for an angle in degrees, to the nearest second of arc.
std::string DegreesText(double degrees) {
    const long long seconds = std::llround(std::fabs(degrees) * 3600.0);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%c%02lld\u00B0 %02lld\u2032 %02lld\u2033",
                  degrees < 0 && seconds != 0 ? '-' : '+', seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return buf;
}

// "257° 04′ 09″" for an angle in degrees reduced to one turn; `hemispheres` names the side
// ("EW", "NS") instead of a sign.
std::string UnsignedDegreesText(double degrees, int width, const char* hemispheres) {
    long long seconds = std::llround(std::fabs(degrees) * 3600.0);
    if (hemispheres == nullptr) {
        seconds %= 360LL * 3600;
    }
    char buf[48];
    int n = std::snprintf(buf, sizeof buf, "%*lld\u00B0 %02lld\u2032 %02lld\u2033", width,
                          seconds / 3600, seconds / 60 % 60, seconds % 60);
    if (hemispheres != nullptr) {
        std::snprintf(buf + n, sizeof buf - n, " %c",
                      degrees < 0 ? hemispheres[1] : hemispheres[0]);
    }
    return buf;
}
