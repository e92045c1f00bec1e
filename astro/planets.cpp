#include "astro/planets.h"

#include <limits>

#include "astro/angles.h"
#include "astro/coordinates.h"
#include "astro/epoch.h"

// Mean elements at 1980 January 0.0. Mars's longitude of perihelion is 335.6908166 degrees (its
// true value near 1980 is about 335.7); the Earth's mean longitude and perihelion are the Sun's
// less 180 degrees.
const double PlanetElements[PlanetElementRows][7] = {
    {1.00004, 98.83354, 102.596403, 0.016718, 1.0, 0.0, 0.0},
    {0.24085, 231.2973, 77.1442128, 0.2056306, 0.3870986, 7.0043579, 48.0941733},
    {0.61521, 355.73352, 131.2895792, 0.0067826, 0.7233316, 3.394435, 76.4997524},
    {1.88089, 126.30783, 335.6908166, 0.0933865, 1.5236883, 1.8498011, 49.4032001},
    {11.86224, 146.966365, 14.0095493, 0.0484658, 5.202561, 1.3041819, 100.2520175},
    {29.45771, 165.322242, 92.6653974, 0.0556155, 9.554747, 2.4893741, 113.4888341},
    {84.01247, 228.0708551, 172.7363288, 0.0463232, 19.21814, 0.7729895, 73.8768642},
    {164.79558, 260.3578998, 47.8672148, 0.0090021, 30.10957, 1.7716017, 131.5606494},
};

namespace {

using L = long double;

constexpr long double SunDailyMotion = 360.0L / 365.2422L;
constexpr long double DegreesPerRadianTwice = 360.0L / ExtendedPi;

double Stored(long double v) {
    return static_cast<double>(v);
}

struct EarthCacheEntry {
    bool Filled = false;
    double Day = 0;
    double Longitude = 0;
    double Radius = 0;
};

EarthCacheEntry EarthCache;
long EarthComputationCount = 0;

} // namespace

void HeliocentricPosition(int row, double d, double& l, double& r, double& psi) {
    if (row < 0 || row >= PlanetElementRows) {
        l = r = psi = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    const double* e = PlanetElements[row];
    L period = e[ElementPeriod];
    L meanLongitude = e[ElementMeanLongitude];
    L perihelion = e[ElementPerihelion];
    L ecc = e[ElementEccentricity];
    L axis = e[ElementSemiMajorAxis];
    double inclination = e[ElementInclination];
    L node = e[ElementAscendingNode];

    double m = NormalizeDegrees(Stored(SunDailyMotion * d / period + meanLongitude - perihelion));
    double v = Stored(DegreesPerRadianTwice * ecc * SinDeg(m) + m);
    double longitude = Stored(v + perihelion);
    double radius = Stored((1 - ecc * ecc) * axis / (ecc * CosDeg(v) + 1));
    double fromNode = Stored(longitude - node);
    psi = ArcSin(Stored(SinDeg(fromNode) * L(SinDeg(inclination))));
    l = NormalizeRadians(
        Stored(QuadrantArcTan(Stored(SinDeg(fromNode) * L(CosDeg(inclination))), CosDeg(fromNode)) +
               L(DegToRad(static_cast<double>(node)))));
    r = Stored(Cos(psi) * radius);
}

void PlanetPosition(int planet, std::uint16_t year, std::uint16_t month, float day,
                    double& rightAscension, double& declination) {
    if (planet < 1 || planet >= PlanetElementRows) {
        rightAscension = declination = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    double d = DaysSinceEpoch(year, static_cast<std::uint8_t>(month), day);
    double l;
    double r;
    double psi;
    HeliocentricPosition(planet, d, l, r, psi);

    // Exact comparison: the Earth depends on the day alone.
    if (!EarthCache.Filled || EarthCache.Day != d) {
        double earthLatitude;
        HeliocentricPosition(0, d, EarthCache.Longitude, EarthCache.Radius, earthLatitude);
        EarthCache.Day = d;
        EarthCache.Filled = true;
        ++EarthComputationCount;
    }
    L earthL = EarthCache.Longitude;
    L earthR = EarthCache.Radius;

    double lambda;
    if (planet >= 3) {
        lambda = NormalizeRadians(Stored(
            QuadrantArcTan(Stored(earthR * Sin(l - earthL)), Stored(r - earthR * Cos(l - earthL))) +
            l));
    } else {
        lambda = NormalizeRadians(Stored(
            ExtendedPi + earthL +
            QuadrantArcTan(Stored(r * Sin(earthL - l)), Stored(earthR - r * Cos(earthL - l)))));
    }

    // At an exact heliocentric conjunction or opposition the divisor is zero; the latitude is
    // then taken as 0.
    L divisor = Sin(l - earthL) * earthR;
    double beta = 0;
    if (divisor != 0) {
        beta = Stored(ArcTan(TanRad(psi) * L(r) * Sin(lambda - L(l)) / divisor));
    }

    EclipticToEquatorial(lambda, beta, EpochYear(year, month, day), rightAscension, declination);
}

long EarthComputations() {
    return EarthComputationCount;
}

void ResetEarthCache() {
    EarthCache = EarthCacheEntry{};
    EarthComputationCount = 0;
}
