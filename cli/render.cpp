// `noxsky render`: the main window's client area for a given state, as a PNG file.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/scene_options.h"
#include "cli/scene_session.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user_testing.h"
#include "window/star_map_window.h"

namespace {

int RunRender(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::printf("usage: noxsky render --output FILE.png [STATE OPTIONS]\n"
                    "Writes the client area that the main window painted.\n%s",
                    SceneOptionsHelp());
        return 0;
    }
    SceneOptions options;
    std::string error;
    if (!ParseSceneOptions(args, true, options, error)) {
        std::fprintf(stderr, "noxsky render: %s\n", error.c_str());
        return 2;
    }
    SceneSession session;
    if (!session.Open(options, error)) {
        std::fprintf(stderr, "noxsky render: %s\n", error.c_str());
        return 1;
    }
    const Framebuffer* pixels = GetWindowFramebuffer(session.Window().HWindow);
    if (pixels == nullptr) {
        std::fprintf(stderr, "noxsky render: the window has no pixels\n");
        return 1;
    }
    if (!SaveFramebufferPng(*pixels, options.Output, &error)) {
        std::fprintf(stderr, "noxsky render: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

const CommandRegistration
    registration("render", "the main window's client area for a state, as PNG", RunRender);

} // namespace
