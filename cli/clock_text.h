// Instants written on an observer's clock (observer.h) for the listings of noxsky events and
// noxsky plot.
#pragma once

#include <string>

#include "cli/observer.h"

// The TSV column of a clock's times: "time_ut", "time_lmt" or "time_local" (a zone's).
std::string ClockColumn(const ObserverClock& clock);
// An instant on the clock, "YYYY-MM-DD HH:MM" (`minutes`) or "YYYY-MM-DDTHH:MM:SS" with, on a
// zone's clock, the zone's offset after it ("+02:00").
std::string InstantText(const ObserverClock& clock, double dayNumber, bool minutes);
// The time of day alone, "HH:MM".
std::string ClockText(const ObserverClock& clock, double dayNumber);
