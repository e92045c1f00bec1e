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
    double h = static_cast<double>(
        DegToRad(static_cast<double>(15 * static_cast<long double>(siderealTime))) -
        static_cast<long double>(rightAscension));
    double sinDelta = static_cast<double>(Sin(declination));
    double sinPhi = static_cast<double>(Sin(observerLatitude));
    double cosPhi = static_cast<double>(Cos(observerLatitude));
    double s = static_cast<double>(static_cast<long double>(sinDelta) * sinPhi +
                                   Cos(declination) * cosPhi * Cos(h));
    altitude = ArcSin(s);
    double a =
        ArcCos(Quotient(static_cast<long double>(sinDelta) - static_cast<long double>(sinPhi) * s,
                        Cos(altitude) * cosPhi));
    if (Sin(h) > 0) {
        a = static_cast<double>(TwoPi - a);
    }
    azimuth = static_cast<double>(NormalizeRadians(a) - ExtendedPi);
}

void HorizontalToEquatorial(double azimuth, double altitude, double observerLatitude,
                            double siderealTime, double& rightAscension, double& declination) {
    double a = static_cast<double>(azimuth + ExtendedPi);
    double sinH = static_cast<double>(Sin(altitude));
    double sinPhi = static_cast<double>(Sin(observerLatitude));
    double cosPhi = static_cast<double>(Cos(observerLatitude));
    double s = static_cast<double>(static_cast<long double>(sinH) * sinPhi +
                                   Cos(altitude) * cosPhi * Cos(a));
    declination = ArcSin(s);
    double h =
        ArcCos(Quotient(static_cast<long double>(sinH) - static_cast<long double>(sinPhi) * s,
                        Cos(declination) * cosPhi));
    if (Sin(a) > 0) {
        h = static_cast<double>(TwoPi - h);
    }
    rightAscension = NormalizeRadians(static_cast<double>(
        DegToRad(static_cast<double>(15 * static_cast<long double>(siderealTime))) -
        static_cast<long double>(h)));
}
