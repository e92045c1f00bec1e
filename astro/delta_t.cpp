#include "astro/delta_t.h"

// F. Espenak and J. Meeus, "Five Millennium Canon of Solar Eclipses: -1999 to +3000",
// NASA/TP-2006-214141 (2006), section 2.6, "Polynomial Expressions for Delta T"; the same
// expressions are on NASA's eclipse web site (eclipse.gsfc.nasa.gov, "Delta T"). Their year y is
// the decimal year of the middle of the month (y = year + (month - 0.5) / 12); here it is counted
// from 2000 January 15 in mean tropical years, which is the same within a few days.
double DeltaTSeconds(double dayNumber) {
    constexpr double kJanuary15Of2000 = 51544.5 + 14.0; // noon
    constexpr double kTropicalYear = 365.24217;
    const double y = 2000.0 + (dayNumber - kJanuary15Of2000) / kTropicalYear;
    auto parabola = [](double year) {
        const double u = (year - 1820.0) / 100.0;
        return -20.0 + 32.0 * u * u;
    };
    double t = 0;
    if (y < -500)
        return parabola(y);
    if (y < 500) {
        t = y / 100.0;
        return 10583.6 +
               t * (-1014.41 +
                    t * (33.78311 + t * (-5.952053 +
                                         t * (-0.1798452 + t * (0.022174192 + t * 0.0090316521)))));
    }
    if (y < 1600) {
        t = (y - 1000.0) / 100.0;
        return 1574.2 +
               t * (-556.01 +
                    t * (71.23472 + t * (0.319781 + t * (-0.8503463 +
                                                         t * (-0.005050998 + t * 0.0083572073)))));
    }
    if (y < 1700) {
        t = y - 1600.0;
        return 120.0 + t * (-0.9808 + t * (-0.01532 + t / 7129.0));
    }
    if (y < 1800) {
        t = y - 1700.0;
        return 8.83 + t * (0.1603 + t * (-0.0059285 + t * (0.00013336 - t / 1174000.0)));
    }
    if (y < 1860) {
        t = y - 1800.0;
        return 13.72 +
               t * (-0.332447 +
                    t * (0.0068612 +
                         t * (0.0041116 +
                              t * (-0.00037436 + t * (0.0000121272 +
                                                      t * (-0.0000001699 + t * 0.000000000875))))));
    }
    if (y < 1900) {
        t = y - 1860.0;
        return 7.62 + t * (0.5737 +
                           t * (-0.251754 + t * (0.01680668 + t * (-0.0004473624 + t / 233174.0))));
    }
    if (y < 1920) {
        t = y - 1900.0;
        return -2.79 + t * (1.494119 + t * (-0.0598939 + t * (0.0061966 - t * 0.000197)));
    }
    if (y < 1941) {
        t = y - 1920.0;
        return 21.20 + t * (0.84493 + t * (-0.076100 + t * 0.0020936));
    }
    if (y < 1961) {
        t = y - 1950.0;
        return 29.07 + t * (0.407 + t * (-1.0 / 233.0 + t / 2547.0));
    }
    if (y < 1986) {
        t = y - 1975.0;
        return 45.45 + t * (1.067 + t * (-1.0 / 260.0 - t / 718.0));
    }
    if (y < 2005) {
        t = y - 2000.0;
        return 63.86 + t * (0.3345 + t * (-0.060374 +
                                          t * (0.0017275 + t * (0.000651814 + t * 0.00002373599))));
    }
    if (y < 2050) {
        t = y - 2000.0;
        return 62.92 + t * (0.32217 + t * 0.005589);
    }
    if (y < 2150)
        return parabola(y) - 0.5628 * (2150.0 - y);
    return parabola(y);
}
