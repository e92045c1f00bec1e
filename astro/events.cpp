#include "astro/events.h"

#include <algorithm>
#include <cmath>

std::vector<Crossing> FindCrossings(const std::function<double(double)>& f, double start,
                                    double end, double step, double tolerance) {
    std::vector<Crossing> crossings;
    if (!(step > 0) || !(end > start) || !std::isfinite(start) || !std::isfinite(end))
        return crossings;
    const long samples = std::lround(std::ceil((end - start) / step));
    double t0 = start;
    double v0 = f(t0);
    for (long i = 1; i <= samples; ++i) {
        const double t1 = i == samples ? end : start + double(i) * step;
        const double v1 = f(t1);
        if (std::isfinite(v0) && std::isfinite(v1) && (v0 >= 0) != (v1 >= 0)) {
            double low = t0;
            double high = t1;
            const bool rising = v1 >= 0;
            while (high - low > tolerance) {
                const double mid = 0.5 * (low + high);
                const double v = f(mid);
                if ((v >= 0) == rising)
                    high = mid;
                else
                    low = mid;
            }
            crossings.push_back({0.5 * (low + high), rising});
        }
        t0 = t1;
        v0 = v1;
    }
    return crossings;
}

namespace {

// The crossing of zero inside [low, high], where f(low) and f(high) lie on either side.
Crossing Bisect(const std::function<double(double)>& f, double low, double high, bool rising,
                double tolerance) {
    while (high - low > tolerance) {
        const double mid = 0.5 * (low + high);
        if ((f(mid) >= 0) == rising)
            high = mid;
        else
            low = mid;
    }
    return {0.5 * (low + high), rising};
}

// The instant of the extremum of f inside [low, high] (a maximum when `maximum`), by golden
// section to the tolerance.
double Extremum(const std::function<double(double)>& f, double low, double high, bool maximum,
                double tolerance) {
    constexpr double kRatio = 0.6180339887498949;
    const double sign = maximum ? 1.0 : -1.0;
    double a = high - kRatio * (high - low), b = low + kRatio * (high - low);
    double fa = sign * f(a), fb = sign * f(b);
    while (high - low > tolerance) {
        if (fa > fb) {
            high = b;
            b = a;
            fb = fa;
            a = high - kRatio * (high - low);
            fa = sign * f(a);
        } else {
            low = a;
            a = b;
            fa = fb;
            b = low + kRatio * (high - low);
            fb = sign * f(b);
        }
    }
    return 0.5 * (low + high);
}

} // namespace

std::vector<Crossing> FindCrossingsAndGrazes(const std::function<double(double)>& f, double start,
                                             double end, double step, double tolerance,
                                             double margin) {
    std::vector<Crossing> crossings;
    if (!(step > 0) || !(end > start) || !std::isfinite(start) || !std::isfinite(end))
        return crossings;
    const long intervals = std::lround(std::ceil((end - start) / step));
    // Samples at start - step, start, start + step, ..., end, end + step.
    std::vector<double> times, values;
    times.reserve(std::size_t(intervals) + 3);
    times.push_back(start - step);
    for (long i = 0; i < intervals; ++i)
        times.push_back(start + double(i) * step);
    times.push_back(end);
    times.push_back(end + step);
    for (double t : times)
        values.push_back(f(t));
    auto keep = [&](const Crossing& c) {
        if (c.Time >= start && c.Time < end)
            crossings.push_back(c);
    };
    for (std::size_t i = 0; i + 1 < times.size(); ++i) {
        const double v0 = values[i], v1 = values[i + 1];
        if (!std::isfinite(v0) || !std::isfinite(v1))
            continue;
        if ((v0 >= 0) != (v1 >= 0)) {
            // The intervals outside the span only serve to see extrema.
            if (times[i + 1] > start && times[i] < end)
                keep(Bisect(f, times[i], times[i + 1], v1 >= 0, tolerance));
            continue;
        }
        if (i == 0)
            continue;
        const double before = values[i - 1];
        if (!std::isfinite(before) || (before >= 0) != (v0 >= 0))
            continue;
        // Three samples of one sign: an extremum at the middle one?
        const double rise = v0 - before, fall = v1 - v0;
        // (Two equal samples either side of an extremum are seen from both of them.)
        if (!(rise * fall <= 0) || (rise == 0 && fall == 0))
            continue;
        const bool maximum = rise > 0 || fall < 0;
        const bool above = v0 >= 0;
        if (maximum == above)
            continue; // a maximum above zero or a minimum below it turns away from zero
        // The parabola through the three samples (equally spaced, but for the end's).
        const double t0 = times[i - 1], t1 = times[i], t2 = times[i + 1];
        const double d01 = (v0 - before) / (t1 - t0), d12 = (v1 - v0) / (t2 - t1);
        const double curvature = (d12 - d01) / (t2 - t0);
        const double slopeAtT1 = d01 + curvature * (t1 - t0);
        const double vertex = curvature != 0 ? v0 - slopeAtT1 * slopeAtT1 / (4 * curvature) : v0;
        if (std::fabs(vertex) > margin && (vertex >= 0) == above)
            continue;
        const double peak = Extremum(f, t0, t2, maximum, tolerance);
        const double value = f(peak);
        if (!std::isfinite(value) || (value >= 0) == above)
            continue;
        keep(Bisect(f, t0, peak, !above, tolerance));
        keep(Bisect(f, peak, t2, above, tolerance));
    }
    std::sort(crossings.begin(), crossings.end(),
              [](const Crossing& a, const Crossing& b) { return a.Time < b.Time; });
    // The same crossing found twice (from both sides of one extremum) is kept once.
    const auto same = std::unique(
        crossings.begin(), crossings.end(), [tolerance](const Crossing& a, const Crossing& b) {
            return a.Rising == b.Rising && b.Time - a.Time <= 4 * tolerance;
        });
    crossings.erase(same, crossings.end());
    return crossings;
}
