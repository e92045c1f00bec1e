#include "astro/sun_moon.h"

#include "astro/angles.h"
#include "astro/calendar.h"
#include "astro/coordinates.h"
#include "astro/epoch.h"

namespace {

// The Sun's mean daily motion in degrees, and its equation-of-centre amplitude (360/pi) * e.
constexpr long double SunDailyMotion = 360.0L / 365.2422L;
constexpr long double SunCentreAmplitude = 360.0L / ExtendedPi * 0.016718L;

} // namespace

double SunMeanAnomaly(std::uint16_t year, std::uint8_t month, float day) {
    double d = DaysSinceEpoch(year, month, day);
    double n = NormalizeDegrees(static_cast<double>(d * SunDailyMotion));
    // The mean longitude at the epoch, 278.83354, less the longitude of perigee, 282.596403; not
    // reduced again.
    return static_cast<double>(n - 3.762863L);
}

double SunLongitude(std::uint16_t year, std::uint8_t month, float day) {
    double m = SunMeanAnomaly(year, month, day);
    double centred = static_cast<double>(SunCentreAmplitude * SinDeg(m) + m);
    return static_cast<double>(282.596403L + centred);
}

void SunPosition(std::uint16_t year, std::uint8_t month, float day, float& rightAscension,
                 float& declination) {
    double lambda = SunLongitude(year, month, day);
    double s = SinDeg(lambda);
    // The cosine and sine of a fixed obliquity of 23.441884 degrees.
    rightAscension = static_cast<float>(
        QuadrantArcTan(static_cast<double>(0.917464059944L * s), CosDeg(lambda)));
    declination = static_cast<float>(ArcSin(static_cast<double>(s * 0.3978186756691L)));
}

void MoonPosition(std::uint16_t year, std::uint8_t month, float day, float& rightAscension,
                  float& declination, float& phase) {
    using L = long double;
    auto stored = [](long double v) { return static_cast<double>(v); };

    double d = DaysSinceEpoch(year, month, day);
    double ms = SunMeanAnomaly(year, month, day);
    double lambdaSun = SunLongitude(year, month, day);

    double l = NormalizeDegrees(stored(13.176396L * d + 64.975464L));
    double mm = NormalizeDegrees(stored(l - 0.1114041L * d - 349.383063L));
    double node = NormalizeDegrees(stored(151.950429L - 0.0529539L * d));
    double evection = stored(1.2739L * SinDeg(stored(2 * (L(l) - lambdaSun) - mm)));
    double sm = SinDeg(ms);
    double annual = stored(0.1858L * sm);
    double third = stored(0.37L * sm);
    double mm1 = stored(L(mm) + evection - annual - third);
    double centre = stored(6.2886L * SinDeg(mm1));
    double fourth = stored(0.214L * SinDeg(stored(2 * L(mm1))));
    double l1 = stored(L(l) + evection + centre - annual + fourth);
    double variation = stored(0.6583L * SinDeg(stored(2 * (L(l1) - lambdaSun))));
    double l2 = stored(L(l1) + variation);
    double node1 = stored(node - 0.16L * sm);

    // The orbit is inclined by 5.145396 degrees to the ecliptic.
    double fromNode = stored(L(l2) - node1);
    double lambdaMoon =
        stored(QuadrantArcTan(stored(SinDeg(fromNode) * L(CosDeg(5.145396))), CosDeg(fromNode)) +
               L(DegToRad(node1)));
    double betaMoon = ArcSin(stored(SinDeg(fromNode) * L(SinDeg(5.145396))));

    double ra;
    double dec;
    EclipticToEquatorial(lambdaMoon, betaMoon, EpochYear(year, month, day), ra, dec);
    rightAscension = static_cast<float>(ra);
    declination = static_cast<float>(dec);

    double elongation = stored(L(l2) - lambdaSun);
    phase = static_cast<float>((1 - L(CosDeg(elongation))) / 2);
    // Positive for an elongation of 0..180 degrees inclusive, negative while the Moon wanes.
    if (NormalizeDegrees(elongation) - 180.0L > 0) {
        phase = -phase;
    }
}
