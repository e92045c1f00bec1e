// The gnomonic projection and its inverse, in single precision: float variables, float arithmetic
// and float constants throughout, so that the 5,880 stars of a rebuild cost little; only the
// inverse's arcsine is the core's, on double.
#include "scene/projection.h"

#include <cmath>

#include "astro/angles.h"

namespace {

constexpr float kTwoPi = 6.2831853f;
// Closer to the centre than this (sine of the distance), both direction factors are 0.
constexpr float kCentreSinLimit = 0.0001f;
// Unproject takes a tangent-plane radius not above kMinRadius as kSubstituteRadius, so that the
// direction (x / r, y / r) stays defined at the centre.
constexpr float kMinRadius = 0.000001f;
constexpr float kSubstituteRadius = 0.001f;

// sqrt(1 - c * c) in float. Rounding can leave c a hair beyond 1 in magnitude (sin^2 + cos^2 of a
// float angle is not always 1), which would make the root NaN; the square is then taken as 1.
float ComplementRoot(float c) {
    const float d = 1.0f - c * c;
    return d > 0.0f ? std::sqrt(d) : 0.0f;
}

} // namespace

std::optional<PlanePoint> Project(float sinDec0, float cosDec0, float ra0,
                                  const SkyPosition& position) {
    const float s = std::sin(position.Dec);
    const float c = std::cos(position.Dec);
    const float dRA = ra0 - position.RA;
    const float cosRho = sinDec0 * s + cosDec0 * c * std::cos(dRA);
    if (!(cosRho > kVisibleCosLimit)) {
        return std::nullopt;
    }
    const float sinRho = ComplementRoot(cosRho);
    const float t = sinRho / cosRho;
    float p = 0.0f;
    float q = 0.0f;
    if (!(std::fabs(sinRho) < kCentreSinLimit)) {
        p = std::sin(dRA) * c / sinRho;
        q = (s - cosRho * sinDec0) / (sinRho * cosDec0);
    }
    return PlanePoint{t * p, t * q};
}

std::optional<SkyPosition> Unproject(float sinDec0, float cosDec0, float ra0,
                                     const PlanePoint& point) {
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
    const float cosDec = ComplementRoot(sinDec);
    // At a celestial pole every right ascension is right; the centre's is taken rather than
    // dividing by zero.
    const float offsetSine = cosDec > 0.0f ? u * sinRho / cosDec : 0.0f;
    float ra = static_cast<float>(ra0 - ArcSin(offsetSine));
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
