// install: puts Noxtel on this machine from the distribution in the current directory.
#include <cstdio>
#include <optional>
#include <string>

#include "installer/install_steps.h"
#include "installer/install_window.h"
#include "platform/host/host.h"

int main(int argc, char** argv) {
    std::string error;
    if (!StartWindowHost(&argc, argv, &error)) {
        std::fprintf(stderr, "install: %s\ninstall needs a display.\n", error.c_str());
        return 1;
    }
    if (std::optional<int> refused = CheckStartUp())
        return *refused;
    InstallApp app;
    return app.Run();
}
