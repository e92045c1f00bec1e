// `noxsky render`: the main window's client area for a given state, as a PNG file.
#include <cstdio>
#include <optional>
#include <string>

#include "cli/command.h"
#include "cli/scene_options.h"
#include "cli/scene_session.h"
#include "platform/gdi/gdi.h"
#include "platform/user/headless.h"
#include "window/star_map_window.h"

namespace {

int RunRender(int argc, char** argv) {
    SceneOptions options;
    SceneSession session;
    const std::optional<int> status =
        StartSceneCommand("render",
                          "usage: noxsky render --output FILE.png [STATE OPTIONS]\n"
                          "Writes the client area that the main window painted.\n",
                          argc, argv, true, options, session);
    if (status)
        return *status;
    std::string error;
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
