// The astronomy core in one include: angles, calendar and sidereal time, coordinate conversions,
// Sun and Moon, planets.
#pragma once

#include "astro/angles.h"
#include "astro/calendar.h"
#include "astro/coordinates.h"
#include "astro/planets.h"
#include "astro/sun_moon.h"
