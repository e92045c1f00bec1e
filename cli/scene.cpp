// `noxsky scene`: the scene of the main window for a given state, as one JSON object. The scene
// is built as the window builds it, with no window: the same start, the same options applied,
// one full rebuild.
#include <cstdio>
#include <optional>
#include <string>

#include "cli/command.h"
#include "cli/observer.h"
#include "cli/output.h"
#include "cli/scene_command.h"
#include "cli/scene_json.h"
#include "cli/time_zone.h"
#include "options/scene_options.h"
#include "options/start_options.h"
#include "platform/kernel/kernel.h"
#include "scene/scene.h"

namespace {

int RunScene(int argc, char** argv) {
    SceneOptions options;
    std::optional<TimeZone> zone;
    OptionTable table = SceneOptionTable(options);
    table.Options.push_back(TimeZoneOption(zone, "--date and --time in a zone's civil time\n"
                                                 "(Europe/Berlin; local: the system's zone),\n"
                                                 "turned into universal time"));
    const std::optional<int> status =
        ReadSceneCommand("scene",
                         "usage: noxsky scene [STATE OPTIONS] [--tz ZONE]\n"
                         "Prints the main window's scene after one full rebuild as JSON.\n",
                         argc, argv, table);
    if (status)
        return *status;
    if (zone)
        UniversalClockOf(*zone, options.Date, options.Time);
    Scene scene(GetProgramInstance());
    const int screenWidth = SceneScreenWidth(options);
    scene.SetStartView(screenWidth);
    scene.ApplyStart(StartStateOf(options), screenWidth);
    scene.Rebuild();
    std::string json;
    try {
        json = SceneJson(scene);
    } catch (const SceneJsonError& e) {
        PrintError("scene", e.what());
        return kFailureStatus;
    }
    std::fwrite(json.data(), 1, json.size(), stdout);
    return FinishStandardOutput("scene", 0);
}

const CommandRegistration registration("scene", "the main window's scene for a state, as JSON",
                                       RunScene);

} // namespace
