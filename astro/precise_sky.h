// The precise model of the sky, on ERFA (the IAU's standard routines): apparent places of date
// — the true equator and equinox of date, with light time, annual and diurnal aberration and
// the IAU 2006 precession and IAU 2000B nutation — of the Sun, the Moon and the planets, and of
// stars and deep-sky objects from their J2000 places; topocentric with a place (WGS84), with the
// altitude and azimuth and standard refraction. The planets from Mars outward come from
// libnova's VSOP87 series, which holds them closer than ERFA's eraPlan94, and the Moon from its
// ELP 2000-82B, closer than eraMoon98 (precise_sky.cpp).
//
// Universal time is the civil time scale (taken as UT1: the two differ by less than a second);
// the theories are evaluated in terrestrial time, TT = UT + ΔT (delta_t.h), TDB taken as TT.
#pragma once

#include <memory>

#include "astro/sky_model.h"

std::unique_ptr<SkyModel> MakePreciseSkyModel();

// Where a planet, or the Earth (asked for as SolarBody::Sun), is at an instant of universal
// time, as seen from the Sun: geometric (no light time, no aberration), in au on the ecliptic
// and equinox of J2000. The Moon answers the Earth's place.
struct HeliocentricPlace {
    double X = 0, Y = 0, Z = 0;
};
HeliocentricPlace PreciseHeliocentric(SolarBody body, double dayNumber);

// The refraction in radians at a geometric altitude (radians), for 10 °C and 1010 hPa, from
// Sæmundsson's formula; below an altitude of -1° it tapers to nothing at the nadir.
double StandardRefraction(double altitude);
