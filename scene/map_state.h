// The view of the sky map and the state around it, one owner of each: the centre, field and
// scale of the view, the observer's place, the date and time, the animation step and the layer
// toggles. The scene owns one (scene/scene.h). Everything is read through accessors and changed
// through named setters, which keep the derived terms (the centre's sine and cosine, the
// field's tangent, the scale) private and fresh, and record what changed; the scene's rebuild
// reads and clears that record.
//
// Stored angles and scales are 32-bit floats in radians; date, time and step fields are 16-bit
// unsigned; the six layer toggles are 16-bit words (0 off, any nonzero value on) indexed by
// Layer (scene/layers.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "scene/layers.h"
#include "scene/projection.h"
#include "scene/view_rules.h"

// What changed since the last rebuild; a rebuild recomputes what follows from it. Flags, or-ed.
enum SceneChange : unsigned {
    // The observer's place: the horizon.
    kPlaceChanged = 1u << 0,
    // The date or the time (stepped by animation, or set): the layers that move with it
    // (MovingLayers).
    kTimeStepped = 1u << 1,
    // The centre, the field or the scale: every layer that shows, and the stars.
    kViewChanged = 1u << 2,
    // Layers switched on or off (SwitchLayers): every layer that shows, and the stars.
    kLayersChanged = 1u << 3,
    // A whole rebuild: every layer that shows, and the stars.
    kEverythingChanged = kPlaceChanged | kTimeStepped | kViewChanged | kLayersChanged,
};

class MapState {
  public:
    // ---- The view ----
    // The centre (right ascension, declination), at most 89.01 degrees from the equator. Field
    // is the half-width angle, from the centre to the left or right edge of the full screen
    // width. ScaleX is logical pixels per unit of tangent-plane x, always (screen width div 2)
    // over the field's tangent; ScaleY always equals it (square pixels).
    float CentreRA() const { return centreRA_; }
    float CentreDec() const { return centreDec_; }
    float Field() const { return field_; }
    float ScaleX() const { return scaleX_; }
    float ScaleY() const { return scaleY_; }

    // Sets the centre and the field (as given: each input path applies its own rule of
    // scene/view_rules.h first) and refreshes the derived terms and the scale. `screenWidth` is
    // the horizontal resolution of the whole display in pixels, not the client width; the
    // window asks the device for it on every call.
    void SetView(float ra, float dec, float field, int screenWidth);
    // Moves the centre by (dRA, dDec): the declination first (through the pole clamp), then the
    // right ascension, brought back into [0, 2pi]. The scale is not touched.
    void PanView(float dRA, float dDec);
    // Multiplies the field by `factor` (> 0; below 1 zooms in) by the zoom's rule
    // (field_rule::Zoomed: within [1, 60] degrees) and refreshes the scale.
    void ZoomView(float factor, int screenWidth);

    // ---- The observer's place: longitude east, latitude north positive ----
    float Longitude() const { return longitude_; }
    float Latitude() const { return latitude_; }
    void SetPlace(float longitude, float latitude);

    // ---- Date and time ----
    std::uint16_t Day() const { return day_; }     // day of the month
    std::uint16_t Month() const { return month_; } // 1..12
    std::uint16_t Year() const { return year_; }
    std::uint16_t Hour() const { return hour_; }     // 0..23
    std::uint16_t Minute() const { return minute_; } // 0..59
    void SetDate(std::uint16_t year, std::uint16_t month, std::uint16_t day);
    void SetTime(std::uint16_t hour, std::uint16_t minute);

    // ---- Animation ----
    std::uint16_t StepDays() const { return stepDays_; }
    std::uint16_t StepMonths() const { return stepMonths_; }
    std::uint16_t StepYears() const { return stepYears_; }
    std::uint16_t TimerSeconds() const { return timerSeconds_; } // period, 1..10 seconds
    bool Animating() const { return animating_; }
    void SetStep(std::uint16_t days, std::uint16_t months, std::uint16_t years);
    void SetTimerSeconds(std::uint16_t seconds) { timerSeconds_ = seconds; }
    void SetAnimating(bool on) { animating_ = on; }

    // ---- The layer toggles: names and labels, the equatorial grid with its labels and the
    // ecliptic, the horizon line with its cardinal letters, the planets, the Sun and Moon, the
    // deep-sky objects ----
    const LayerToggles& Layers() const { return layers_; }
    bool Shows(Layer layer) const { return layers_[layer] != 0; }
    void SetLayers(const LayerToggles& layers);
    void SetLayer(Layer layer, std::uint16_t on) {
        LayerToggles layers = layers_;
        layers[layer] = on;
        SetLayers(layers);
    }

    // ---- What changed since the record was last taken (SceneChange flags) ----
    unsigned Changes() const { return changes_; }
    // Answers the record and clears it.
    unsigned TakeChanges() {
        const unsigned changes = changes_;
        changes_ = 0;
        return changes;
    }

