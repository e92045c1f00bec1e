// noxtel: the planetarium.
#include <cstdio>
#include <new>
#include <string>

#include "bwcc/bwcc.h"
#include "platform/host/host.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "toolbar/drawing_objects.h"
#include "window/star_map_app.h"

namespace {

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

} // namespace

int main(int argc, char** argv) {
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
        StarMapApp app("DADERO");
        return app.Run();
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "noxtel: out of memory\n");
        return 1;
    }
}
