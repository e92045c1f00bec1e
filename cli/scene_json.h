// Writing the scene of the main window as one JSON object (UTF-8), for `noxsky scene`.
#pragma once

#include <string>

#include "cli/command.h"

class Scene;

// Bytes of the Windows character set as UTF-8 (the degree sign 0xB0 becomes "°").
std::string WindowsTextToUtf8(const std::string& text);
// A JSON string literal of UTF-8 text, quotes included.
std::string JsonString(const std::string& utf8);

// {"title": ..., "hthumb": n, "vthumb": n, "view": {...}, "stars": [...], "deepsky": [...]}:
// the title and thumbs as the window shows them for the scene's view, the view in radians and
// pixels per unit, the star items as [X, Y, Class, "Spectral", Number] and, while the deep-sky
// layer is on, the deep-sky items as [X, Y, Number, "Kind"], each in list order. A scene that
// JSON cannot carry (a view value that is not a finite number) is a failure, never printed.
CommandResult<std::string> SceneJson(const Scene& scene);
