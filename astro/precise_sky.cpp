#include "astro/precise_sky.h"

#include <erfa.h>
#include <erfam.h>

#include <libnova/jupiter.h>
#include <libnova/lunar.h>
#include <libnova/mars.h>
#include <libnova/neptune.h>
#include <libnova/saturn.h>
#include <libnova/uranus.h>
#include <libnova/vsop87.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "astro/delta_t.h"

namespace {

constexpr double kMjdZero = ERFA_DJM0;    // Julian date of modified Julian date 0
constexpr double kSunRadiusKm = 695700.0; // IAU 2015 nominal solar radius
// The Moon's radius for its disc's limb: the almanacs' ratio k = 0.2725076 of the Earth's
// equatorial radius (6378.137 km); the mean radius, 1737.4 km, sets it 0.4″ too low.
constexpr double kMoonRadiusKm = 0.2725076 * 6378.137;
constexpr double kRefractionAtHorizon = 34.0 / 60.0 * ERFA_DD2R;
constexpr double kEarthRotation = 7.292115e-5 * ERFA_DAYSEC; // radians a day

struct Vector {
    double v[3] = {0, 0, 0};
};

Vector Sum(const Vector& a, const Vector& b) {
    Vector r;
    eraPpp(const_cast<double*>(a.v), const_cast<double*>(b.v), r.v);
    return r;
}

Vector Difference(const Vector& a, const Vector& b) {
    Vector r;
    eraPmp(const_cast<double*>(a.v), const_cast<double*>(b.v), r.v);
    return r;
}

Vector Of(const double p[3]) {
    Vector r;
    eraCp(const_cast<double*>(p), r.v);
    return r;
}

// The Sun's and the Earth's barycentric positions and velocities (au, au/d, ICRS axes) at an
// instant of TT.
struct EarthState {
    double tt = 0;
    Vector sun, sunVelocity;
    Vector earth, earthVelocity;

    EarthState() = default;
    explicit EarthState(double at) : tt(at) {
        double pvh[2][3], pvb[2][3];
        eraEpv00(kMjdZero, tt, pvh, pvb);
        earth = Of(pvb[0]);
        earthVelocity = Of(pvb[1]);
        sun = Difference(earth, Of(pvh[0]));
        sunVelocity = Difference(earthVelocity, Of(pvh[1]));
    }

    // The Sun and the Earth a light time earlier, moved along their velocities: over hours
    // their paths bend by metres.
    Vector SunAt(double when) const { return Moved(sun, sunVelocity, when - tt); }
    Vector EarthAt(double when) const { return Moved(earth, earthVelocity, when - tt); }

