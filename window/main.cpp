// noxtel: the planetarium.
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "bwcc/bwcc.h"
#include "options/scene_options.h"
#include "options/start_options.h"
#include "platform/help/help.h"
#include "platform/host/host.h"
#include "platform/host/qt_options.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "toolbar/drawing_objects.h"
#include "window/star_map_app.h"

namespace {

constexpr const char* kUsage =
    "usage: noxtel [--view RA_DEG,DEC_DEG,FIELD_DEG] [--place LON_DEG,LAT_DEG]\n"
    "              [--date YYYY-MM-DD] [--time HH:MM] [--layers LIST]\n";

constexpr const char* kHelp =
    "Opens the sky map. The options give the view, the place, the instant and the layers it\n"
    "starts with, as noxsky render takes them; without them it starts at its own defaults\n"
    "(the view 195,55,30, St Petersburg, the system clock, every layer off). The options of\n"
    "Qt (-platform NAME, -display DISPLAY, -qwindowgeometry WxH+X+Y, ...) go to Qt.\n";

// A window size Qt is given (-qwindowgeometry WxH+X+Y, -geometry) kept to the largest client area
// the window manager draws, each way: Qt would otherwise try to make a window of 99999999 pixels,
// which fails with a message for every paint. The value as it was when it names no larger size.
std::string KeptWindowGeometry(const std::string& value) {
    const std::size_t x = value.find_first_of("xX");
    if (x == std::string::npos || x == 0)
        return value;
    const std::size_t end = value.find_first_of("+-", x + 1);
    const std::string width = value.substr(0, x);
    const std::string height = value.substr(x + 1, end == std::string::npos ? end : end - x - 1);
    auto kept = [](const std::string& digits) {
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
            return digits;
        const std::size_t first = digits.find_first_not_of('0');
        const std::string limit = std::to_string(kLargestClientSize);
        if (first != std::string::npos &&
            (digits.size() - first > limit.size() ||
             (digits.size() - first == limit.size() && digits.substr(first) > limit)))
            return limit;
        return digits;
    };
    return kept(width) + "x" + kept(height) + (end == std::string::npos ? "" : value.substr(end));
}

// Puts the kept window sizes into Qt's options in `argv` itself, which Qt reads.
void KeepWindowGeometry(int argc, char** argv) {
    static std::vector<std::string> kept; // argv points into it until the program ends
    kept.reserve(std::size_t(argc));
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string word = argv[i];
        if (word != "-qwindowgeometry" && word != "--qwindowgeometry" && word != "-geometry" &&
            word != "--geometry")
            continue;
        const std::string value = KeptWindowGeometry(argv[i + 1]);
        if (value != argv[i + 1]) {
            kept.push_back(value);
            argv[i + 1] = kept.back().data();
        }
        ++i;
    }
}

// Reads noxtel's command line into `start`: the state options through the option layer, Qt's
// options left for Qt. Answers the exit status when the program ends here: 0 after printing the
// help on standard output, 2 after a wrong option with the reason and the usage on standard
// error (no window opened).
std::optional<int> ReadCommandLine(int argc, char** argv, StartState& start) {
    SceneOptions options;
    OptionTable table = StateOptionTable(options);
    const auto ignore = [](const std::string&) { return OptionRefusal(); };
    for (const char* name : kQtOptionsWithValue)
        for (const char* dashes : {"-", "--"})
            table.Options.push_back({dashes + std::string(name), "VALUE", "", ignore});
    for (const char* name : kQtFlags)
        for (const char* dashes : {"-", "--"})
            table.Options.push_back({dashes + std::string(name), "", "", ignore});
    const ParseResult parsed =
        ParseOptions(table, std::vector<std::string>(argv + (argc > 0), argv + argc));
    switch (parsed.What) {
    case ParseResult::Status::Help:
        std::printf("%s%s%s", kUsage, kHelp, OptionsHelp(table, kSceneHelpLabelWidth).c_str());
        return 0;
    case ParseResult::Status::Refused:
        std::fprintf(stderr, "noxtel: error: %s\n%s", parsed.Error.Message.c_str(), kUsage);
        return 2;
    case ParseResult::Status::Run:
        break;
    }
    start = StartStateOf(options);
    KeepWindowGeometry(argc, argv);
    return std::nullopt;
}

