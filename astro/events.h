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

// FindCrossings that also finds where `f` dips across zero and back between samples of one sign
// (a body that grazes the horizon): wherever three samples in a row show an extremum, the
// parabola through them estimates its value, and unless that stays further than `margin` from
// zero on the samples' side the extremum is found to the tolerance and, when it lies across
// zero, both its crossings are bisected. So no crossing is lost where `f`'s extrema are more
// than two steps apart. The samples reach one step beyond each end, so that an extremum near an
// end is seen too; crossings in [start, end) are kept, in time order.
std::vector<Crossing> FindCrossingsAndGrazes(const std::function<double(double)>& f, double start,
                                             double end, double step, double tolerance,
                                             double margin);
