// The view operations on MapState. Every stored angle and scale, and every intermediate, is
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
constexpr float kMinField = static_cast<float>(1.0 * kDegree);
constexpr float kMaxField = kPi / 3.0f;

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
    CentreRA = ra;
    CentreDec = dec;
    ClampPole();
    CosCentreDec = std::cos(CentreDec);
    SinCentreDec = std::sin(CentreDec);
    Field = field;
    TanField = std::sin(Field) / std::cos(Field);
    UpdateScale(screenWidth);
}

void MapState::PanView(float dRA, float dDec) {
    CentreDec = CentreDec + dDec;
    ClampPole();
    CosCentreDec = std::cos(CentreDec);
    SinCentreDec = std::sin(CentreDec);
    CentreRA = WrapOnce(CentreRA + dRA);
}

void MapState::ZoomView(float factor, int screenWidth) {
    Field = Field * factor;
    // Written so that a field that is not a number (from a bad factor) also ends at 1 degree.
    if (Field > kMaxField) {
        Field = kMaxField;
    } else if (!(Field >= kMinField)) {
        Field = kMinField;
    }
    TanField = std::tan(Field);
    UpdateScale(screenWidth);
}

void MapState::ClampPole() {
    // A declination beyond a full half turn (a dialog accepts any number of degrees) is first
    // brought back by whole turns, which names the same point, so that the single reflection
    // below always lands within the poles.
    if (std::isfinite(CentreDec) && std::fabs(CentreDec) > kPi) {
        CentreDec = std::remainder(CentreDec, kTwoPi);
    }
    if (CentreDec > kHalfPi) {
        CentreDec = kPi - CentreDec;
        CentreRA = CentreRA + kPi;
        if (CentreRA > kTwoPi) {
            CentreRA = CentreRA - kTwoPi;
        }
    } else if (CentreDec < -kHalfPi) {
        CentreDec = -kPi - CentreDec;
        CentreRA = CentreRA + kPi;
        if (CentreRA > kTwoPi) {
            CentreRA = CentreRA - kTwoPi;
        }
    }
    if (std::fabs(std::fabs(CentreDec) - kHalfPi) < kPoleMargin) {
        CentreDec = CentreDec > 0.0f ? kPoleLimit : -kPoleLimit;
    }
}

void MapState::UpdateScale(int screenWidth) {
    const int halfWidth = screenWidth >> 1;
    ScaleX = static_cast<float>(halfWidth) / TanField;
    ScaleY = ScaleX;
}