// Loads the custom-controls library from the program's own folder and registers its classes;
// on failure says why in `error`, naming the file and the folder.
bool LoadCustomControls(std::string* error) {
    char folder[4096];
    GetProgramFolder(folder, sizeof folder);
    const std::string file = BWCC_LIBRARY_FILE;
    HINSTANCE library = LoadLibrary(BWCC_LIBRARY_FILE);
    if (!library) {
        char why[1024];
        GetLibraryErrorText(why, sizeof why);
        *error = "The custom-controls library " + file + " cannot be loaded.\n\n" + why;
    } else {
        auto version =
            reinterpret_cast<BWCCGetVersionProc>(GetProcAddress(library, BWCC_GET_VERSION_ENTRY));
        auto registerClasses =
            reinterpret_cast<BWCCRegisterProc>(GetProcAddress(library, BWCC_REGISTER_ENTRY));
        if (!version || !registerClasses) {
            *error = "The file " + file + " is not the custom-controls library: it has no " +
                     (version ? BWCC_REGISTER_ENTRY : BWCC_GET_VERSION_ENTRY) + " entry.";
        } else if (WORD v = version(); v != BWCC_VERSION) {
            char numbers[64];
            std::snprintf(numbers, sizeof numbers, "%u.%u; noxtel needs %u.%u", v >> 8, v & 0xFF,
                          BWCC_VERSION >> 8, BWCC_VERSION & 0xFF);
            *error = "The custom-controls library " + file + " is version " + numbers + ".";
        } else if (!registerClasses(GetProgramInstance())) {
            *error = "The custom-controls library " + file + " could not register its controls.";
        } else {
            return true;
        }
    }
    *error += "\n\nNoxtel needs " + file + " in its own folder, " + folder +
              ". Install the program again to put it back.";
    return false;
}

void ReportNoDisplay(const std::string& error) {
    std::fprintf(stderr,
                 "noxtel: %s\n"
                 "noxtel needs a display. To draw the sky map without one, use\n"
                 "  noxsky render --output sky.png\n",
                 error.c_str());
}

// `noxtel --help-file FILE.HLP`: the help viewer alone, as the menu's help entry starts it (the
// viewer is part of the program, so the entry needs no other program). The exit status is 0 when
// the window was closed, 1 when the file cannot be shown or there is no display, 2 for a wrong
// command line.
int ShowHelpFile(int argc, char** argv) {
    if (argc != 3 || !argv[2][0]) {
        std::fprintf(stderr, "usage: noxtel --help-file FILE.HLP\n");
        return 2;
    }
    std::string path = argv[2], error;
    if (!StartWindowHost(&argc, argv, &error)) {
        std::fprintf(stderr, "noxtel: %s\nnoxtel needs a display to show a help file.\n",
                     error.c_str());
        return 1;
    }
    return RunStandaloneHelpViewer(path);
}

} // namespace

int main(int argc, char** argv) {
    // The help viewer alone: checked before any other option, and needing nothing else.
    if (argc >= 2 && std::string(argv[1]) == "--help-file")
        return ShowHelpFile(argc, argv);
    StartState start;
    if (const std::optional<int> status = ReadCommandLine(argc, argv, start))
        return *status;
    std::string error;
    SetStartFailureReport(&ReportNoDisplay);
    if (!StartWindowHost(&argc, argv, &error)) {
        ReportNoDisplay(error);
        return 1;
    }
    // The dialogs are made of the library's controls: without it noxtel cannot run.
    if (!LoadCustomControls(&error)) {
        std::fprintf(stderr, "noxtel: %s\n", error.c_str());
        MessageBox(nullptr, error.c_str(), "Noxtel", MB_OK | MB_ICONHAND);
        return 1;
    }
    try {
        // The button bar's pens and brushes live from here to the program's end.
        StartToolBarModule();
        StarMapApp app(kStarMapAppName);
        app.SetStartState(start);
        return app.Run();
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "noxtel: out of memory\n");
        return 1;
    }
}
