// The platform-free state of the sky view that the main window holds: centre, field and scale of
// the view, the observer's place, the date and time, the animation step and the layer toggles,
// and the operations that change the view.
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

struct MapState {
    // The view and the place. ScaleX is logical pixels per unit of tangent-plane x, always
    // (screen width div 2) / TanField; ScaleY always equals it (square pixels). CentreDec stays
    // at most 89.01 degrees from the equator. Field is the half-width angle, from the centre to
    // the left or right edge of the full screen width. Longitude is east, Latitude north
    // positive. SinCentreDec, CosCentreDec and TanField are derived and kept fresh by the view
    // operations below.
    float ScaleX = 0.0f;
    float ScaleY = 0.0f;
    float CentreRA = 0.0f;
    float CentreDec = 0.0f;
    float Field = 0.0f;
    float Longitude = 0.0f;
    float Latitude = 0.0f;
    float SinCentreDec = 0.0f;
    float CosCentreDec = 0.0f;
    float TanField = 0.0f;

    // The layer toggles: names and labels, the equatorial grid with its labels and the
    // ecliptic, the horizon line with its cardinal letters, the planets, the Sun and Moon, the
    // deep-sky objects.
    LayerToggles Layers;
    bool Shows(Layer layer) const { return Layers[layer] != 0; }

    // Date, time and animation.
    std::uint16_t Day = 0;   // day of the month
    std::uint16_t Month = 0; // 1..12
    std::uint16_t Year = 0;
    std::uint16_t Hour = 0;   // 0..23
    std::uint16_t Minute = 0; // 0..59
    std::uint16_t StepDays = 1;
    std::uint16_t StepMonths = 0;
    std::uint16_t StepYears = 0;
    std::uint16_t TimerSeconds = 1; // period of automatic animation, 1..10 seconds
    bool Animating = false;

    // Sets the centre and the field and refreshes every derived field and the scale.
    // `screenWidth` is the horizontal resolution of the whole display in pixels, not the client
    // width; the window asks the device for it on every call.
    void SetView(float ra, float dec, float field, int screenWidth);

    // Moves the centre by (dRA, dDec): the declination first (through the pole clamp), then the
    // right ascension, brought back into [0, 2pi]. The scale is not touched.
    void PanView(float dRA, float dDec);

    // Multiplies the field by `factor` (> 0; below 1 zooms in), keeps it within [1, 60] degrees
    // and refreshes TanField and the scale.
    void ZoomView(float factor, int screenWidth);

    // Keeps the centre away from the poles: a centre pushed over a pole comes back on the other
    // side of it, half a turn away in right ascension, and a centre within 0.99 degrees of a pole
    // is set to 89 degrees. SetView and PanView call it; the derived fields are theirs to refresh.
    void ClampPole();

    // ScaleX = ScaleY = (screenWidth div 2) / TanField.
    void UpdateScale(int screenWidth);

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
};

// Inline, so that the hot loops of a rebuild keep the result in registers.
inline std::optional<PixelPoint> MapState::ToPixels(const PlanePoint& point) const {
    // The product of two floats is exact in double, so the rounding below is that of the exact
    // product; rounding it to float first would move some values that lie a hair off a half onto
    // it (554.25616 * 0.0027063298 is 1.49999998, which is 1, not 2).
    const double px = static_cast<double>(ScaleX) * point.X;
    const double py = static_cast<double>(ScaleY) * point.Y;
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

inline std::optional<PixelPoint> MapState::ProjectToScreen(const SkyPosition& position) const {
    const std::optional<PlanePoint> point = Project(SinCentreDec, CosCentreDec, CentreRA, position);
    if (!point) {
        return std::nullopt;
    }
    return ToPixels(*point);
}

inline std::optional<PixelPoint> MapState::ProjectToScreen(float ra, DeclinationTerms terms) const {
    const std::optional<PlanePoint> point =
        ProjectWithTerms(SinCentreDec, CosCentreDec, CentreRA, ra, terms);
    if (!point) {
        return std::nullopt;
    }
    return ToPixels(*point);
}
