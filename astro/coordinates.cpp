#include "astro/coordinates.h"

#include "astro/angles.h"

namespace {

constexpr long double TwoPi = ExtendedPi * 2;

// The arccosine argument of the horizontal conversions. Its divisor is zero only for an observer
// at a pole or a point at the zenith, nadir or a celestial pole; there the quotient is taken as
// +1 or -1 by the sign of the dividend, a meridian value, so that the result stays finite.
double Quotient(long double dividend, long double divisor) {
    if (divisor == 0) {
        return dividend < 0 ? -1.0 : 1.0;
    }
    return static_cast<double>(dividend / divisor);
}

// The sidereal time in hours as an angle in radians.
long double SiderealAngle(double siderealTime) {
    return DegToRad(static_cast<double>(15 * static_cast<long double>(siderealTime)));
}

// The step both horizontal conversions share, from one system to the other for an observer at
// `latitude`: `height` is the declination or the altitude, `around` the hour angle or the azimuth
// from the north. Answers the other system's height (the altitude or the declination) and its
// angle around, 0..2pi: the azimuth from the north or the hour angle, turned to 2pi - angle when
// Sin(around) > 0 (the point is west of the meridian, or east for the way back).
void TurnAboutTheObserver(double height, double around, double latitude, double& otherHeight,
                          double& otherAround) {
    double sinHeight = static_cast<double>(Sin(height));
    double sinPhi = static_cast<double>(Sin(latitude));
    double cosPhi = static_cast<double>(Cos(latitude));
    double s = static_cast<double>(static_cast<long double>(sinHeight) * sinPhi +
                                   Cos(height) * cosPhi * Cos(around));
    otherHeight = ArcSin(s);
    otherAround =
        ArcCos(Quotient(static_cast<long double>(sinHeight) - static_cast<long double>(sinPhi) * s,
                        Cos(otherHeight) * cosPhi));
    if (Sin(around) > 0) {
        otherAround = static_cast<double>(TwoPi - otherAround);
    }
}

} // namespace

void EclipticToEquatorial(double longitude, double latitude, float epochYear,
                          double& rightAscension, double& declination) {
    long double epsilonDegrees =
        23.45229444444L - (static_cast<long double>(epochYear) - 1900) * 0.000130125L;
    double epsilon = DegToRad(static_cast<double>(epsilonDegrees));
    double sinEpsilon = static_cast<double>(Sin(epsilon));
    double cosEpsilon = static_cast<double>(Cos(epsilon));
    rightAscension =
        QuadrantArcTan(static_cast<double>(Sin(longitude) * cosEpsilon -
                                           static_cast<long double>(TanRad(latitude)) * sinEpsilon),
                       static_cast<double>(Cos(longitude)));
    declination = ArcSin(static_cast<double>(Sin(latitude) * cosEpsilon +
                                             Cos(latitude) * sinEpsilon * Sin(longitude)));
}

void EquatorialToHorizontal(double rightAscension, double declination, double observerLatitude,
                            double siderealTime, double& azimuth, double& altitude) {
    double h =
        static_cast<double>(SiderealAngle(siderealTime) - static_cast<long double>(rightAscension));
    double a;
    TurnAboutTheObserver(declination, h, observerLatitude, altitude, a);
    azimuth = static_cast<double>(NormalizeRadians(a) - ExtendedPi);
}

void HorizontalToEquatorial(double azimuth, double altitude, double observerLatitude,
                            double siderealTime, double& rightAscension, double& declination) {
    double a = static_cast<double>(azimuth + ExtendedPi);
    double h;
    TurnAboutTheObserver(altitude, a, observerLatitude, declination, h);
    rightAscension = NormalizeRadians(
        static_cast<double>(SiderealAngle(siderealTime) - static_cast<long double>(h)));
}
