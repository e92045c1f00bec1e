#include "astro/angles.h"

#include <climits>
#include <cmath>

namespace {

constexpr long double HalfPi = ExtendedPi / 2;
constexpr long double TwoPi = ExtendedPi * 2;

// Reductions beyond this many turns are first brought near zero by an exact remainder, so that
// no finite argument can keep the loop going for ever; below it the loop's own rounding is kept.
// Every date the program can hold stays far below it.
constexpr long double LoopTurnLimit = 16777216.0L;

double Reduce(double x, long double turn) {
    if (!std::isfinite(x)) {
        return x;
    }
    if (std::fabs(static_cast<long double>(x)) > LoopTurnLimit * turn) {
        x = static_cast<double>(std::fmod(static_cast<long double>(x), turn));
    }
    while (!(turn > x && x >= 0)) {
        if (x >= 0) {
            x = static_cast<double>(x - turn);
        } else {
            x = static_cast<double>(x + turn);
        }
    }
    return x;
}

long double Limited(double x) {
    if (x > 1) {
        return 1;
    }
    if (x < -1) {
        return -1;
    }
    return x;
}

} // namespace

std::int32_t Trunc(long double x) {
    long double t = std::trunc(x);
    if (!(t >= INT32_MIN && t <= INT32_MAX)) {
        return INT32_MIN;
    }
    return static_cast<std::int32_t>(t);
}

std::int32_t Round(long double x) {
    long double t = std::nearbyint(x);
    if (!(t >= INT32_MIN && t <= INT32_MAX)) {
        return INT32_MIN;
    }
    return static_cast<std::int32_t>(t);
}

long double Sqrt(long double x) {
    return std::sqrt(x);
}
long double Sin(long double x) {
    return std::sin(x);
}
long double Cos(long double x) {
    return std::cos(x);
}
long double ArcTan(long double x) {
    return std::atan(x);
}

double DegToRad(double x) {
    return static_cast<double>(ExtendedPi * x / 180);
}

double RadToDeg(double x) {
    return static_cast<double>(x * 180.0L / ExtendedPi);
}

double TanRad(double x) {
    return static_cast<double>(Sin(x) / Cos(x));
}

double QuadrantArcTan(double y, double x) {
    double r;
    if (x != 0) {
        r = static_cast<double>(ArcTan(static_cast<long double>(y) / x));
    } else {
        r = static_cast<double>(y >= 0 ? HalfPi : -HalfPi);
    }
    if (x < 0) {
        return static_cast<double>(r + ExtendedPi);
    }
    return r;
}

double ArcSin(double x) {
    long double v = Limited(x);
    double root = static_cast<double>(Sqrt(1 - v * v));
    return QuadrantArcTan(static_cast<double>(v), root);
}

double ArcCos(double x) {
    long double v = Limited(x);
    double root = static_cast<double>(Sqrt(1 - v * v));
    return QuadrantArcTan(root, static_cast<double>(v));
}

double SinDeg(double x) {
    return static_cast<double>(Sin(DegToRad(x)));
}

double CosDeg(double x) {
    return static_cast<double>(Cos(DegToRad(x)));
}

double NormalizeRadians(double x) {
    return Reduce(x, TwoPi);
}

double NormalizeDegrees(double x) {
    return Reduce(x, 360.0L);
}

void SplitAngle(double x, std::int16_t& whole, std::int16_t& minutes, double& seconds) {
    whole = static_cast<std::int16_t>(Trunc(x));
    double t = static_cast<double>(std::fabs(static_cast<long double>(x) - whole) * 60);
    minutes = static_cast<std::int16_t>(Trunc(t));
    seconds = static_cast<double>((static_cast<long double>(t) - minutes) * 60);
}

AngleParts SplitAngle(double x) {
    AngleParts parts;
    SplitAngle(x, parts.Whole, parts.Minutes, parts.Seconds);
    return parts;
}

double JoinAngle(std::int16_t whole, std::int16_t minutes, double seconds) {
    bool negative = whole < 0 || minutes < 0 || seconds < 0;
    long double w = whole;
    long double m = minutes;
    long double s = seconds;
    if (negative) {
        w = std::fabs(w);
        m = std::fabs(m);
        s = std::fabs(s);
    }
    double r = static_cast<double>(w + (m + s / 60) / 60);
    return negative ? -r : r;
}
