// Naming the object under a point of the map, from what the last scene rebuild stored: the
// screen positions of the listed deep-sky objects and stars, and the Sun, Moon and planet
// markers. Points are logical pixels (origin at the client centre, y upward).
#pragma once

#include <string>

#include "platform/classlib/collection.h"
#include "platform/windef.h"

class MapState;
struct BodyMarkers;

// The identification text's capacity, and the text where nothing is found.
inline constexpr std::size_t kIdentifyTextCapacity = 127;
inline constexpr const char* kNoObjectText = "No object";

// How far from a candidate a point may lie on each axis, and what is added to the stored corner
// of each kind of candidate to reach the point it is found at: a deep-sky icon's centre, one
// pixel below and left of a planet's projected point, a Sun or Moon picture's centre. Stars are
// stored at their projected points.
inline constexpr int kHitTolerance = 2;
inline constexpr int kMessierHitOffset = 4;
inline constexpr int kPlanetHitOffset = 7;
inline constexpr int kSunMoonHitOffset = 10;

// What IdentifyAt searches: the stars and (while the deep-sky layer is on, else null) the deep-sky
// objects of the last rebuild, the markers, the loaded deep-sky catalogue for the objects' names
// and the module whose string table holds the star names.
struct IdentifyScene {
    const MapState& State;
    const Collection& Stars;
    const Collection* DeepSky;
    const BodyMarkers& Markers;
    HGLOBAL MessierResource;
    HINSTANCE Instance;
};

// The text for the point (cx, cy), at most kIdentifyTextCapacity characters. The first match in
// this order names it: a deep-sky object (its catalogue name, a blank and its kind letter; only
// with the deep-sky layer on), a visible planet (" Mars "; only with the planets on), the
// visible Sun (" Sun ") or Moon (" Moon "; only with the Sun and Moon on), a star (its name from
// the string table, which begins with "@" and the Latin letter of its Greek letter for a Bayer
// name, or "Star 1234 " for a star without one). Otherwise "No object".
std::string IdentifyAt(const IdentifyScene& scene, int cx, int cy);
