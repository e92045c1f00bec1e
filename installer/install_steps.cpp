// The start-up checks and the Install step.
#include "installer/install_steps.h"

#include <cerrno>
#include <cstring>

#include "installer/program_group.h"
#include "platform/kernel/files.h"
#include "platform/kernel/system.h"
#include "platform/lz/lzexpand.h"

namespace {

struct DistributionFile {
    const char* source; // in the current directory
    const char* target; // in the chosen directory
};
constexpr DistributionFile Distribution[] = {
    {"NOXTEL.EX_", "NOXTEL.EXE"},
    {"NOXTEL.HL_", "NOXTEL.HLP"},
    {"BWCC.DL_", "BWCC.DLL"},
};

bool Ask(HWND owner, const char* text, UINT icon = 0) {
    return MessageBox(owner, text, InstallCaption, MB_YESNO | icon) == IDYES;
}

// Copies one distribution file, expanding it into a new file that then takes the old one's place
// whole: a copy cut short or failed leaves the old file as it was, and a symbolic link planted
// under the target's name is replaced, never written through. False when the source cannot be
// opened or the copy cannot be made.
bool CopyFile(const DistributionFile& file, const std::string& targetDir) {
    HFILE source = _lopen(file.source, OF_READ);
    if (source == HFILE_ERROR)
        return false;
    std::string target = targetDir + "\\" + file.target;
    HFILE destination = BeginReplacement(target.c_str(), ATTR_NORMAL);
    LONG copied = destination == HFILE_ERROR ? LZERROR_BADOUTHANDLE : LZCopy(source, destination);
    _lclose(source);
    if (destination == HFILE_ERROR)
        return false;
    if (copied < 0) {
        DropReplacement(destination);
        return false;
    }
    return CommitReplacement(destination);
}

} // namespace

std::optional<int> CheckStartUp() {
    DWORD version = GetVersion();
    unsigned major = version & 0xFF, minor = (version >> 8) & 0xFF;
    if (major < 3 || (major == 3 && minor < 10)) {
        MessageBox(nullptr, "Windows 3.1  or higher is needed!", InstallCaption, MB_OK);
        return 1;
    }
    if (HasPreviousInstance("Install")) {
        MessageBox(nullptr, "Install for Noxtel already running!", InstallCaption, MB_OK);
        return 1;
    }
    return std::nullopt;
}

std::string RefuseTargetDir(const std::string& targetDir) {
    bool blank = true;
    for (char c : targetDir) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F)
            return "The directory name must not hold control characters.";
        if (u == 0x81 || u == 0x8D || u == 0x8F || u == 0x90 || u == 0x9D)
            return "The directory name holds a character that is not in the Windows character "
                   "set.";
        if (std::strchr("[](),\"%?*", c))
            return "The directory name must not hold any of the characters [ ] ( ) , \" % ? *.";
        blank = blank && c == ' ';
    }
    if (blank)
        return "Please type the directory for Noxtel.";
    return {};
}

std::optional<int> RunInstall(HWND owner, const std::string& targetDir) {
    HCURSOR before = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    if (std::string why = RefuseTargetDir(targetDir); !why.empty()) {
        SetCursor(before);
        MessageBox(owner, why.c_str(), InstallCaption, MB_OK | MB_ICONEXCLAMATION);
        return InstallRefused;
    }
    if (MakeDirectory(targetDir.c_str()) != 0 &&
        !Ask(owner, "Invalid direcory name or it already exists!\r\nContinue?"))
        return 0;
    for (const DistributionFile& file : Distribution) {
        if (!CopyFile(file, targetDir)) {
            MessageBox(owner, "Cann't open or create file", InstallCaption, MB_OK);
            return 0;
        }
    }
    SetCursor(before);

    if (Ask(owner, "Do You wish to create program group?", MB_ICONQUESTION)) {
        std::vector<std::string> commands = GroupCommands(targetDir);
        CreateProgramGroup(owner, commands);
    }
    if (Ask(owner, "Do You wish to start Noxtel?", MB_ICONQUESTION)) {
        if (ChangeDirectory(targetDir.c_str()) != 0) {
            std::string report = "Runtime error: the directory " + targetDir +
                                 " cannot be made current (" + std::strerror(errno) + ").";
            MessageBox(owner, report.c_str(), InstallCaption, MB_OK | MB_ICONHAND);
            return 1;
        }
        WinExec("noxtel", SW_SHOWNORMAL);
    }
    return std::nullopt;
}
