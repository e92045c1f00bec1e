// The view operations of MapState. Every stored angle and scale, and every intermediate, is
// single precision; the decimal constants are float literals of the decimals the program uses
// (3.1415927 for pi, 6.2831853 for a turn).
#include "scene/map_state.h"

#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707963f;
constexpr float kTwoPi = 6.2831853f;
constexpr double kDegree = 3.14159265358979323846 / 180.0;
// A centre closer to a pole than kPoleMargin is set to kPoleLimit, a full degree from it.
constexpr float kPoleMargin = static_cast<float>(0.99 * kDegree);
constexpr float kPoleLimit = static_cast<float>(89.0 * kDegree);

float WrapOnce(float ra) {
    if (ra > kTwoPi) {
        return ra - kTwoPi;
    }
    if (ra < 0.0f) {
        return ra + kTwoPi;
    }
    return ra;
}

} // namespace

void MapState::SetView(float ra, float dec, float field, int screenWidth) {
    centreRA_ = ra;
    centreDec_ = dec;
    ClampPole();
    UpdateCentreTerms();
    field_ = field;
    UpdateScale(screenWidth);
    changes_ |= kViewChanged;
}

void MapState::PanView(float dRA, float dDec) {
    centreDec_ = centreDec_ + dDec;
    ClampPole();
    UpdateCentreTerms();
    centreRA_ = WrapOnce(centreRA_ + dRA);
    changes_ |= kViewChanged;
}

void MapState::ZoomView(float factor, int screenWidth) {
    field_ = field_rule::Zoomed(field_, factor);
    UpdateScale(screenWidth);
    changes_ |= kViewChanged;
}

void MapState::SetPlace(float longitude, float latitude) {
    longitude_ = longitude;
    latitude_ = latitude;
    changes_ |= kPlaceChanged;
}

void MapState::SetDate(std::uint16_t year, std::uint16_t month, std::uint16_t day) {
    year_ = year;
    month_ = month;
    day_ = day;
    changes_ |= kTimeStepped;
}

void MapState::SetTime(std::uint16_t hour, std::uint16_t minute) {
    hour_ = hour;
    minute_ = minute;
    changes_ |= kTimeStepped;
}

void MapState::SetStep(std::uint16_t days, std::uint16_t months, std::uint16_t years) {
    stepDays_ = days;
    stepMonths_ = months;
    stepYears_ = years;
}

void MapState::SetLayers(const LayerToggles& layers) {
    layers_ = layers;
    changes_ |= kLayersChanged;
}

void MapState::ClampPole() {
    // A declination beyond a full half turn (a dialog accepts any number of degrees) is first
    // brought back by whole turns, which names the same point, so that the single reflection
    // below always lands within the poles.
    if (std::isfinite(centreDec_) && std::fabs(centreDec_) > kPi) {
        centreDec_ = std::remainder(centreDec_, kTwoPi);
    }
    if (centreDec_ > kHalfPi) {
        centreDec_ = kPi - centreDec_;
        centreRA_ = centreRA_ + kPi;
        if (centreRA_ > kTwoPi) {
            centreRA_ = centreRA_ - kTwoPi;
        }
    } else if (centreDec_ < -kHalfPi) {
        centreDec_ = -kPi - centreDec_;
        centreRA_ = centreRA_ + kPi;
        if (centreRA_ > kTwoPi) {
            centreRA_ = centreRA_ - kTwoPi;
        }
    }
    if (std::fabs(std::fabs(centreDec_) - kHalfPi) < kPoleMargin) {
        centreDec_ = centreDec_ > 0.0f ? kPoleLimit : -kPoleLimit;
    }
}

void MapState::UpdateCentreTerms() {
    cosCentreDec_ = std::cos(centreDec_);
    sinCentreDec_ = std::sin(centreDec_);
}

void MapState::UpdateScale(int screenWidth) {
    // One way for every path that sets the field: the sine over the cosine, in single precision.
    const float tanField = std::sin(field_) / std::cos(field_);
    const int halfWidth = screenWidth >> 1;
    scaleX_ = static_cast<float>(halfWidth) / tanField;
    scaleY_ = scaleX_;
}
