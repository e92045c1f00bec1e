// The scene's two lists of projected catalogue objects and the routines that refill them for the
// current view. Positions are logical pixels: origin at the client centre, x to the right, y up.
#pragma once

#include <cstdint>

#include "platform/classlib/collection.h"
#include "platform/classlib/item_pool.h"
#include "platform/windef.h"

class MapState;

// Initial capacities and growth steps of the two lists.
inline constexpr int kStarsCapacity = 400;
inline constexpr int kStarsDelta = 200;
inline constexpr int kDeepSkyCapacity = 50;
inline constexpr int kDeepSkyDelta = 50;

// One visible star: its screen position, the catalogue record's class and spectral letter, and
// its record number (1..5880), which is also the string identifier of its name. Items come from
// a pool, not one heap allocation each (platform/classlib/item_pool.h).
struct StarItem : Object {
    NOX_POOLED_ITEM(StarItem)
    std::int16_t X = 0;
    std::int16_t Y = 0;
    std::int16_t Class = 0;
    char Spectral = ' ';
    std::int16_t Number = 0;
};

// One visible deep-sky object: the lower left corner of its 9 x 9 icon (the projected position
// less 4 in each direction, so the object sits in the icon's centre), its record number (1..169)
// and its type letter. Pooled as the stars are.
struct DeepSkyItem : Object {
    NOX_POOLED_ITEM(DeepSkyItem)
    std::int16_t X = 0;
    std::int16_t Y = 0;
    std::int16_t Number = 0;
    char Kind = '*';
};

// Empties `stars` and appends, in record order, an item for every one of the `count` star
// records (in the layout of the "STARS" resource, scene/catalogue.h) at `records` that is visible
// in the view of `state` and whose pixels fit in 16 bits.
void ProjectStars(const MapState& state, const unsigned char* records, int count,
                  Collection& stars);
// The same for deep-sky records; the item holds the corner of the object's icon.
void ProjectDeepSky(const MapState& state, const unsigned char* records, int count,
                    Collection& deepSky);

// Empties `stars` and appends every star of the loaded star catalogue `starsResource` that is
// visible in the view of `state`, in catalogue order. Locks the catalogue for the pass only.
void RebuildStars(const MapState& state, HGLOBAL starsResource, Collection& stars);

// The same for the loaded deep-sky catalogue and `deepSky`.
void RebuildDeepSky(const MapState& state, HGLOBAL messierResource, Collection& deepSky);
