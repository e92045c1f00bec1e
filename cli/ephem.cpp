// noxsky ephem: the Sun, the Moon and the seven planets for one instant, computed exactly as the
// map's markers compute them (the clock time taken as universal time), with the altitude and
// azimuth for a place when one is given (the sidereal time taken as the horizon takes it: the
// clock time as local mean time at the place).
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "astro/angles.h"
#include "astro/coordinates.h"
#include "cli/command.h"
#include "scene/map_state.h"
#include "scene/markers.h"
#include "scene/overlays.h"

namespace {

constexpr const char* kUsage =
    "usage: noxsky ephem --date YYYY-MM-DD --time HH:MM [--place LON_DEG,LAT_DEG] [--tsv]\n";

struct Options {
    int year = -1, month = 0, day = 0;
    int hour = -1, minute = 0;
    bool hasPlace = false;
    double longitude = 0, latitude = 0; // degrees, east and north positive
    bool tsv = false;
};

bool ParseInt(std::string_view text, int digitsMin, int digitsMax, int& out) {
    if (int(text.size()) < digitsMin || int(text.size()) > digitsMax) {
        return false;
    }
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

bool ParseReal(const std::string& text, double& out) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    return errno == 0 && end == text.c_str() + text.size() && std::isfinite(out);
}

bool IsLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysIn(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Prints "error: ..." and returns the usage exit status.
int Fail(const std::string& message) {
    std::fprintf(stderr, "error: %s\n%s", message.c_str(), kUsage);
    return 2;
}

bool ParseDate(const std::string& text, Options& o) {
    const auto a = text.find('-');
    const auto b = text.find('-', a == std::string::npos ? a : a + 1);
    if (a == std::string::npos || b == std::string::npos) {
        return false;
    }
    const std::string_view s(text);
    if (!ParseInt(s.substr(0, a), 1, 5, o.year) ||
        !ParseInt(s.substr(a + 1, b - a - 1), 1, 2, o.month) ||
        !ParseInt(s.substr(b + 1), 1, 2, o.day)) {
        return false;
    }
    return o.year >= 1 && o.year <= 65535 && o.month >= 1 && o.month <= 12 && o.day >= 1 &&
           o.day <= DaysIn(o.year, o.month);
}

bool ParseTime(const std::string& text, Options& o) {
    const auto colon = text.find(':');
    if (colon == std::string::npos) {
        return false;
    }
    const std::string_view s(text);
    return ParseInt(s.substr(0, colon), 1, 2, o.hour) &&
           ParseInt(s.substr(colon + 1), 2, 2, o.minute) && o.hour <= 23 && o.minute <= 59;
}

bool ParsePlace(const std::string& text, Options& o) {
    const auto comma = text.find(',');
    if (comma == std::string::npos) {
        return false;
    }
    return ParseReal(text.substr(0, comma), o.longitude) &&
           ParseReal(text.substr(comma + 1), o.latitude) && std::fabs(o.longitude) <= 180 &&
           std::fabs(o.latitude) <= 90;
}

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
std::string UnsignedDegreesText(double degrees, int width, const char* hemispheres = nullptr) {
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

struct Body {
    const char* name;
    float ra;
    float dec;
};

int Ephem(int argc, char** argv) {
    Options o;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--tsv") {
            o.tsv = true;
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--date" || arg == "--time" || arg == "--place") {
            if (!hasValue) {
                return Fail(arg + " needs a value");
            }
            const std::string value = argv[++i];
            if (arg == "--date" && !ParseDate(value, o)) {
                return Fail("--date wants a calendar date YYYY-MM-DD, got '" + value + "'");
            }
            if (arg == "--time" && !ParseTime(value, o)) {
                return Fail("--time wants HH:MM (00:00 to 23:59), got '" + value + "'");
            }
            if (arg == "--place" && !ParsePlace(value, o)) {
                return Fail("--place wants LON_DEG,LAT_DEG (east and north positive, "
                            "longitude within 180 and latitude within 90), got '" +
                            value + "'");
            }
            o.hasPlace = o.hasPlace || arg == "--place";
        } else {
            return Fail("unknown argument '" + arg + "'");
        }
    }
    if (o.year < 0) {
        return Fail("--date is required");
    }
    if (o.hour < 0) {
        return Fail("--time is required");
    }

    // The bodies as the markers compute them; the view only places the markers.
    MapState state;
    state.SetView(0.0f, 0.0f, float(DegToRad(30)), 640);
    state.Year = std::uint16_t(o.year);
    state.Month = std::uint16_t(o.month);
    state.Day = std::uint16_t(o.day);
    state.Hour = std::uint16_t(o.hour);
    state.Minute = std::uint16_t(o.minute);
    BodyMarkers markers;
    ComputeSunMoonMarkers(state, markers);
    ComputePlanetMarkers(state, markers);

    static constexpr const char* kPlanetNames[kPlanetCount + 1] = {
        "", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune"};
    Body bodies[2 + kPlanetCount] = {{"Sun", markers.SunMarker.RA, markers.SunMarker.Dec},
                                     {"Moon", markers.MoonMarker.RA, markers.MoonMarker.Dec}};
    for (int p = 1; p <= kPlanetCount; ++p) {
        bodies[1 + p] = {kPlanetNames[p], markers.PlanetMarkers[p].RA,
                         markers.PlanetMarkers[p].Dec};
    }

    if (o.tsv) {
        for (const Body& b : bodies) {
            std::printf("%s\t%.17g\t%.17g", b.name, double(b.ra), double(b.dec));
            if (std::strcmp(b.name, "Moon") == 0) {
                std::printf("\t%.17g", double(markers.MoonPhase));
            }
            std::printf("\n");
        }
        return 0;
    }

    std::printf("%04d-%02d-%02d %02d:%02d (universal time for the bodies)\n", o.year, o.month,
                o.day, o.hour, o.minute);
    double lst = 0;
    double latitude = 0;
    if (o.hasPlace) {
        // The place as the map holds it (single precision), and the sidereal time as the horizon
        // computes it, so that altitudes agree with the horizon line on the map.
        state.Longitude = float(DegToRad(o.longitude));
        state.Latitude = float(DegToRad(o.latitude));
        latitude = state.Latitude;
        lst = HorizonSiderealTime(state);
        std::printf("Place %s, %s; local sidereal time %s\n",
                    UnsignedDegreesText(o.longitude, 1, "EW").c_str(),
                    UnsignedDegreesText(o.latitude, 1, "NS").c_str(),
                    HoursText(DegToRad(15 * lst)).c_str());
    }
    std::printf("%-8s  %-13s  %-12s", "Body", "RA", "Dec");
    if (o.hasPlace) {
        std::printf("  %-12s  %s", "Altitude", "Azimuth");
    }
    std::printf("\n");
    for (const Body& b : bodies) {
        std::printf("%-8s  %s  %s", b.name, HoursText(b.ra).c_str(),
                    DegreesText(RadToDeg(b.dec)).c_str());
        if (o.hasPlace) {
            double az = 0;
            double alt = 0;
            EquatorialToHorizontal(b.ra, b.dec, latitude, lst, az, alt);
            std::printf("  %s  %s", DegreesText(RadToDeg(alt)).c_str(),
                        UnsignedDegreesText(RadToDeg(NormalizeRadians(az)), 3).c_str());
        }
        if (std::strcmp(b.name, "Moon") == 0) {
            const float v = markers.MoonPhase;
            std::printf("  illuminated %.3f, %s", std::fabs(double(v)),
                        v < 0 ? "waning" : "waxing");
        }
        std::printf("\n");
    }
    if (o.hasPlace) {
        std::printf("Azimuth from the south toward the west.\n");
    }
    return 0;
}

} // namespace

const CommandRegistration
    kEphemCommand("ephem", "the Sun, the Moon and the planets for a date and time", Ephem);
