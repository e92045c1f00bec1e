// Where a body or a fixed object stands, asked of a model of the sky. Two models answer: the
// program's own method (the positions the map draws, J2000 catalogue places, mean sidereal time,
// no refraction) and the precise one (apparent places of date on ERFA, precise_sky.h). Whoever
// asks holds a `const SkyModel&` and does not care which one answers.
//
// Instants are modified Julian dates in universal time (calendar.h's DayNumber); angles are
// radians.
#pragma once

#include <memory>
#include <optional>

enum class SolarBody { Sun, Moon, Mercury, Venus, Mars, Jupiter, Saturn, Uranus, Neptune };

// The body of planet index 1..7 (Mercury..Neptune).
constexpr SolarBody PlanetBody(int planet) {
    return SolarBody(int(SolarBody::Moon) + planet);
}

// An observer on the ground (the model's figure of the Earth), degrees east and north.
struct GeoPlace {
    double LongitudeDegrees = 0;
    double LatitudeDegrees = 0;
};

struct ApparentPlace {
    double RightAscension = 0; // 0..2π
    double Declination = 0;
    double DistanceAu = 0;   // 0 for a star or deep-sky object, or where the model has none
    double SemiDiameter = 0; // of the Sun's and the Moon's discs where the model has them
    // With a place only:
    double SiderealHours = 0; // the local sidereal time the sky turns by, 0..24
    double HourAngle = 0;     // -π..π, growing toward the west
    double Altitude = 0;      // geometric: without refraction
    double SeenAltitude = 0;  // with the model's refraction (the method has none)
    double Azimuth = 0;       // from north through east, 0..2π
};

// A star's place from a precise list, at the epoch J2000 on the J2000 equator and equinox, and
// its motion (radians; radians a year).
struct StarPlace {
    double RightAscension = 0;
    double Declination = 0;
    double MotionRa = 0; // times the cosine of the declination
    double MotionDec = 0;
    double Parallax = 0;
};

class SkyModel {
  public:
    virtual ~SkyModel() = default;
    // The Sun, the Moon or a planet at an instant: geocentric, or topocentric with a place.
    virtual ApparentPlace Body(SolarBody body, double dayNumber, const GeoPlace* place) const = 0;
    // A star or deep-sky object from its J2000 catalogue place.
    virtual ApparentPlace Fixed(double rightAscension, double declination, double dayNumber,
                                const GeoPlace* place) const = 0;
    // A star with its motion: `place` is its J2000 place at the epoch J2000 from a precise list
    // (radians), with its proper motion (right ascension times the cosine of the declination,
    // and declination, radians a year) and parallax (radians). The default takes the star at
    // its catalogue place, as Fixed does.
    virtual ApparentPlace Star(double rightAscension, double declination, const StarPlace& place,
                               double dayNumber, const GeoPlace* observer) const {
        (void)place;
        return Fixed(rightAscension, declination, dayNumber, observer);
    }
    // The geometric altitude at which the object (a body, or nothing for a fixed object) rises
    // and sets, for its place at that moment.
    virtual double HorizonAltitude(std::optional<SolarBody> body,
                                   const ApparentPlace& place) const = 0;
    // The Moon's illuminated fraction, negative while it wanes.
    virtual double MoonPhase(double dayNumber) const = 0;
    // A model to ask many times about the instants between `start` and `end` (modified Julian
    // dates, universal time), whose places are this one's to well under a milliarcsecond and
    // come faster; null where this model is as fast already.
    virtual std::unique_ptr<SkyModel> ForSpan(double start, double end) const {
        (void)start;
        (void)end;
        return nullptr;
    }
};
