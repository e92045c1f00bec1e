#include "cli/sky_places.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <numbers>

#include "astro/angles.h"
#include "astro/calendar.h"
#include "astro/coordinates.h"
#include "astro/precise_sky.h"
#include "astro/sun_moon.h"
#include "cli/observer.h"

namespace {

class Method final : public SkyModel {
  public:
    ApparentPlace Body(SolarBody body, double dayNumber, const GeoPlace* place) const override {
        SkyObject object;
        object.What = body == SolarBody::Sun    ? SkyObject::Kind::Sun
                      : body == SolarBody::Moon ? SkyObject::Kind::Moon
                                                : SkyObject::Kind::Planet;
        object.Number = int(body) - int(SolarBody::Moon);
        double ra = 0, dec = 0;
        SkyObjectPosition(object, dayNumber, ra, dec);
        return Placed(ra, dec, dayNumber, place);
    }

    ApparentPlace Fixed(double rightAscension, double declination, double dayNumber,
                        const GeoPlace* place) const override {
        return Placed(rightAscension, declination, dayNumber, place);
    }

    double HorizonAltitude(std::optional<SolarBody> body, const ApparentPlace&) const override {
        // -34′ for the refraction; less the Sun's semi-diameter (16′); for the Moon, whose
        // place is geocentric, raised by its parallax less the refraction and its semi-diameter
        // (0.7275 of a mean parallax of 57′).
        if (body == SolarBody::Sun)
            return DegToRad(-(34.0 + 16.0) / 60.0);
        if (body == SolarBody::Moon)
            return DegToRad(0.7275 * (57.0 / 60.0) - 34.0 / 60.0);
        return DegToRad(-34.0 / 60.0);
    }

    double MoonPhase(double dayNumber) const override {
        std::uint16_t year = 0;
        std::uint8_t month = 0;
        double day = 0;
        DateOfDayNumber(dayNumber, year, month, day);
        float ra = 0, dec = 0, phase = 0;
        MoonPosition(year, month, float(day), ra, dec, phase);
        return phase;
    }

  private:
    static ApparentPlace Placed(double ra, double dec, double dayNumber, const GeoPlace* place) {
        ApparentPlace a;
        a.RightAscension = NormalizeRadians(ra);
        a.Declination = dec;
        if (!place)
            return a;
        a.SiderealHours = LocalSiderealHours(dayNumber, place->LongitudeDegrees);
        double azimuth = 0, altitude = 0; // the azimuth from the south toward the west
        EquatorialToHorizontal(ra, dec, DegToRad(place->LatitudeDegrees), a.SiderealHours, azimuth,
                               altitude);
        a.Altitude = a.SeenAltitude = altitude;
        a.Azimuth = NormalizeRadians(azimuth + DegToRad(180.0));
        a.HourAngle = std::remainder(DegToRad(15.0 * a.SiderealHours) - ra, 2 * std::numbers::pi);
        return a;
    }
};

} // namespace

const SkyModel& MethodSkyModel() {
    static const Method method;
    return method;
}

const SkyModel& PreciseSkyModel() {
    static const std::unique_ptr<SkyModel> precise = MakePreciseSkyModel();
    return *precise;
}

std::optional<SolarBody> BodyOf(const SkyObject& object) {
    switch (object.What) {
    case SkyObject::Kind::Sun:
        return SolarBody::Sun;
    case SkyObject::Kind::Moon:
        return SolarBody::Moon;
    case SkyObject::Kind::Planet:
        return PlanetBody(object.Number);
    default:
        return std::nullopt;
    }
}

ApparentPlace PlaceOf(const SkyModel& model, const SkyObject& object, double dayNumber,
                      const GeoPlace* place) {
    if (const std::optional<SolarBody> body = BodyOf(object))
        return model.Body(*body, dayNumber, place);
    if (object.Motion)
        return model.Star(object.RightAscension, object.Declination, *object.Motion, dayNumber,
                          place);
    return model.Fixed(object.RightAscension, object.Declination, dayNumber, place);
}

void WarnOutsideKnownDeltaT(const char* command, double first, double last) {
    constexpr int kFirstYear = 1600, kLastYear = 2200;
    std::uint16_t firstYear = 0, lastYear = 0;
    std::uint8_t month = 0;
    double day = 0;
    DateOfDayNumber(std::floor(first), firstYear, month, day);
    DateOfDayNumber(std::floor(last), lastYear, month, day);
    const int outside = firstYear < kFirstYear ? firstYear : lastYear > kLastYear ? lastYear : 0;
    if (outside == 0)
        return;
    std::fprintf(stderr,
                 "noxsky: warning: %s: Delta T, the Earth's slowing rotation, is known for the "
                 "years %d to %d; for %d it is extrapolated, and the precise times and places "
                 "may be off by minutes or more\n",
                 command, kFirstYear, kLastYear, outside);
}
