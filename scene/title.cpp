#include "scene/title.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "astro/angles.h"
#include "scene/map_state.h"

void RoundToMinute(int& whole, int& minutes, double seconds, int turn) {
    if (seconds >= 30.0) {
        ++minutes;
        if (minutes == 60) {
            minutes = 0;
            ++whole;
            if (turn != 0 && whole == turn)
                whole = 0;
        }
    }
}

namespace {

void Split(double value, int& whole, int& minutes, double& seconds) {
    std::int16_t w = 0;
    std::int16_t m = 0;
    SplitAngle(value, w, m, seconds);
    whole = w;
    minutes = m;
}

} // namespace

std::string BuildTitle(const MapState& state) {
    int hours = 0;
    int minutes = 0;
    double seconds = 0.0;
    Split(RadToDeg(state.CentreRA()) / 15.0, hours, minutes, seconds);
    RoundToMinute(hours, minutes, seconds, 24);
    // The view keeps right ascensions up to its single-precision turn, 6.2831853, which lies a
    // hair past 24h: that centre is midnight, as its rounding would make it from the other side.
    if (hours >= 24)
        hours -= 24;
    char ra[32];
    std::snprintf(ra, sizeof ra, "A =%2dh %2dm", hours, minutes);

    const double dec = RadToDeg(state.CentreDec());
    int degrees = 0;
    int arcMinutes = 0;
    Split(std::fabs(dec), degrees, arcMinutes, seconds);
    RoundToMinute(degrees, arcMinutes, seconds, 0);
    // The sign goes with the degrees inside their three characters, so that a declination
    // between -1 and 0 degrees still reads as southern: "D = -0° 30'".
    char signedDegrees[16];
    std::snprintf(signedDegrees, sizeof signedDegrees, "%s%d", dec < 0.0 ? "-" : "", degrees);
    char decText[32];
    std::snprintf(decText, sizeof decText, "D =%3s\xB0 %2d'", signedDegrees, arcMinutes);

    return std::string("Nox  ") + ra + "  " + decText;
}

ScrollThumbs ThumbsFor(const MapState& state) {
    ScrollThumbs thumbs;
    // Formed wide and kept to 32 bits, so that a centre Round cannot hold (its integer
    // indefinite, INT32_MIN) wraps instead of overflowing.
    thumbs.Horizontal =
        static_cast<int>(360 - static_cast<std::int64_t>(Round(RadToDeg(state.CentreRA()))));
    thumbs.Vertical =
        static_cast<int>(-static_cast<std::int64_t>(Round(RadToDeg(state.CentreDec()))));
    return thumbs;
}

ScrollThumbs ShownThumbsFor(const MapState& state) {
    ScrollThumbs thumbs = ThumbsFor(state);
    thumbs.Horizontal = std::clamp(thumbs.Horizontal, kHorizontalThumbLow, kHorizontalThumbHigh);
    thumbs.Vertical = std::clamp(thumbs.Vertical, kVerticalThumbLow, kVerticalThumbHigh);
    return thumbs;
}
