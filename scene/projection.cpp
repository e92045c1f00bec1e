// The inverse of the gnomonic projection, in single precision like the projection itself (float
// variables, float arithmetic, float constants); only its arctangent and arcsine are the core's, on
// double.
#include "scene/projection.h"

#include <cmath>

#include "astro/angles.h"

namespace {

constexpr float kTwoPi = 6.2831853f;
// Unproject takes a tangent-plane radius not above kMinRadius as kSubstituteRadius, so that the
// direction (x / r, y / r) stays defined at the centre.
constexpr float kMinRadius = 0.000001f;
constexpr float kSubstituteRadius = 0.001f;

} // namespace

std::optional<SkyPosition> Unproject(float sinDec0, float cosDec0, float ra0,
                                     const PlanePoint& point) {
    // A point that is not a number (or infinitely far) is under no sky position.
    if (!std::isfinite(point.X) || !std::isfinite(point.Y)) {
        return std::nullopt;
    }
    float r = std::sqrt(point.X * point.X + point.Y * point.Y);
    if (!(r > kMinRadius)) {
        r = kSubstituteRadius;
    }
    const float u = point.X / r;
    const float v = point.Y / r;
    const float cosRho = 1.0f / std::sqrt(r * r + 1.0f);
    if (!(cosRho > kVisibleCosLimit)) {
        return std::nullopt;
    }
    const float sinRho = r * cosRho;
    const float sinDec = sinRho * v * cosDec0 + cosRho * sinDec0;
    // The offset in right ascension from the centre, from its sine and its cosine, both times
    // cos(dec). An arcsine of the sine alone would reach only 90 degrees either way, while near
    // a pole a visible point can lie farther than that from the centre (beyond the pole); and
    // close to 90 degrees the arcsine loses hundredths of a degree in single precision.
    const float offsetSine = u * sinRho;
    const float offsetCosine = cosRho * cosDec0 - sinRho * v * sinDec0;
    // At a celestial pole every right ascension is right; the centre's is taken.
    const double offset =
        offsetSine == 0.0f && offsetCosine == 0.0f ? 0.0 : QuadrantArcTan(offsetSine, offsetCosine);
    float ra = static_cast<float>(ra0 - offset);
    if (ra < 0.0f) {
        ra += kTwoPi;
    } else if (ra > kTwoPi) {
        ra -= kTwoPi;
    }
    return SkyPosition{ra, static_cast<float>(ArcSin(sinDec))};
}

PixelPoint ClientToCentred(int clientWidth, int clientHeight, std::int16_t clientX,
                           std::int16_t clientY) {
    // Logical coordinates are 16-bit, so the differences keep their low 16 bits.
    return PixelPoint{static_cast<std::int16_t>(clientX - (clientWidth >> 1)),
                      static_cast<std::int16_t>((clientHeight >> 1) - clientY)};
}
