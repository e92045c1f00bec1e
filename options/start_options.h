// The state options of the command line (the view, the place, the date, the time and the
// layers, read by the option layer) as the state a scene starts in: what noxtel's main window
// and noxsky's scene and render start with.
#pragma once

#include "options/scene_options.h"
#include "scene/scene.h"

// The parts of the start that the options gave; the rest stays the planetarium's own start.
StartState StartStateOf(const SceneOptions& options);