    static Vector Moved(const Vector& p, const Vector& v, double days) {
        Vector r;
        for (int i = 0; i < 3; ++i)
            r.v[i] = p.v[i] + v.v[i] * days;
        return r;
    }
};

// A planet's heliocentric position (au, ICRS axes) at an instant of TT. Mercury and Venus come
// from ERFA's eraPlan94, whose planets are heliocentric on the J2000 mean equator and equinox
// (the ICRS within 0.02″) and good to a few arcseconds there. From Mars outward its errors grow
// (17″ to 86″ heliocentric over 1800-2050, more after, and Mars's is tripled as seen from the
// Earth near opposition), so those come from libnova's VSOP87 series (P. Bretagnon and
// G. Francou, Astron. Astrophys. 202, 309 (1988)): the heliocentric ecliptic longitude,
// latitude and distance on the J2000 ecliptic and equinox (FK5), turned onto the ICRS's equator
// with the IAU 2006 obliquity of J2000.
Vector Heliocentric(int planet, double tt) {
    double pv[2][3];
    if (planet <= 2) {
        eraPlan94(kMjdZero, tt, planet, pv);
        return Of(pv[0]);
    }
    using Theory = void (*)(double, ln_helio_posn*);
    static constexpr Theory kTheories[] = {ln_get_mars_helio_coords, ln_get_jupiter_helio_coords,
                                           ln_get_saturn_helio_coords, ln_get_uranus_helio_coords,
                                           ln_get_neptune_helio_coords};
    const double jd = kMjdZero + tt;
    ln_helio_posn h{};
    kTheories[planet - 3](jd, &h);
    ln_vsop87_to_fk5(&h, jd);
    double ecliptic[3], rotation[3][3];
    eraS2p(h.L * ERFA_DD2R, h.B * ERFA_DD2R, h.R, ecliptic);
    eraEcm06(ERFA_DJ00, 0.0, rotation); // ICRS to the ecliptic of J2000
    Vector icrs;
    eraTrxp(rotation, ecliptic, icrs.v);
    return icrs;
}

// The Moon's geocentric position (au, ICRS axes) at an instant of TT, from libnova's full ELP
// 2000-82B series (M. Chapront-Touzé and J. Chapront), on the J2000 ecliptic and equinox, turned
// onto the ICRS's equator: within an arc second where ERFA's eraMoon98 (Meeus's abridged
// series) is off by up to ten.
// The series' terms smaller than this (radians; kilometres for the distance) are left out: the
// sum then moves by at most 0.11″ (0.2 km) over 1900-2100 from the whole series and comes
// fourteen times faster (0.1 ms a place, against 1.4 ms), which a year's search of events needs.
constexpr double kMoonSeriesTruncation = 1e-8;

Vector MoonGeocentric(double tt) {
    ln_rect_posn moon{};
    ln_get_lunar_geo_posn(kMjdZero + tt, &moon, kMoonSeriesTruncation);
    double ecliptic[3] = {moon.X * 1000.0 / ERFA_DAU, moon.Y * 1000.0 / ERFA_DAU,
                          moon.Z * 1000.0 / ERFA_DAU};
    double rotation[3][3];
    eraEcm06(ERFA_DJ00, 0.0, rotation);
    Vector icrs;
    eraTrxp(rotation, ecliptic, icrs.v);
    return icrs;
}

// What changes slowly with time and every place at an instant needs: the Earth's and the Sun's
// motion, the turn from the GCRS to the true equator and equinox of date, and the apparent
// sidereal time less the Earth rotation angle (the equation of the origins, with its sign).
struct SlowState {
    double tt = 0;
    EarthState earth;
    double npb[3][3] = {};
    double gastLessEra = 0; // radians, -π..π
};

SlowState SlowStateAt(double ut, double tt) {
    SlowState s;
    s.tt = tt;
    s.earth = EarthState(tt);
    // The IAU 2006 precession with the IAU 2000B nutation (within a milliarcsecond of the full
    // 2000A series and twenty times faster), as Fukushima-Williams angles.
    double gamma = 0, phi = 0, psi = 0, epsilon = 0, dpsi = 0, deps = 0;
    eraPfw06(kMjdZero, tt, &gamma, &phi, &psi, &epsilon);
    eraNut00b(kMjdZero, tt, &dpsi, &deps);
    eraFw2m(gamma, phi, psi + dpsi, epsilon + deps, s.npb);
    const double gast = eraGst06(kMjdZero, ut, kMjdZero, tt, s.npb);
    s.gastLessEra = eraAnpm(gast - eraEra00(kMjdZero, ut));
    return s;
}

// Everything about the observer at one instant that every object's place needs.
struct Observer {
    double ut = 0, tt = 0;
    EarthState earth;
    double npb[3][3];         // GCRS to the true equator and equinox of date
    Vector position;          // barycentric, au
    Vector velocity;          // barycentric, au/d
    Vector sun;               // the Sun's barycentric position
    double siderealHours = 0; // local apparent sidereal time (Greenwich without a place)
    double latitude = 0;      // radians
    bool onTheGround = false;

    Observer(double dayNumber, const GeoPlace* place)
        : Observer(dayNumber, place,
                   SlowStateAt(dayNumber, dayNumber + DeltaTSeconds(dayNumber) / ERFA_DAYSEC)) {}

