// Applying a new set of layer toggles (the layers and their table: scene/layer_table.h): the
// overlay blocks of a layer exist exactly while the layer is on, and the caller learns whether
// anything was switched on or off (and so whether the scene must be rebuilt, with erasing when
// something disappeared).
#pragma once

#include <cstdint>

#include "scene/layer_table.h"
#include "scene/overlays.h"

class MapState;

struct LayerChange {
    bool Added = false;          // some layer was switched on
    bool Removed = false;        // some layer was switched off
    bool MessierOn = false;      // the deep-sky list is to be created empty
    bool MessierOff = false;     // the deep-sky list is to be disposed of with its items
    bool GridRefused = false;    // the grid was asked for, but its blocks could not be had
    bool HorizonRefused = false; // the same for the horizon
};

// Compares the six toggles `now` with those of `before`, each as on/off, allocating the blocks of
// a grid or horizon layer that was switched on and freeing those of one switched off. A layer
// whose blocks cannot be allocated is switched back off in `now` and counts as unchanged.
LayerChange ApplyLayerChanges(const LayerToggles& before, LayerToggles& now,
                              OverlayBuffers& buffers);
