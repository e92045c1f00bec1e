#include "astro/sky_events.h"

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "astro/events.h"
#include "astro/precise_sky.h"

namespace {

constexpr double kPi = ERFA_DPI;
constexpr double kTwoPi = ERFA_D2PI;
constexpr double kAuKm = ERFA_DAU / 1000.0;
constexpr double kSunRadiusKm = 695700.0;
constexpr double kMoonRadiusKm = 1737.4;
constexpr double kEarthEquatorKm = 6378.137; // WGS84
constexpr double kEarthFlattening = 1.0 / 298.257223563;
// The Earth's shadow on the Moon is larger than the bare Earth's: the atmosphere darkens it too.
// Its radius is taken as the mean radius (6371 km) and 88 km of air.
constexpr double kShadowingEarthKm = 6459.0;
constexpr double kSecond = 1.0 / 86400.0;
constexpr double kFineTolerance = 0.1 * kSecond;

struct Vec {
    double x = 0, y = 0, z = 0;
};
Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec operator*(double k, Vec a) {
    return {k * a.x, k * a.y, k * a.z};
}
double Dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
double Norm(Vec a) {
    return std::sqrt(Dot(a, a));
}
Vec Cross(Vec a, Vec b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Separation(Vec a, Vec b) {
    return std::atan2(Norm(Cross(a, b)), Dot(a, b));
}

// An angle brought into -π..π.
double Wrapped(double a) {
    a = std::fmod(a, kTwoPi);
    if (a > kPi)
        a -= kTwoPi;
    if (a < -kPi)
        a += kTwoPi;
    return a;
}

double Longitude(Vec v) {
    return std::atan2(v.y, v.x);
}
double Latitude(Vec v) {
    return std::atan2(v.z, std::hypot(v.x, v.y));
}

// An apparent place as a vector on the true equator of date (km; a fixed object's of unit
// length).
Vec EquatorialKm(const ApparentPlace& p) {
    const double r = p.DistanceAu > 0 ? p.DistanceAu * kAuKm : 1.0;
    const double c = std::cos(p.Declination);
    return {r * c * std::cos(p.RightAscension), r * c * std::sin(p.RightAscension),
            r * std::sin(p.Declination)};
}

// The same turned onto the ecliptic of date (the mean obliquity: the nutation in obliquity moves
// a body on the ecliptic by well under an arcsecond).
Vec Ecliptic(const ApparentPlace& p, double dayNumber) {
    const Vec q = EquatorialKm(p);
    const double e = eraObl06(ERFA_DJM0, dayNumber);
    const double c = std::cos(e), s = std::sin(e);
    return {q.x, q.y * c + q.z * s, -q.y * s + q.z * c};
}

// A body's (or a star's) ecliptic vector sampled every `step` days over a span, and
// interpolated between the samples through the four nearest (Lagrange): for each body the step
// is short enough that the interpolation is good to a small fraction of an arcsecond.
class Track {
  public:
    Track(const std::function<Vec(double)>& at, double start, double end, double step)
        : first_(start - 2 * step), step_(step) {
        const int count = int(std::ceil((end - first_) / step)) + 4;
        samples_.reserve(count);
        for (int i = 0; i < count; ++i)
            samples_.push_back(at(first_ + i * step));
    }

    Vec At(double t) const {
        const double u = (t - first_) / step_;
        const int last = int(samples_.size()) - 3;
        const int i = std::clamp(int(std::floor(u)), 1, last);
        const double s = u - i;
        const double w0 = -s * (s - 1) * (s - 2) / 6, w1 = (s + 1) * (s - 1) * (s - 2) / 2,
                     w2 = -(s + 1) * s * (s - 2) / 2, w3 = (s + 1) * s * (s - 1) / 6;
        return w0 * samples_[i - 1] + w1 * samples_[i] + w2 * samples_[i + 1] +
               w3 * samples_[i + 2];
    }

  private:
    double first_, step_;
    std::vector<Vec> samples_;
};

// The minimum of `f` on [a, b] by golden-section search, to `tolerance`.
double Minimum(const std::function<double(double)>& f, double a, double b, double tolerance) {
    const double g = (std::sqrt(5.0) - 1) / 2;
    double c = b - g * (b - a), d = a + g * (b - a);
    double fc = f(c), fd = f(d);
    while (b - a > tolerance) {
        if (fc < fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - g * (b - a);
            fc = f(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + g * (b - a);
            fd = f(d);
        }
    }
    return (a + b) / 2;
}

// The zero of `f` between a and b, where f(a) and f(b) differ in sign.
double Root(const std::function<double(double)>& f, double a, double b, double tolerance) {
    const bool upward = f(a) < 0;
    while (b - a > tolerance) {
        const double m = (a + b) / 2;
        if ((f(m) < 0) == upward)
            a = m;
        else
            b = m;
    }
    return (a + b) / 2;
}

// The local extrema of `f` sampled every `step` over [start, end), refined: minima, or maxima
// with `maxima`.
std::vector<double> Extrema(const std::function<double(double)>& f, double start, double end,
                            double step, bool maxima) {
    std::vector<double> found;
    const double sign = maxima ? -1.0 : 1.0;
    double t = start - step;
    double before = sign * f(t - step), here = sign * f(t);
    for (; t < end + step; t += step) {
        const double after = sign * f(t + step);
        if (here < before && here <= after) {
            const double at =
                Minimum([&](double u) { return sign * f(u); }, t - step, t + step, kFineTolerance);
            if (at >= start && at < end)
                found.push_back(at);
        }
        before = here;
        here = after;
    }
    return found;
}

// Where the angle `g` (radians, -π..π) passes zero upward or downward, not where it jumps from
// π to -π.
std::vector<Crossing> AngleZeros(const std::function<double(double)>& g, double start, double end,
                                 double step) {
    std::vector<Crossing> zeros;
    for (const Crossing& c : FindCrossings(g, start, end, step, kFineTolerance))
        if (c.Time < end && std::fabs(g(c.Time)) < 0.1)
            zeros.push_back(c);
    return zeros;
}

constexpr SolarBody kPlanets[] = {SolarBody::Mercury, SolarBody::Venus,  SolarBody::Mars,
                                  SolarBody::Jupiter, SolarBody::Saturn, SolarBody::Uranus,
                                  SolarBody::Neptune};

// The steps the bodies are sampled at (days).
double StepOf(SolarBody body) {
    switch (body) {
    case SolarBody::Moon:
    case SolarBody::Mercury:
        return 0.5;
    case SolarBody::Sun:
    case SolarBody::Venus:
        return 1.0;
    case SolarBody::Mars:
        return 2.0;
    default:
        return 4.0;
    }
}

class Searcher {
  public:
    Searcher(const SkyModel& model, const EventSearch& search) : model_(model), search_(search) {
        const double from = search.Start - 2, to = search.End + 2;
        for (int b = 0; b <= int(SolarBody::Neptune); ++b) {
            const SolarBody body = SolarBody(b);
            tracks_.emplace_back(
                [&](double t) { return Ecliptic(model.Body(body, t, nullptr), t); }, from, to,
                StepOf(body));
        }
        for (int b = 0; b <= int(SolarBody::Neptune); ++b) {
            const SolarBody body = SolarBody(b);
            const bool earth = body == SolarBody::Sun;
            heliocentric_.emplace_back(
                [&](double t) {
                    const HeliocentricPlace h = PreciseHeliocentric(body, t);
                    return Vec{h.X, h.Y, h.Z};
                },
                from, to, earth || body == SolarBody::Mercury ? 1.0 : 4.0);
        }
        for (std::size_t s = 0; s < search.Stars.size(); ++s) {
            const EventStar& star = search.Stars[s];
            const double latitude = Latitude(
                Ecliptic(model.Fixed(star.RightAscension, star.Declination, search.Start, nullptr),
                         search.Start));
            // The Moon strays 5.3 deg from the ecliptic, Venus up to 8.5 deg as seen from here.
            if (std::fabs(latitude) > (9.0 + kConjunctionLimitDegrees) * ERFA_DD2R)
                continue;
            starIndex_.push_back(int(s));
            stars_.emplace_back(
                [&](double t) {
                    return Ecliptic(model.Fixed(star.RightAscension, star.Declination, t, nullptr),
                                    t);
                },
                from, to, 30.0);
        }
    }

    std::vector<SkyEvent> Run() {
        MoonPhases();
        Apsides();
        Seasons();
        SunAndPlanets();
        Elongations();
        Conjunctions();
        std::sort(events_.begin(), events_.end(),
                  [](const SkyEvent& a, const SkyEvent& b) { return a.Time < b.Time; });
        return std::move(events_);
    }

  private:
    Vec At(SolarBody body, double t) const { return tracks_[int(body)].At(t); }
    bool Inside(double t) const { return t >= search_.Start && t < search_.End; }
    double Lon(SolarBody body, double t) const { return Longitude(At(body, t)); }

    void MoonPhases() {
        for (int phase = 0; phase < 4; ++phase) {
            // The phase is the geometry of the Sun, the Earth and the Moon: the Sun's place
            // without the aberration that the Earth's motion gives it (20.4898″ at 1 au).
            const auto g = [&](double t) {
                const Vec sun = At(SolarBody::Sun, t);
                const double aberration = 20.4898 * ERFA_DAS2R * kAuKm / Norm(sun);
                return Wrapped(Lon(SolarBody::Moon, t) - Longitude(sun) - aberration -
                               phase * kPi / 2);
            };
            // A syzygy just outside the span can have its eclipse inside it.
            for (const Crossing& c : AngleZeros(g, search_.Start - 0.5, search_.End + 0.5, 1.0)) {
                SkyEvent e;
                e.What = SkyEvent::Kind::MoonPhase;
                e.Time = c.Time;
                e.Phase = phase;
                if (Inside(c.Time))
                    events_.push_back(e);
                if (phase == 0)
                    SolarEclipse(c.Time);
                else if (phase == 2)
                    LunarEclipse(c.Time);
            }
        }
    }

    void Apsides() {
        const auto r = [&](double t) { return Norm(At(SolarBody::Moon, t)); };
        for (int apogee = 0; apogee < 2; ++apogee)
            for (double t : Extrema(r, search_.Start, search_.End, 0.5, apogee == 1)) {
                SkyEvent e;
                e.What = apogee ? SkyEvent::Kind::Apogee : SkyEvent::Kind::Perigee;
                e.Time = t;
                e.Value = r(t);
                events_.push_back(e);
            }
    }

    void Seasons() {
        for (int season = 0; season < 4; ++season) {
            const auto g = [&](double t) {
                return Wrapped(Lon(SolarBody::Sun, t) - season * kPi / 2);
            };
            for (const Crossing& c : AngleZeros(g, search_.Start, search_.End, 1.0)) {
                SkyEvent e;
                e.What = SkyEvent::Kind::Season;
                e.Time = c.Time;
                e.Phase = season;
                events_.push_back(e);
            }
        }
    }

    void SunAndPlanets() {
        for (SolarBody planet : kPlanets) {
            const bool inner = planet == SolarBody::Mercury || planet == SolarBody::Venus;
            for (int apart = 0; apart < 2; ++apart) {
                // The planet and the Earth in line with the Sun: the same heliocentric
                // longitude (an outer planet's opposition, an inner one's inferior
                // conjunction), or opposite ones (the conjunction beyond the Sun).
                const auto g = [&](double t) {
                    return Wrapped(Longitude(heliocentric_[int(planet)].At(t)) -
                                   Longitude(heliocentric_[int(SolarBody::Sun)].At(t)) -
                                   apart * kPi);
                };
                for (const Crossing& c : AngleZeros(g, search_.Start, search_.End, 1.0)) {
                    SkyEvent e;
                    e.What = !inner && !apart ? SkyEvent::Kind::Opposition
                                              : SkyEvent::Kind::SolarConjunction;
                    e.Time = c.Time;
                    e.Body = planet;
                    e.Value = Norm(At(planet, c.Time)) / kAuKm;
                    e.Inferior = inner && !apart;
                    events_.push_back(e);
                }
            }
        }
    }

    void Elongations() {
        for (SolarBody planet : {SolarBody::Mercury, SolarBody::Venus}) {
            const auto elongation = [&](double t) {
                return Separation(At(planet, t), At(SolarBody::Sun, t));
            };
            for (double t : Extrema(elongation, search_.Start, search_.End, 1.0, true)) {
                SkyEvent e;
                e.What = SkyEvent::Kind::GreatestElongation;
                e.Time = t;
                e.Body = planet;
                e.Value = elongation(t) * ERFA_DR2D;
                e.East = Wrapped(Lon(planet, t) - Lon(SolarBody::Sun, t)) > 0;
                events_.push_back(e);
            }
        }
    }

    // Two objects at the same ecliptic longitude and closer than the limit.
    void Conjunction(const std::function<Vec(double)>& a, const std::function<Vec(double)>& b,
                     double step, SkyEvent pattern) {
        const auto g = [&](double t) { return Wrapped(Longitude(a(t)) - Longitude(b(t))); };
        for (const Crossing& c : AngleZeros(g, search_.Start, search_.End, step)) {
            const double separation = Separation(a(c.Time), b(c.Time)) * ERFA_DR2D;
            if (separation >= kConjunctionLimitDegrees)
                continue;
            SkyEvent e = pattern;
            e.What = SkyEvent::Kind::Conjunction;
            e.Time = c.Time;
            e.Value = separation;
            e.North = Latitude(a(c.Time)) > Latitude(b(c.Time));
            events_.push_back(e);
        }
    }

    void Conjunctions() {
        std::vector<SolarBody> movers = {SolarBody::Moon};
        movers.insert(movers.end(), std::begin(kPlanets), std::end(kPlanets));
        for (std::size_t i = 0; i < movers.size(); ++i) {
            const SolarBody body = movers[i];
            const auto a = [&](double t) { return At(body, t); };
            const double step = body == SolarBody::Moon ? 0.25 : 1.0;
            SkyEvent pattern;
            pattern.Body = body;
            for (std::size_t j = i + 1; j < movers.size(); ++j) {
                const SolarBody other = movers[j];
                pattern.Other = other;
                Conjunction(
                    a, [&](double t) { return At(other, t); }, step, pattern);
            }
            pattern.Other.reset();
            for (std::size_t s = 0; s < stars_.size(); ++s) {
                pattern.Star = starIndex_[s];
                Conjunction(
                    a, [&](double t) { return stars_[s].At(t); }, step, pattern);
            }
        }
    }

    Vec SunKm(double t, const GeoPlace* place = nullptr) const {
        return EquatorialKm(model_.Body(SolarBody::Sun, t, place));
    }
    Vec MoonKm(double t, const GeoPlace* place = nullptr) const {
        return EquatorialKm(model_.Body(SolarBody::Moon, t, place));
    }

    // The Moon near a node at a syzygy: far from one, no eclipse is possible.
    bool NearNode(double t) const {
        return std::fabs(Latitude(At(SolarBody::Moon, t))) < 2.0 * ERFA_DD2R;
    }

    void LunarEclipse(double fullMoon) {
        if (!NearNode(fullMoon))
            return;
        // The Moon's distance from the axis of the Earth's shadow, and the shadow's radii at
        // the Moon's distance (km).
        struct Shadow {
            double offAxis, umbra, penumbra;
        };
        const auto shadow = [&](double t) {
            const Vec sun = SunKm(t), moon = MoonKm(t);
            const double sunDistance = Norm(sun);
            const Vec axis = (-1.0 / sunDistance) * sun;
            const double along = Dot(moon, axis);
            return Shadow{
                Norm(moon - along * axis),
                kShadowingEarthKm - (kSunRadiusKm - kShadowingEarthKm) * along / sunDistance,
                kShadowingEarthKm + (kSunRadiusKm + kShadowingEarthKm) * along / sunDistance};
        };
        const double greatest = Minimum([&](double t) { return shadow(t).offAxis; },
                                        fullMoon - 0.25, fullMoon + 0.25, kSecond);
        const Shadow s = shadow(greatest);
        const double penumbral = (s.penumbra + kMoonRadiusKm - s.offAxis) / (2 * kMoonRadiusKm);
        const double umbral = (s.umbra + kMoonRadiusKm - s.offAxis) / (2 * kMoonRadiusKm);
        if (penumbral <= 0 || !Inside(greatest))
            return;
        SkyEvent e;
        e.What = SkyEvent::Kind::LunarEclipse;
        e.Time = greatest;
        e.Eclipse = umbral >= 1  ? EclipseKind::Total
                    : umbral > 0 ? EclipseKind::Partial
                                 : EclipseKind::Penumbral;
        e.Value = umbral;
        e.PenumbralMagnitude = penumbral;
        // The contacts where the Moon's limb meets the edge of a shadow: `reach` is how far
        // inside it the limb is, positive between the contacts.
        const auto contacts = [&](const std::function<double(double)>& reach, double& begin,
                                  double& end) {
            begin = Root(reach, greatest - 0.3, greatest, kSecond);
            end = Root(reach, greatest, greatest + 0.3, kSecond);
        };
        contacts(
            [&](double t) {
                const Shadow h = shadow(t);
                return h.penumbra + kMoonRadiusKm - h.offAxis;
            },
            e.PenumbralBegin, e.PenumbralEnd);
        if (e.Eclipse != EclipseKind::Penumbral) {
            double b = 0, f = 0;
            contacts(
                [&](double t) {
                    const Shadow h = shadow(t);
                    return h.umbra + kMoonRadiusKm - h.offAxis;
                },
                b, f);
            e.PartialBegin = b;
            e.PartialEnd = f;
        }
        if (search_.Place) {
            const ApparentPlace moon = model_.Body(SolarBody::Moon, greatest, search_.Place);
            e.MoonUp = moon.Altitude > model_.HorizonAltitude(SolarBody::Moon, moon);
        }
        if (e.Eclipse == EclipseKind::Total) {
            double b = 0, f = 0;
            contacts(
                [&](double t) {
                    const Shadow h = shadow(t);
                    return h.umbra - kMoonRadiusKm - h.offAxis;
                },
                b, f);
            e.TotalBegin = b;
            e.TotalEnd = f;
        }
        events_.push_back(e);
    }

    void SolarEclipse(double newMoon) {
        if (!NearNode(newMoon))
            return;
        // The Moon's shadow in a frame where the Earth is a sphere of its equatorial radius
        // (the polar axis stretched by the flattening): the axis's distance from the Earth's
        // centre, and the distance along the axis from the Moon to its point nearest the
        // centre.
        constexpr double stretch = 1.0 / (1.0 - kEarthFlattening);
        struct Axis {
            Vec moon, direction;
            double offCentre, along, sunToMoon;
        };
        const auto axis = [&](double t) {
            Vec sun = SunKm(t), moon = MoonKm(t);
            sun.z *= stretch;
            moon.z *= stretch;
            const Vec ray = moon - sun;
            const double length = Norm(ray);
            const Vec direction = (1.0 / length) * ray;
            const double along = -Dot(moon, direction);
            return Axis{moon, direction, Norm(moon + along * direction), along, length};
        };
        const double greatest = Minimum([&](double t) { return axis(t).offCentre; }, newMoon - 0.25,
                                        newMoon + 0.25, kSecond);
        const Axis a = axis(greatest);
        const double penumbra =
            kMoonRadiusKm + (kSunRadiusKm + kMoonRadiusKm) * a.along / a.sunToMoon;
        if (a.offCentre >= kEarthEquatorKm + penumbra || !Inside(greatest))
            return;
        SkyEvent e;
        e.What = SkyEvent::Kind::SolarEclipse;
        e.Time = greatest;
        e.Eclipse = EclipseKind::Partial;
        if (a.offCentre < kEarthEquatorKm) {
            const double toSurface =
                a.along - std::sqrt(kEarthEquatorKm * kEarthEquatorKm - a.offCentre * a.offCentre);
            const double umbra =
                kMoonRadiusKm - (kSunRadiusKm - kMoonRadiusKm) * toSurface / a.sunToMoon;
            e.Eclipse = umbra > 0 ? EclipseKind::Total : EclipseKind::Annular;
            Vec where = a.moon + toSurface * a.direction;
            where.z /= stretch;
            const GeoPlace greenwich{0, 0};
            const double sidereal =
                model_.Body(SolarBody::Sun, greatest, &greenwich).SiderealHours * 15 * ERFA_DD2R;
            const double geocentric = std::atan2(where.z, std::hypot(where.x, where.y));
            const double geodetic = std::atan(std::tan(geocentric) * stretch * stretch);
            e.Centre =
                GeoPlace{Wrapped(Longitude(where) - sidereal) * ERFA_DR2D, geodetic * ERFA_DR2D};
        }
        e.Value = a.offCentre / kEarthEquatorKm;
        if (search_.Place)
            e.Local = Seen(*search_.Place, greatest);
        events_.push_back(e);
    }

    // The eclipse as seen from a place, near the greatest eclipse on Earth.
    LocalEclipse Seen(const GeoPlace& place, double nearby) const {
        struct Discs {
            double apart, sun, moon; // the centres' separation, the semi-diameters (radians)
            double sunAltitude;      // above the horizon of the Sun's upper limb, radians
        };
        const auto discs = [&](double t) {
            const ApparentPlace s = model_.Body(SolarBody::Sun, t, &place);
            const ApparentPlace m = model_.Body(SolarBody::Moon, t, &place);
            return Discs{Separation(EquatorialKm(s), EquatorialKm(m)), s.SemiDiameter,
                         m.SemiDiameter, s.Altitude - model_.HorizonAltitude(SolarBody::Sun, s)};
        };
        constexpr double sweep = 10.0 / 1440;
        double best = nearby - 0.3;
        double bestApart = discs(best).apart;
        for (double t = best + sweep; t <= nearby + 0.3; t += sweep) {
            const double apart = discs(t).apart;
            if (apart < bestApart) {
                best = t;
                bestApart = apart;
            }
        }
        LocalEclipse seen;
        const double greatest =
            Minimum([&](double t) { return discs(t).apart; }, best - sweep, best + sweep, kSecond);
        const Discs g = discs(greatest);
        if (g.apart >= g.sun + g.moon)
            return seen;
        seen.Greatest = greatest;
        seen.Magnitude = (g.sun + g.moon - g.apart) / (2 * g.sun);
        seen.Obscuration = Overlap(g.apart, g.sun, g.moon) / (kPi * g.sun * g.sun);
        seen.SunAltitude =
            (g.sunAltitude + model_.HorizonAltitude(
                                 SolarBody::Sun, model_.Body(SolarBody::Sun, greatest, &place))) *
            ERFA_DR2D;
        seen.Kind = g.apart < std::fabs(g.moon - g.sun)
                        ? (g.moon > g.sun ? EclipseKind::Total : EclipseKind::Annular)
                        : EclipseKind::Partial;
        const auto overlap = [&](double t) {
            const Discs d = discs(t);
            return d.sun + d.moon - d.apart;
        };
        // The contacts lie within a few hours of the greatest.
        seen.Begin = Root(overlap, greatest - 0.3, greatest, kSecond);
        seen.End = Root(overlap, greatest, greatest + 0.3, kSecond);
        if (seen.Kind != EclipseKind::Partial) {
            const auto inside = [&](double t) {
                const Discs d = discs(t);
                return std::fabs(d.moon - d.sun) - d.apart;
            };
            seen.CentralBegin = Root(inside, greatest - 0.05, greatest, kSecond);
            seen.CentralEnd = Root(inside, greatest, greatest + 0.05, kSecond);
        }
        seen.SunUpAtBegin = discs(seen.Begin).sunAltitude > 0;
        seen.SunUpAtEnd = discs(seen.End).sunAltitude > 0;
        seen.Seen = seen.SunUpAtBegin || seen.SunUpAtEnd || g.sunAltitude > 0;
        for (double t = seen.Begin; !seen.Seen && t < seen.End; t += sweep)
            seen.Seen = discs(t).sunAltitude > 0;
        return seen;
    }

    // The area two discs of radii r1 and r2 with centres d apart have in common.
    static double Overlap(double d, double r1, double r2) {
        if (d >= r1 + r2)
            return 0;
        if (d <= std::fabs(r1 - r2))
            return kPi * std::pow(std::min(r1, r2), 2);
        const double a1 = std::acos((d * d + r1 * r1 - r2 * r2) / (2 * d * r1));
        const double a2 = std::acos((d * d + r2 * r2 - r1 * r1) / (2 * d * r2));
        return r1 * r1 * (a1 - std::sin(2 * a1) / 2) + r2 * r2 * (a2 - std::sin(2 * a2) / 2);
    }

    const SkyModel& model_;
    const EventSearch& search_;
    std::vector<Track> tracks_;
    std::vector<Track> heliocentric_; // the Earth in the Sun's place, the Moon's unused
    std::vector<Track> stars_;
    std::vector<int> starIndex_; // each track's star in the search's list
    std::vector<SkyEvent> events_;
};

} // namespace

std::vector<SkyEvent> FindSkyEvents(const SkyModel& model, const EventSearch& search) {
    if (!(search.End > search.Start))
        return {};
    return Searcher(model, search).Run();
}
