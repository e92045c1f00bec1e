// `noxsky scene`: the scene of the main window for a given state, as one JSON object.
#include <cstdio>
#include <optional>
#include <string>

#include "cli/command.h"
#include "cli/output.h"
#include "cli/scene_json.h"
#include "cli/scene_options.h"
#include "cli/scene_session.h"
#include "window/star_map_window.h"

namespace {

int RunScene(int argc, char** argv) {
    SceneOptions options;
    SceneSession session;
    const std::optional<int> status =
        StartSceneCommand("scene",
                          "usage: noxsky scene [STATE OPTIONS]\n"
                          "Prints the main window's scene after one full rebuild as JSON.\n",
                          argc, argv, false, options, session);
    if (status)
        return *status;
    std::string json;
    try {
        json = SceneJson(session.Window());
    } catch (const SceneJsonError& e) {
        PrintError("scene", e.what());
        return 1;
    }
    std::fwrite(json.data(), 1, json.size(), stdout);
    return FinishStandardOutput("scene", 0);
}

const CommandRegistration registration("scene", "the main window's scene for a state, as JSON",
                                       RunScene);

} // namespace
