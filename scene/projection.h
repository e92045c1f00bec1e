// The gnomonic (tangent-plane) projection of the sky around the view centre, its inverse, and the
// conversion of a client-area pixel to centred logical coordinates.
//
// Angles are radians in single precision. A tangent-plane point is in units of the sphere's radius;
// its x grows to the right and its y upward, and right ascension grows to the left (a position
// east of the centre has negative x). Logical pixels are signed 16-bit with the origin at the
// centre of the client area and y upward.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <type_traits>

// A position on the sky: right ascension and declination, radians. Laid out exactly as the first
// eight bytes of a catalogue record, so that a record can be handed to Project in place.
struct SkyPosition {
    float RA = 0.0f;
    float Dec = 0.0f;
};
static_assert(sizeof(SkyPosition) == 8 && std::is_standard_layout_v<SkyPosition>);

// A point on the plane that touches the sphere at the view centre, in units of its radius.
struct PlanePoint {
    float X = 0.0f;
    float Y = 0.0f;
};

// A logical screen position: signed 16-bit pixels, origin at the client centre, y upward.
struct PixelPoint {
    std::int16_t X = 0;
    std::int16_t Y = 0;
};

// Positions at least this far from the centre (cos of the distance not above 0.3, about 72.54
// degrees) are out of view, for Project and Unproject alike.
inline constexpr float kVisibleCosLimit = 0.3f;

// Projects `position` onto the tangent plane at the centre (ra0, with the sine and cosine of its
// declination handed in, always SinCentreDec, CosCentreDec and CentreRA of the view). Returns
// nothing when the position lies 72.54 degrees or more from the centre, or when its point would
// not be finite (a centre at the pole, a position that is not a number). A position outside the
// visible cap costs only three float trigonometric calls. Defined inline below, so that the loops
// of a rebuild keep the result in registers.
inline std::optional<PlanePoint> Project(float sinDec0, float cosDec0, float ra0,
                                         const SkyPosition& position);

// The sine and cosine of a position's declination, as Project computes them: they depend on the
// position alone, so a catalogue can keep them and project with ProjectWithTerms, which gives
// exactly Project's result for one trigonometric call less per position (two less out of view).
struct DeclinationTerms {
    float Sin = 0.0f;
    float Cos = 1.0f;
};
inline DeclinationTerms TermsOf(float dec);
inline std::optional<PlanePoint> ProjectWithTerms(float sinDec0, float cosDec0, float ra0, float ra,
                                                  DeclinationTerms terms);

// The inverse of Project: the sky position under a tangent-plane point, or nothing for a point at
// tangent-plane radius of about 3.18 or more. The right ascension is brought into [0, 2pi]; it may
// lie more than 90 degrees from the centre's where the view reaches beyond a pole.
std::optional<SkyPosition> Unproject(float sinDec0, float cosDec0, float ra0,
                                     const PlanePoint& point);

// Client pixel (x right, y down, as a mouse message delivers it) to centred logical coordinates,
// for a client area `clientWidth` by `clientHeight` pixels. The halving is the integer halving that
// painting uses to put the logical origin at the client centre, so a position drawn at (px, py) is
// found again at the client pixel that maps to (px, py).
PixelPoint ClientToCentred(int clientWidth, int clientHeight, std::int16_t clientX,
                           std::int16_t clientY);

// The projection, in single precision: float variables, float arithmetic and float constants, so
// that the 5,880 stars of a rebuild cost little.
namespace projection_detail {

// Closer to the centre than this (sine of the distance), both direction factors are 0.
inline constexpr float kCentreSinLimit = 0.0001f;

// sqrt(1 - c * c) in float. Rounding can leave c a hair beyond 1 in magnitude (sin^2 + cos^2 of a
// float angle is not always 1), which would make the root NaN; the square is then taken as 1.
inline float ComplementRoot(float c) {
    const float d = 1.0f - c * c;
    return d > 0.0f ? std::sqrt(d) : 0.0f;
}

// The same value, hidden from the optimiser. The compiler would otherwise fold sin(a) and cos(a)
// into one sincos call at the top, spending the sine on every position, also those out of view.
inline float Opaque(float a) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    asm("" : "+x"(a));
#endif
    return a;
}

} // namespace projection_detail

inline DeclinationTerms TermsOf(float dec) {
    return DeclinationTerms{std::sin(dec), std::cos(dec)};
}

inline std::optional<PlanePoint> Project(float sinDec0, float cosDec0, float ra0,
                                         const SkyPosition& position) {
    return ProjectWithTerms(sinDec0, cosDec0, ra0, position.RA, TermsOf(position.Dec));
}

inline std::optional<PlanePoint> ProjectWithTerms(float sinDec0, float cosDec0, float ra0, float ra,
                                                  DeclinationTerms terms) {
    const float s = terms.Sin;
    const float c = terms.Cos;
    const float dRA = ra0 - ra;
    const float cosRho = sinDec0 * s + cosDec0 * c * std::cos(dRA);
    if (!(cosRho > kVisibleCosLimit)) {
        return std::nullopt;
    }
    const float sinRho = projection_detail::ComplementRoot(cosRho);
    const float t = sinRho / cosRho;
    float p = 0.0f;
    float q = 0.0f;
    if (!(std::fabs(sinRho) < projection_detail::kCentreSinLimit)) {
        p = std::sin(projection_detail::Opaque(dRA)) * c / sinRho;
        q = (s - cosRho * sinDec0) / (sinRho * cosDec0);
    }
    const PlanePoint point{t * p, t * q};
    // A centre at a pole (cos of its declination 0, which the pole clamp never lets the view
    // reach) or a non-numeric position would divide into something that is not a number: such a
    // point is out of view, never a visible one without coordinates.
    if (!(std::isfinite(point.X) && std::isfinite(point.Y))) {
        return std::nullopt;
    }
    return point;
}
