// The state options that `noxsky scene` and `noxsky render` share: the view, the place, the date
// and time, the layers, the client size and the display width, read from the command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct SceneOptions {
    // The view centre and field, degrees.
    double RaDegrees = 195.0;
    double DecDegrees = 55.0;
    double FieldDegrees = 30.0;
    // The place, degrees east and north; unset keeps the program's own default place.
    std::optional<double> LongitudeDegrees;
    std::optional<double> LatitudeDegrees;
    // Unset date or time parts come from the system clock.
    std::optional<int> Year, Month, Day;
    std::optional<int> Hour, Minute;
    // The layers in the order of the toggles: signs, grid, horizon, planets, sunmoon, messier.
    bool Signs = false, Grid = false, Horizon = false, Planets = false, SunMoon = false,
         Messier = false;
    int Width = 640;
    int Height = 480;
    // The display width for the scale; unset means the client width.
    std::optional<int> ScreenWidth;
    // `render` only.
    std::string Output;
};

// Reads `args` (the words after the command name). `allowOutput` admits --output FILE. Answers
// false with a one-line reason in `error` for an unknown option, a missing or malformed value, or
// a value out of range.
bool ParseSceneOptions(const std::vector<std::string>& args, bool allowOutput,
                       SceneOptions& options, std::string& error);

// The usage lines of the state options, for --help.
const char* SceneOptionsHelp();