    Observer(double dayNumber, const GeoPlace* place, const SlowState& slow)
        : ut(dayNumber), tt(slow.tt), earth(slow.earth) {
        std::copy(&slow.npb[0][0], &slow.npb[0][0] + 9, &npb[0][0]);
        position = earth.earth;
        velocity = earth.earthVelocity;
        sun = earth.sun;
        const double gast = eraAnp(eraEra00(kMjdZero, ut) + slow.gastLessEra);
        siderealHours = gast * ERFA_DR2D / 15.0;
        if (!place)
            return;
        onTheGround = true;
        latitude = place->LatitudeDegrees * ERFA_DD2R;
        const double longitude = place->LongitudeDegrees * ERFA_DD2R;
        siderealHours = eraAnp(gast + longitude) * ERFA_DR2D / 15.0;
        // The place on the rotating Earth (WGS84, sea level), turned by the apparent sidereal
        // time into the true equator and equinox of date (polar motion left out: under 0.5″
        // of the Earth's surface), then into the GCRS; its velocity is the rotation's.
        double itrs[3];
        eraGd2gc(ERFA_WGS84, longitude, latitude, 0.0, itrs);
        double ofDate[3] = {itrs[0] * std::cos(gast) - itrs[1] * std::sin(gast),
                            itrs[0] * std::sin(gast) + itrs[1] * std::cos(gast), itrs[2]};
        double spin[3] = {-kEarthRotation * ofDate[1], kEarthRotation * ofDate[0], 0.0};
        double p[3], v[3];
        eraTrxp(npb, ofDate, p);
        eraTrxp(npb, spin, v);
        for (int i = 0; i < 3; ++i) {
            position.v[i] += p[i] / ERFA_DAU;
            velocity.v[i] += v[i] / ERFA_DAU;
        }
    }

    // The apparent place of date of a direction (unit vector, ICRS axes) seen from here,
    // aberration applied; with `deflect` also the Sun's light deflection (for objects far
    // beyond the solar system).
    ApparentPlace PlaceOf(Vector direction, bool deflect) const {
        Vector fromSun = Difference(position, sun);
        double sunDistance = 0, e[3];
        eraPn(fromSun.v, &sunDistance, e);
        if (deflect)
            eraLdsun(direction.v, e, sunDistance, direction.v);
        double beta[3];
        eraSxp(1.0 / ERFA_DC, const_cast<double*>(velocity.v), beta);
        const double bm1 = std::sqrt(1.0 - eraPdp(beta, beta));
        double aberrated[3], apparent[3];
        eraAb(direction.v, beta, sunDistance, bm1, aberrated);
        eraRxp(const_cast<double(*)[3]>(npb), aberrated, apparent);
        ApparentPlace a;
        double ra = 0, dec = 0;
        eraC2s(apparent, &ra, &dec);
        a.RightAscension = eraAnp(ra);
        a.Declination = dec;
        if (onTheGround) {
            a.SiderealHours = siderealHours;
            a.HourAngle = eraAnpm(siderealHours * 15.0 * ERFA_DD2R - a.RightAscension);
            double azimuth = 0, altitude = 0;
            eraHd2ae(a.HourAngle, a.Declination, latitude, &azimuth, &altitude);
            a.Azimuth = azimuth;
            a.Altitude = altitude;
            a.SeenAltitude = altitude + StandardRefraction(altitude);
        }
        return a;
    }
};

class PreciseSkyModel : public SkyModel {
  public:
    ApparentPlace Body(SolarBody body, double dayNumber, const GeoPlace* place) const override {
        const Observer here = ObserverAt(dayNumber, place);
        // Light time: where the body was when the light now arriving left it, from its
        // distance now and then again from its distance then (a third round would move the
        // light time by milliseconds).
        Vector seen;
        double distance = 0, lightTime = 0;
        for (int i = 0; i < 2; ++i) {
            const double then = here.tt - lightTime;
            seen = Difference(body == SolarBody::Moon ? Sum(here.earth.EarthAt(then), MoonAt(then))
                              : body == SolarBody::Sun
                                  ? here.earth.SunAt(then)
                                  : Sum(here.earth.SunAt(then), PlanetAt(int(body) - 1, then)),
                              here.position);
            distance = eraPm(seen.v);
            lightTime = distance / ERFA_DC;
        }
        Vector direction;
        eraSxp(1.0 / distance, seen.v, direction.v);
        ApparentPlace a = here.PlaceOf(direction, false);
        a.DistanceAu = distance;
        const double radiusKm = body == SolarBody::Sun    ? kSunRadiusKm
                                : body == SolarBody::Moon ? kMoonRadiusKm
                                                          : 0.0;
        a.SemiDiameter = std::asin(radiusKm / (distance * ERFA_DAU / 1000.0));
        return a;
    }

