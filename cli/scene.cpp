// `noxsky scene`: the scene of the main window for a given state, as one JSON object.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/scene_json.h"
#include "cli/scene_options.h"
#include "cli/scene_session.h"
#include "window/star_map_window.h"

namespace {

int RunScene(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::printf("usage: noxsky scene [STATE OPTIONS]\n"
                    "Prints the main window's scene after one full rebuild as JSON.\n%s",
                    SceneOptionsHelp());
        return 0;
    }
    SceneOptions options;
    std::string error;
    if (!ParseSceneOptions(args, false, options, error)) {
        std::fprintf(stderr, "noxsky scene: %s\n", error.c_str());
        return 2;
    }
    SceneSession session;
    if (!session.Open(options, error)) {
        std::fprintf(stderr, "noxsky scene: %s\n", error.c_str());
        return 1;
    }
    const std::string json = SceneJson(session.Window());
    std::fwrite(json.data(), 1, json.size(), stdout);
    return 0;
}

const CommandRegistration registration("scene", "the main window's scene for a state, as JSON",
                                       RunScene);

} // namespace
