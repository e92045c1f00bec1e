#include "astro/events.h"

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