    ApparentPlace Fixed(double rightAscension, double declination, double dayNumber,
                        const GeoPlace* place) const override {
        const Observer here = ObserverAt(dayNumber, place);
        Vector direction;
        eraS2c(rightAscension, declination, direction.v);
        return here.PlaceOf(direction, true);
    }

    ApparentPlace Star(double, double, const StarPlace& star, double dayNumber,
                       const GeoPlace* place) const override {
        const Observer here = ObserverAt(dayNumber, place);
        // The place moved along the proper motion from J2000 to the instant, and seen from the
        // observer's place in the solar system (the parallax); no radial velocity is known.
        const double cosDec = std::cos(star.Declination);
        const double motionInRa = cosDec > 1e-12 ? star.MotionRa / cosDec : 0.0;
        const double years = (here.tt - (ERFA_DJ00 - kMjdZero)) / ERFA_DJY;
        Vector direction;
        eraPmpx(star.RightAscension, star.Declination, motionInRa, star.MotionDec,
                std::fmax(star.Parallax, 0.0) * ERFA_DR2AS, 0.0, years,
                const_cast<double*>(here.position.v), direction.v);
        return here.PlaceOf(direction, true);
    }

    double HorizonAltitude(std::optional<SolarBody> body,
                           const ApparentPlace& place) const override {
        // The upper limb on the refracted horizon; the Moon's parallax is in its topocentric
        // place already.
        return -kRefractionAtHorizon - (body ? place.SemiDiameter : 0.0);
    }

    double MoonPhase(double dayNumber) const override {
        const ApparentPlace moon = Body(SolarBody::Moon, dayNumber, nullptr);
        const ApparentPlace sun = Body(SolarBody::Sun, dayNumber, nullptr);
        double m[3], s[3];
        eraS2p(moon.RightAscension, moon.Declination, moon.DistanceAu, m);
        eraS2p(sun.RightAscension, sun.Declination, sun.DistanceAu, s);
        // The phase angle at the Moon, between the directions to the Sun and to the Earth.
        double toSun[3], toEarth[3];
        eraPmp(s, m, toSun);
        eraSxp(-1.0, m, toEarth);
        const double fraction = (1.0 + std::cos(eraSepp(toSun, toEarth))) / 2.0;
        // Waxing while the Moon's ecliptic longitude runs ahead of the Sun's: the turn from
        // the Sun to the Moon is counter-clockwise about the ecliptic pole of date.
        const double obliquity = eraObl06(kMjdZero, dayNumber);
        double pole[3] = {0.0, -std::sin(obliquity), std::cos(obliquity)};
        double turn[3];
        eraPxp(s, m, turn);
        return eraPdp(turn, pole) >= 0 ? fraction : -fraction;
    }

    std::unique_ptr<SkyModel> ForSpan(double start, double end) const override;

  protected:
    // The Moon's geocentric position at an instant of TT. The series' answer is kept, and an
    // instant seconds from it (the light time's) moves it along the Moon's velocity from
    // eraMoon98 (good to a thousandth: a metre over the light time) instead of summing the
    // series again.
    virtual Vector MoonAt(double tt) const {
        constexpr double kNear = 10.0 / ERFA_DAYSEC;
        if (!moon_ || std::fabs(tt - moon_->tt) > kNear) {
            double pv[2][3];
            eraMoon98(kMjdZero, tt, pv);
            moon_ = MoonState{tt, MoonGeocentric(tt), Of(pv[1])};
        }
        return EarthState::Moved(moon_->position, moon_->velocity, tt - moon_->tt);
    }
    // Planet 1..7's heliocentric position at an instant of TT.
    virtual Vector PlanetAt(int planet, double tt) const { return Heliocentric(planet, tt); }

