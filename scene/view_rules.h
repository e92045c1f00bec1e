// The rules of the view that more than the scene needs, written once: where the planetarium
// starts (the view's centre and field, the home place) and the rule by which each input path
// takes a field. The scene, the command line's defaults and checks, and noxsky's commands take
// them from here. A header on the standard library alone (headers of nox_layer_table), so that
// the option layer reads it without reaching the scene.
#pragma once

// The start view: right ascension 13h (195 degrees), declination +55 degrees, a field of 30
// degrees (the half-width of the view).
inline constexpr double kStartRaDegrees = 195.0;
inline constexpr double kStartDecDegrees = 55.0;
inline constexpr double kStartFieldDegrees = 30.0;

// The home place: longitude 2h 2m east (30.5 degrees), latitude 59 degrees 56' north.
inline constexpr double kHomeLongitudeDegrees = 30.5;
inline constexpr double kHomeLatitudeDegrees = 59.0 + 56.0 / 60.0;

// The largest field any path takes, degrees.
inline constexpr double kLargestFieldDegrees = 60.0;
// The smallest field a state option of the command line takes, degrees: the scale of the widest
// display (half of 32767 pixels over the tangent of the field) is then about 9.4e35, still a
// single-precision number; a field much smaller would give an infinite scale.
inline constexpr double kSmallestFieldDegrees = 1e-30;

// The field's rule for each input path.
namespace field_rule {

// Zooming: the field (radians) times `factor`, kept within 1..60 degrees; a field that is not
// a number (from a bad factor) also ends at 1 degree. Single precision throughout.
inline float Zoomed(float field, float factor) {
    constexpr float kPi = 3.1415927f;
    constexpr float kMinField = static_cast<float>(1.0 * 3.14159265358979323846 / 180.0);
    constexpr float kMaxField = kPi / 3.0f;
    const float zoomed = field * factor;
    if (zoomed > kMaxField)
        return kMaxField;
    if (!(zoomed >= kMinField))
        return kMinField;
    return zoomed;
}

// A dialog: the degrees typed, more than 60 taken as 60, none or less as 5.
inline float FromDialog(float degrees) {
    if (degrees > float(kLargestFieldDegrees))
        return float(kLargestFieldDegrees);
    if (degrees <= 0.0f)
        return 5.0f;
    return degrees;
}

// A state option of the command line (--view): whether it takes `degrees` (1e-30..60); the
// option refuses any other.
inline bool CommandLineTakes(double degrees) {
    return degrees >= kSmallestFieldDegrees && degrees <= kLargestFieldDegrees;
}

} // namespace field_rule
