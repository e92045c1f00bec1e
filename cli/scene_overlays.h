// The overlay and body keys of `noxsky scene`: the grid lines, ecliptic and labels while the grid
// is on, the horizon and cardinal points while the horizon is on, the Sun, the Moon and its phase
// while they are on, and the planets while they are on; the keys are those of the layer table
// (scene/layers.h).
#pragma once

#include <string>

class Scene;

// The keys as a JSON fragment to append inside the scene object: each key is written as
// `, "name": value`, so the fragment is empty when every one of these layers is off.
std::string OverlaySceneJson(const Scene& scene);