    // The slow state of the instant asked for last is kept: the bodies of one instant (an
    // ephemeris of nine, the Moon's phase) share it. Not for several threads at once.
    virtual Observer ObserverAt(double dayNumber, const GeoPlace* place) const {
        if (!last_ || last_->first != dayNumber)
            last_.emplace(dayNumber, SlowStateAt(dayNumber, dayNumber + DeltaTSeconds(dayNumber) /
                                                                            ERFA_DAYSEC));
        return Observer(dayNumber, place, last_->second);
    }

  private:
    mutable std::optional<std::pair<double, SlowState>> last_;
    struct MoonState {
        double tt;
        Vector position, velocity; // au, au/d
    };
    mutable std::optional<MoonState> moon_;
};

// The precise model for many instants of a span: the slow state computed at nodes half a day
// apart and interpolated between them (the Earth's and the Sun's positions by their positions
// and velocities, cubic Hermite: within 0.1 km; their velocities, the turn of precession and
// nutation and the equation of the origins linearly: within 0.002″). Instants outside the span
// are computed as the precise model computes them.
class PreciseSpanModel final : public PreciseSkyModel {
  public:
    PreciseSpanModel(double start, double end)
        : first_(std::floor(start / kNodeStep) * kNodeStep),
          nodes_(std::size_t(std::ceil((end - first_) / kNodeStep)) + 2) {}

  protected:
    Observer ObserverAt(double dayNumber, const GeoPlace* place) const override {
        const double at = (dayNumber - first_) / kNodeStep;
        const long k = long(std::floor(at));
        if (!(at >= 0) || std::size_t(k) + 1 >= nodes_.size())
            return Observer(dayNumber, place);
        const SlowState& a = Node(std::size_t(k));
        const SlowState& b = Node(std::size_t(k) + 1);
        const double tt = dayNumber + DeltaTSeconds(dayNumber) / ERFA_DAYSEC;
        const double h = b.tt - a.tt, u = (tt - a.tt) / h;
        SlowState s;
        s.tt = tt;
        s.earth.tt = tt;
        Hermite(a.earth.earth, a.earth.earthVelocity, b.earth.earth, b.earth.earthVelocity, h, u,
                s.earth.earth);
        Hermite(a.earth.sun, a.earth.sunVelocity, b.earth.sun, b.earth.sunVelocity, h, u,
                s.earth.sun);
        for (int i = 0; i < 3; ++i) {
            s.earth.earthVelocity.v[i] =
                Linear(a.earth.earthVelocity.v[i], b.earth.earthVelocity.v[i], u);
            s.earth.sunVelocity.v[i] =
                Linear(a.earth.sunVelocity.v[i], b.earth.sunVelocity.v[i], u);
            for (int j = 0; j < 3; ++j)
                s.npb[i][j] = Linear(a.npb[i][j], b.npb[i][j], u);
        }
        s.gastLessEra = a.gastLessEra + u * eraAnpm(b.gastLessEra - a.gastLessEra);
        return Observer(dayNumber, place, s);
    }

    // The Moon from its positions a quarter of a day apart, and the planets from theirs half a
    // day apart, by the cubic through the four nodes around the instant: the Moon within 0.2 km
    // (0.1″), the planets within metres.
    Vector MoonAt(double tt) const override {
        return Interpolated(moon_, tt, [](double at) { return MoonGeocentric(at); });
    }
    Vector PlanetAt(int planet, double tt) const override {
        return Interpolated(planets_[std::size_t(planet - 1)], tt,
                            [planet](double at) { return Heliocentric(planet, at); });
    }

  private:
    static constexpr double kNodeStep = 0.5; // days

    // Positions at nodes `step` days apart from `first` (TT), computed when first asked for.
    struct Track {
        double step = 0, first = 0;
        mutable std::vector<std::optional<Vector>> nodes;
        Track(double every, double start, double end)
            : step(every), first(std::floor(start / every) * every - every),
              nodes(std::size_t(std::ceil((end - first) / every)) + 3) {}
    };

