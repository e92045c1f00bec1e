// noxhelp: the help viewer on its own.
//
//   noxhelp FILE.hlp           shows the help file at its index until the window is closed
//   noxhelp --check FILE.hlp   reads the file and says whether it is sound, with no window
//
// Exit status: 0 when the window was closed (or the file is sound), 1 when the file cannot be
// shown (said in a message box and on standard error) or there is no display, 2 for a wrong
// command line.
#include <cstdio>
#include <string>

#include "platform/help/help.h"
#include "platform/help/help_file.h"
#include "platform/host/host.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: noxhelp FILE.hlp\n"
                         "       noxhelp --check FILE.hlp\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--check") {
        std::string error;
        std::optional<HelpFile> help = LoadHelpFile(argv[2], &error);
        if (!help) {
            std::fprintf(stderr, "noxhelp: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s: %zu topics, %zu keywords, index \"%s\"\n", argv[2], help->topics.size(),
                    help->keywords.size(), help->topics[std::size_t(help->index)].id.c_str());
        return 0;
    }
    if (argc != 2 || argv[1][0] == '-' || !argv[1][0])
        return Usage();
    std::string path = argv[1];
    std::string error;
    if (!LoadHelpFile(path, &error)) {
        // Said on the terminal too, for a start without a display or from a script.
        std::fprintf(stderr, "noxhelp: %s\n", error.c_str());
    }
    if (!StartWindowHost(&argc, argv, &error)) {
        std::fprintf(stderr, "noxhelp: %s\nnoxhelp needs a display to show a help file.\n",
                     error.c_str());
        return 1;
    }
    return RunStandaloneHelpViewer(path);
}