    // ---- Projection around the centre ----
    // Tangent-plane point to logical pixels: Round(ScaleX * x), Round(ScaleY * y), ties to even.
    // Returns nothing when a coordinate does not fit in signed 16 bits: such a position is treated
    // as out of view, never wrapped into the visible area.
    std::optional<PixelPoint> ToPixels(const PlanePoint& point) const;
    // Project around the current centre, then ToPixels: the screen position of a sky position, or
    // nothing when it is out of view or its pixels do not fit in 16 bits. Every caller that stores
    // a screen position uses this.
    std::optional<PixelPoint> ProjectToScreen(const SkyPosition& position) const;
    // The same with the declination's terms kept by the caller (see ProjectWithTerms).
    std::optional<PixelPoint> ProjectToScreen(float ra, DeclinationTerms terms) const;
    // The tangent-plane point of a sky position around the centre (Project), or nothing.
    std::optional<PlanePoint> ToPlane(const SkyPosition& position) const {
        return Project(sinCentreDec_, cosCentreDec_, centreRA_, position);
    }
    // The sky position under a logical pixel offset from the centre (x right, y up), or nothing
    // beyond the plane (Unproject).
    std::optional<SkyPosition> SkyAtPixels(float x, float y) const {
        return Unproject(sinCentreDec_, cosCentreDec_, centreRA_,
                         PlanePoint{x / scaleX_, y / scaleY_});
    }
    // The cosine of the angle between the centre and a position on the centre's meridian at the
    // declination whose terms are `terms`: no position of that declination lies closer to the
    // centre, so a small value rules the whole declination out.
    float MeridianCloseness(DeclinationTerms terms) const {
        return terms.Sin * sinCentreDec_ + terms.Cos * cosCentreDec_;
    }

  private:
    // Keeps the centre away from the poles: a centre pushed over a pole comes back on the other
    // side of it, half a turn away in right ascension, and a centre within 0.99 degrees of a pole
    // is set to 89 degrees.
    void ClampPole();
    // The centre's sine and cosine after the centre moved.
    void UpdateCentreTerms();
    // The field's tangent and the scale after the field changed: (screenWidth div 2) / tangent.
    void UpdateScale(int screenWidth);

    float scaleX_ = 0.0f;
    float scaleY_ = 0.0f;
    float centreRA_ = 0.0f;
    float centreDec_ = 0.0f;
    float field_ = 0.0f;
    float longitude_ = 0.0f;
    float latitude_ = 0.0f;
    float sinCentreDec_ = 0.0f;
    float cosCentreDec_ = 0.0f;

    LayerToggles layers_;

    std::uint16_t day_ = 0;
    std::uint16_t month_ = 0;
    std::uint16_t year_ = 0;
    std::uint16_t hour_ = 0;
    std::uint16_t minute_ = 0;
    std::uint16_t stepDays_ = 1;
    std::uint16_t stepMonths_ = 0;
    std::uint16_t stepYears_ = 0;
    std::uint16_t timerSeconds_ = 1;
    bool animating_ = false;

    // A new state has everything to compute.
    unsigned changes_ = kEverythingChanged;
};

// A tangent-plane point at a scale in logical pixels: Round(scaleX * x), Round(scaleY * y), ties
// to even; nothing when a coordinate does not fit in signed 16 bits. Inline, so that the hot
// loops of a rebuild keep the result in registers.
inline std::optional<PixelPoint> PixelsAtScale(float scaleX, float scaleY,
                                               const PlanePoint& point) {
    // The product of two floats is exact in double, so the rounding below is that of the exact
    // product; rounding it to float first would move some values that lie a hair off a half onto
    // it (554.25616 * 0.0027063298 is 1.49999998, which is 1, not 2).
    const double px = static_cast<double>(scaleX) * point.X;
    const double py = static_cast<double>(scaleY) * point.Y;
    // Exactly the values that round, to nearest with ties to even, into -32768..32767; NaN fails.
    constexpr double kLow = -32768.5;
    constexpr double kHigh = 32767.5;
    if (!(px >= kLow && px < kHigh && py >= kLow && py < kHigh)) {
        return std::nullopt;
    }
    // Adding and taking away 1.5 * 2^52 leaves no fraction bits, and double addition rounds to
    // nearest with ties to even; unlike the library's lrint this needs no call.
    constexpr double kShift = 6755399441055744.0;
    return PixelPoint{static_cast<std::int16_t>((px + kShift) - kShift),
                      static_cast<std::int16_t>((py + kShift) - kShift)};
}

inline std::optional<PixelPoint> MapState::ToPixels(const PlanePoint& point) const {
    return PixelsAtScale(scaleX_, scaleY_, point);
}

inline std::optional<PixelPoint> MapState::ProjectToScreen(const SkyPosition& position) const {
    const std::optional<PlanePoint> point =
        Project(sinCentreDec_, cosCentreDec_, centreRA_, position);
    if (!point) {
        return std::nullopt;
    }
    return ToPixels(*point);
}

inline std::optional<PixelPoint> MapState::ProjectToScreen(float ra, DeclinationTerms terms) const {
    const std::optional<PlanePoint> point =
        ProjectWithTerms(sinCentreDec_, cosCentreDec_, centreRA_, ra, terms);
    if (!point) {
        return std::nullopt;
    }
    return ToPixels(*point);
}
