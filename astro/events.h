// Finding when a quantity that changes smoothly with time passes zero: the instants of rising,
// setting and transit of a body are such crossings (altitude minus the horizon's altitude, or the
// hour angle). Times are in any unit (days for the callers); the function is sampled every `step`
// and each sign change found is bisected down to `tolerance`.
#pragma once

#include <functional>
#include <vector>

struct Crossing {
    double Time = 0;
    bool Rising = false; // the value goes from below zero to above it
};

// Every crossing of zero by `f` inside [start, end], in time order. A crossing is only seen where
// two samples `step` apart have different signs, so two crossings closer than the step (a body
// grazing the horizon) can be missed; a sample exactly at zero counts as above.
std::vector<Crossing> FindCrossings(const std::function<double(double)>& f, double start,
                                    double end, double step, double tolerance);
