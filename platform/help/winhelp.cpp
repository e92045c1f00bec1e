// WinHelp: the help file found beside the program, opened in a viewer owned by the caller.
#include <climits>
#include <string>

#include <unistd.h>

#include "platform/help/help.h"
#include "platform/help/viewer.h"
#include "platform/kernel/dos_paths.h"

namespace {

constexpr const char* kCaption = "Help";

void Tell(HWND owner, const std::string& text) {
    MessageBox(owner, text.c_str(), kCaption, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

std::string ProgramFolder() {
    char buffer[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return ".";
    std::string path(buffer, std::size_t(n));
    std::size_t slash = path.rfind('/');
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string ResolveHelpPath(const std::string& name, const std::string& folder) {
    if (!name.empty() && name[0] == '/')
        return name;
    if (folder.empty())
        return name;
    // Installed from the distribution, the file is NOXTEL.HLP beside NOXTEL.EXE: names match in
    // any case.
    return HostPathIn(folder, name);
}

BOOL WinHelp(HWND owner, LPCSTR file, UINT command, DWORD data) {
    using namespace help_detail;
    if (command == HELP_QUIT) {
        // Every viewer the owner opened goes, whatever file it shows.
        while (HWND viewer = FindViewer(owner, {}))
            DestroyWindow(viewer);
        return TRUE;
    }
    if (command != HELP_INDEX && command != HELP_CONTEXT)
        return FALSE;
    if (!file || !*file) {
        Tell(owner, "No help file was named.");
        return FALSE;
    }
    std::string path = ResolveHelpPath(file, ProgramFolder());
    auto topicFor = [&](const HelpFile& help) {
        return command == HELP_CONTEXT ? help.FindContext(unsigned(data)) : help.index;
    };
    auto noTopic = [&] {
        Tell(owner, "The help file " + path + " has no topic number " + std::to_string(data) + ".");
        return FALSE;
    };
    // A viewer that shows the file already goes on with what it read.
    if (HWND viewer = FindViewer(owner, path)) {
        int topic = topicFor(*ViewerFile(viewer));
        if (topic < 0)
            return noTopic();
        ShowTopic(viewer, topic);
        return TRUE;
    }
    std::string error;
    std::optional<HelpFile> help = LoadHelpFile(path, &error);
    if (!help) {
        Tell(owner, error);
        return FALSE;
    }
    int topic = topicFor(*help);
    if (topic < 0)
        return noTopic();
    if (!CreateViewer(owner, std::move(*help), path, topic, false)) {
        Tell(owner, "The help window cannot be opened.");
        return FALSE;
    }
    return TRUE;
}

HWND OpenStandaloneHelpViewer(const std::string& path) {
    std::string error;
    std::optional<HelpFile> help = LoadHelpFile(path, &error);
    if (!help) {
        Tell(nullptr, error);
        return nullptr;
    }
    int index = help->index;
    HWND viewer = help_detail::CreateViewer(nullptr, std::move(*help), path, index, true);
    if (!viewer)
        Tell(nullptr, "The help window cannot be opened.");
    return viewer;
}

int RunStandaloneHelpViewer(const std::string& path) {
    if (!OpenStandaloneHelpViewer(path))
        return 1;
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return int(msg.wParam);
}
