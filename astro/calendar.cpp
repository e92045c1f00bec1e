#include "astro/calendar.h"

#include <cmath>

#include "astro/angles.h"

double DayNumber(std::uint16_t year, std::uint8_t month, float day) {
    // The year is unsigned 16-bit, so January and February of year 0 wrap to year 65535.
    std::uint16_t y = year;
    std::uint8_t m = month;
    if (m <= 2) {
        y = static_cast<std::uint16_t>(y - 1);
        m = static_cast<std::uint8_t>(m + 12);
    }
    std::int32_t a = y / 100;
    std::int32_t t1 = Trunc((m + 1) * 30.6001L);
    std::int32_t t2 = Trunc(y * 365.25L);
    std::int32_t b = 2 - a + a / 4;
    std::int32_t whole = b + t2 + t1;
    return static_cast<double>(whole + static_cast<long double>(day) - 679006);
}

std::uint16_t DayOfYear(std::uint16_t year, std::uint8_t month, float day) {
    std::int32_t k = year % 4 == 0 ? 62 : 63;
    std::int32_t n;
    if (month <= 2) {
        n = ((month - 1) * k) / 2;
    } else {
        // 30.6 as a long double lies a hair above 30.6, so April (153) and September (306)
        // truncate to those integers.
        n = Trunc((month + 1) * 30.6L) - k;
    }
    // The sum is kept to its low 16 bits, formed wide so that it cannot overflow: a day that Trunc
    // cannot hold gives the integer indefinite (INT32_MIN), whose low 16 bits are zero, so such a
    // day counts as the month's day 0.
    return static_cast<std::uint16_t>(static_cast<std::int64_t>(n) + Trunc(day));
}

double SiderealTime(double universalTime, std::uint16_t year, std::uint8_t month, float day) {
    double d0 = DayNumber(year, 1, 0);
    double t = static_cast<double>((d0 - 15019.5L) / 36525);
    long double r = 6.6460656L + 2400.051262L * t + 0.00002581L * (static_cast<long double>(t) * t);
    // Exact and signed: negative for years before 1900.
    std::int32_t yearHours = 24 * (static_cast<std::int32_t>(year) - 1900);
    double b = static_cast<double>(24 - (r - yearHours));
    double t0 = static_cast<double>(0.0657098L * DayOfYear(year, month, day) - b);
    double s = static_cast<double>(1.002738L * universalTime + t0);
    if (s > 24) {
        s = static_cast<double>(s - 24.0L);
    } else if (s < 0) {
        s = static_cast<double>(s + 24.0L);
    }
    return s;
}

double LocalSiderealTime(double clockTime, double longitude, std::uint16_t year, std::uint8_t month,
                         float day) {
    double universalTime = static_cast<double>(static_cast<long double>(clockTime) - longitude);
    return static_cast<double>(
        longitude + static_cast<long double>(SiderealTime(universalTime, year, month, day)));
}

void DateOfDayNumber(double dayNumber, std::uint16_t& year, std::uint8_t& month, double& day) {
    // The Julian day from noon, then the Gregorian calendar without a switch to the Julian one,
    // as DayNumber counts.
    const long double jd = static_cast<long double>(dayNumber) + 2400001.0L; // JD + 0.5
    const long double z = std::floor(jd);
    const long double fraction = jd - z;
    const long double alpha = std::floor((z - 1867216.25L) / 36524.25L);
    const long double a = z + 1 + alpha - std::floor(alpha / 4);
    const long double b = a + 1524;
    const long double c = std::floor((b - 122.1L) / 365.25L);
    const long double d = std::floor(365.25L * c);
    const long double e = std::floor((b - d) / 30.6001L);
    day = static_cast<double>(b - d - std::floor(30.6001L * e) + fraction);
    const int m = e < 14 ? int(e) - 1 : int(e) - 13;
    month = static_cast<std::uint8_t>(m);
    year = static_cast<std::uint16_t>(m > 2 ? int(c) - 4716 : int(c) - 4715);
}