    template <typename Compute>
    static Vector Interpolated(const Track& track, double tt, Compute compute) {
        const double at = (tt - track.first) / track.step;
        const long k = long(std::floor(at)) - 1;
        if (!(at >= 1) || std::size_t(k) + 3 >= track.nodes.size())
            return compute(tt);
        const double u = at - double(k + 1); // 0..1 between the second and the third node
        // Lagrange's weights for the nodes at -1, 0, 1, 2.
        const double w[4] = {-u * (u - 1) * (u - 2) / 6, (u + 1) * (u - 1) * (u - 2) / 2,
                             -(u + 1) * u * (u - 2) / 2, (u + 1) * u * (u - 1) / 6};
        Vector p;
        for (int n = 0; n < 4; ++n) {
            std::optional<Vector>& node = track.nodes[std::size_t(k + n)];
            if (!node)
                node = compute(track.first + double(k + n) * track.step);
            for (int i = 0; i < 3; ++i)
                p.v[i] += w[n] * node->v[i];
        }
        return p;
    }

    const SlowState& Node(std::size_t k) const {
        if (!nodes_[k]) {
            const double ut = first_ + double(k) * kNodeStep;
            nodes_[k] = SlowStateAt(ut, ut + DeltaTSeconds(ut) / ERFA_DAYSEC);
        }
        return *nodes_[k];
    }

    static double Linear(double a, double b, double u) { return a + (b - a) * u; }

    // The cubic through two positions with their velocities (per day), `h` days apart, at the
    // fraction `u` of the way.
    static void Hermite(const Vector& p0, const Vector& v0, const Vector& p1, const Vector& v1,
                        double h, double u, Vector& out) {
        const double u2 = u * u, u3 = u2 * u;
        const double h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u;
        const double h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
        for (int i = 0; i < 3; ++i)
            out.v[i] = h00 * p0.v[i] + h10 * h * v0.v[i] + h01 * p1.v[i] + h11 * h * v1.v[i];
    }

    double first_;
    mutable std::vector<std::optional<SlowState>> nodes_;
    // In TT, which runs ahead of universal time by ΔT: a day's margin either side.
    Track moon_{0.25, first_ - 1, first_ + double(nodes_.size()) * kNodeStep + 1};
    std::vector<Track> planets_ = std::vector<Track>(
        7, Track(0.5, first_ - 1, first_ + double(nodes_.size()) * kNodeStep + 1));
};

std::unique_ptr<SkyModel> PreciseSkyModel::ForSpan(double start, double end) const {
    if (!(end > start) || !std::isfinite(start) || !std::isfinite(end) || end - start > 1e5)
        return nullptr;
    return std::make_unique<PreciseSpanModel>(start, end);
}

} // namespace

double StandardRefraction(double altitude) {
    // Sæmundsson, Sky and Telescope 72, 70 (1986), as in J. Meeus, Astronomical Algorithms
    // (2nd ed., 1998), eq. 16.4: R = 1.02′ / tan(h + 10.3° / (h + 5.11°)), h the true altitude
    // in degrees.
    const double h = altitude * ERFA_DR2D;
    if (h > 90.0 || h < -90.0)
        return 0.0;
    const double held = std::fmax(h, -1.0);
    double minutes = 1.02 / std::tan((held + 10.3 / (held + 5.11)) * ERFA_DD2R);
    if (h < -1.0)
        minutes *= (h + 90.0) / 89.0;
    return minutes / 60.0 * ERFA_DD2R;
}

HeliocentricPlace PreciseHeliocentric(SolarBody body, double dayNumber) {
    const double tt = dayNumber + DeltaTSeconds(dayNumber) / ERFA_DAYSEC;
    double icrs[3];
    if (body == SolarBody::Sun || body == SolarBody::Moon) {
        double pvh[2][3], pvb[2][3];
        eraEpv00(kMjdZero, tt, pvh, pvb);
        eraCp(pvh[0], icrs);
    } else {
        eraCp(Heliocentric(int(body) - int(SolarBody::Moon), tt).v, icrs);
    }
    double rotation[3][3], ecliptic[3];
    eraEcm06(ERFA_DJ00, 0.0, rotation);
    eraRxp(rotation, icrs, ecliptic);
    return {ecliptic[0], ecliptic[1], ecliptic[2]};
}

std::unique_ptr<SkyModel> MakePreciseSkyModel() {
    return std::make_unique<PreciseSkyModel>();
}
