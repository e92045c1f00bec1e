// The models of the sky that noxsky's find, riseset and ephem ask: the program's own method (the
// positions the map draws) and the precise one (astro/precise_sky.h), and an object's place from
// either.
#pragma once

#include <optional>

#include "astro/sky_model.h"
#include "cli/sky_objects.h"

// The method: the bodies as the map's markers compute them, stars and deep-sky objects at their
// J2000 catalogue places, the local mean sidereal time (observer.h), no refraction.
const SkyModel& MethodSkyModel();
// The precise model on ERFA.
const SkyModel& PreciseSkyModel();

// The body an object is, or nothing for a star or deep-sky object.
std::optional<SolarBody> BodyOf(const SkyObject& object);

// The object's place from the model at an instant (modified Julian date, universal time).
ApparentPlace PlaceOf(const SkyModel& model, const SkyObject& object, double dayNumber,
                      const GeoPlace* place);

// Warns on standard error ("noxsky: warning: COMMAND: ...") when the instants from `first` to
// `last` (modified Julian dates) reach outside the years 1600 to 2200, where ΔT is known from
// observation or near enough foreseen: further out the precise model's times and places rest on
// a guess of the Earth's rotation that may be off by minutes or hours.
void WarnOutsideKnownDeltaT(const char* command, double first, double last);
