// The state options of the command line (the view, the place, the date, the time and the
// layers, read by the option layer) as the state the main window starts in: what noxtel and
// noxsky's scene and render start their window with.
#pragma once

#include "cli/scene_options.h"
#include "window/star_map_window.h"

// The parts of the start that the options gave; the rest stays the planetarium's own start.
StartState StartStateOf(const SceneOptions& options);
