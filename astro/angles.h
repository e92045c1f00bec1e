// Angle arithmetic for the sky map: degree/radian conversion, the trigonometric helpers the rest
// of the program uses instead of the standard ones, reduction to one turn, and the splitting of a
// decimal angle or hour value into whole units, minutes and seconds.
//
// Angles are radians unless the name says degrees. Every function takes and returns double; the
// arithmetic inside is carried in long double (64-bit significand) and rounded to double where a
// value is stored and on return.
#pragma once

#include <cstdint>

// pi correctly rounded to a 64-bit significand (C90FDAA22168C235 hexadecimal).
inline constexpr long double ExtendedPi = 0xC.90FDAA22168C235p-2L;

// The primitives every computation of the core rests on, all on long double.
// Trunc and Round give 32-bit signed integers (Round ties to even); an argument that does not fit
// (or is not a number) gives INT32_MIN, the x87 "integer indefinite".
std::int32_t Trunc(long double x);
std::int32_t Round(long double x);
long double Sqrt(long double x);
long double Sin(long double x);
long double Cos(long double x);
long double ArcTan(long double x);

// pi * x / 180, x in degrees.
double DegToRad(double x);
// x * 180 / pi, x in radians.
double RadToDeg(double x);
// Sin(x) / Cos(x).
double TanRad(double x);
// The angle of the direction (X, Y), ordinate first; in -pi/2..3pi/2: X > 0 gives -pi/2..pi/2,
// X < 0 gives pi/2..3pi/2, X = 0 gives +pi/2 (Y >= 0) or -pi/2.
double QuadrantArcTan(double y, double x);
// Arcsine in -pi/2..pi/2 and arccosine in 0..pi; an argument past -1..1 (rounding residue) is
// limited to -1..1 first.
double ArcSin(double x);
double ArcCos(double x);
// Sine and cosine of degrees.
double SinDeg(double x);
double CosDeg(double x);
// x brought into [0, 2pi) and [0, 360) by whole turns; a non-finite x is returned unchanged.
double NormalizeRadians(double x);
double NormalizeDegrees(double x);

// A decimal angle or hour value split into a signed whole part, whole minutes and seconds. The
// whole part carries the sign alone (so -0.5 splits into 0, 30, 0); whole part and minutes keep
// only the low 16 bits.
struct AngleParts {
    std::int16_t Whole;
    std::int16_t Minutes;
    double Seconds;
};
void SplitAngle(double x, std::int16_t& whole, std::int16_t& minutes, double& seconds);
AngleParts SplitAngle(double x);
// The decimal value of whole part, minutes and seconds; negative when any part is negative.
double JoinAngle(std::int16_t whole, std::int16_t minutes, double seconds);
