// install: puts Noxtel on this machine from the distribution in the current directory.
#include <cstdio>
#include <optional>
#include <string>

#include "installer/install_steps.h"
#include "installer/install_window.h"
#include "platform/host/host.h"
#include "platform/host/qt_options.h"
#include "platform/kernel/message_path.h"

namespace {

constexpr const char* kUsage = "usage: install\n";
constexpr const char* kHelp =
    "Puts Noxtel on this machine from the distribution in the current directory: its window\n"
    "asks for the directory, copies the program there and makes its program group. The options\n"
    "of Qt (-platform NAME, -display DISPLAY, ...) go to Qt.\n";

// The installer takes no words of its own: --help prints the usage (status 0), any other word
// but Qt's options is refused with the usage (status 2), before any window opens.
std::optional<int> ReadCommandLine(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        bool takesValue = false;
        if (word == "--help" || word == "-h") {
            std::printf("%s%s", kUsage, kHelp);
            return 0;
        }
        if (IsQtOption(word, &takesValue)) {
            if (takesValue && ++i == argc) {
                std::fprintf(stderr, "install: error: %s needs a value\n%s", word.c_str(), kUsage);
                return 2;
            }
            continue;
        }
        std::fprintf(stderr, "install: error: %s '%s'\n%s",
                     word.starts_with("-") ? "unknown option" : "unexpected word",
                     PathInMessage(word).c_str(), kUsage);
        return 2;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    if (std::optional<int> status = ReadCommandLine(argc, argv))
        return *status;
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
