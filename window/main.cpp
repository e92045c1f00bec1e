// noxtel: the planetarium.
#include <cstdio>
#include <string>

#include "platform/host/host.h"
#include "toolbar/drawing_objects.h"
#include "window/star_map_app.h"

int main(int argc, char** argv) {
    std::string error;
    if (!StartWindowHost(&argc, argv, &error)) {
        std::fprintf(stderr,
                     "noxtel: %s\n"
                     "noxtel needs a display. To draw the sky map without one, use\n"
                     "  noxsky render --output sky.png\n",
                     error.c_str());
        return 1;
    }
    // The button bar's pens and brushes live from here to the program's end.
    StartToolBarModule();
    StarMapApp app("DADERO");
    return app.Run();
}
