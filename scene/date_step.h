// The date step of animation: the observer's date advanced by the animation interval
// (StepDays, StepMonths, StepYears of the view state), as a calendar with a leap day in every
// fourth year, century years included.
//
// Day, Month and Year are unsigned 16-bit and so is the arithmetic. The day carries into the next
// month only once per step, so a day step longer than a month can leave a day past the month's
// end (1 January plus 70 days is 40 February); the next step carries it on.
#pragma once

#include <cstdint>

class MapState;

// Advances Day, Month and Year of `state` by one animation step. A month outside 1..12 never
// reaches the month table: a month past December (after the day's carry, or from a month step of
// 12 or more) carries into the following years until it is inside, and a month of 0 is December
// of the year before.
void AdvanceDate(MapState& state);
