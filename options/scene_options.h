// The state options that `noxsky scene` and `noxsky render` share: the view, the place, the date
// and time, the layers, the client size and the display width, read from the command line. The
// state itself (view, place, date, time, layers) is also what `noxtel` starts with.
#pragma once

#include <optional>
#include <string>

#include "options/options.h"
#include "scene/layer_table.h"
#include "scene/view_rules.h"

struct SceneOptions {
    // The view centre and field, degrees, and whether --view gave them.
    double RaDegrees = kStartRaDegrees;
    double DecDegrees = kStartDecDegrees;
    double FieldDegrees = kStartFieldDegrees;
    bool ViewGiven = false;
    // Unset keeps the program's own default place.
    std::optional<ObserverPlace> Place;
    // Unset, the date or the time comes from the system clock.
    std::optional<CalendarDate> Date;
    std::optional<ClockTime> Time;
    // The layers (--layers, by the words of the layer table), and whether --layers set them.
    LayerToggles Layers;
    bool LayersGiven = false;
    int Width = 640;
    int Height = 480;
    // The display width for the scale; unset means the client width.
    std::optional<int> ScreenWidth;
    // `render` only (its own options): the file, whether it gets the whole client area as the
    // window shows it (the button bar over the top of the map) rather than the map alone, the
    // name of its format (empty: from the output's extension), and whether the chart is
    // coloured for paper (--style print) rather than the screen.
    std::string Output;
    bool WholeWindow = false;
    std::string Format;
    bool PrintStyle = false;
    // The top-level window as the window manager draws it (--outer: menu bar, client area and
    // scroll bars; --frame: with the frame and caption too), the menu bar's title shown open
    // with its popup (--open-menu, as written without its &; empty: none), and the windows it
    // owns over it.
    bool Outer = false;
    bool Frame = false;
    std::string OpenMenu;
    std::string OpenDialog; // --open-dialog: the dialog shown over the window (empty: none)
};

// The options of the state alone, each setting its part of `options`: --view, --place, --date,
// --time and --layers (what noxtel starts with too).
OptionTable StateOptionTable(SceneOptions& options);

// The table of the state options and the picture's size and display width, each setting its
// part of `options`. Each handler refuses a malformed value or one out of range with a one-line
// reason. The table holds `options` by reference.
OptionTable SceneOptionTable(SceneOptions& options);

// The display width that the scale is for: --screen-width, else the client width.
int SceneScreenWidth(const SceneOptions& options);

// The width of the labels in the help of the state options.
inline constexpr int kSceneHelpLabelWidth = 31;
