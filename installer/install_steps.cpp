// The start-up checks and the Install step.
#include "installer/install_steps.h"

#include <cerrno>
#include <cstring>
#include <iterator>
#include <sys/stat.h>

#include "installer/program_group.h"
#include "platform/kernel/dos_paths.h"
#include "platform/kernel/files.h"
#include "platform/kernel/regular_file.h"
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

// One piece expanded beside its target, not yet in its place.
struct StagedPiece {
    HFILE file = HFILE_ERROR; // the replacement's handle
    std::string target;       // the target's DOS path, for a message
};

// Expands one distribution file into a new file beside its target (a replacement that takes the
// target's place only when committed: a link planted under the target's name is then replaced,
// never written through). "" when it expanded whole, otherwise the file and the reason
// ("BWCC.DL_: No such file or directory"); nothing is then left of the new file.
std::string StagePiece(const DistributionFile& piece, const std::string& targetDir,
                       StagedPiece* staged) {
    const std::string source = piece.source;
    std::string why;
    std::uint64_t size = 0;
    const int fd = OpenRegularFile(HostPath(source), &why, &size);
    if (fd < 0)
        return source + ": " + why;
    if (size == 0) {
        _lclose(fd);
        return source + ": it is empty";
    }
    const HFILE packed = LZInit(fd);
    if (packed < 0) {
        _lclose(fd);
        return source + ": " + LZErrorText(packed);
    }
    if (packed == fd) {
        _lclose(fd);
        return source + ": it is not a compressed file";
    }
    staged->target = targetDir + "\\" + piece.target;
    struct stat st {};
    const std::string host = HostPath(staged->target);
    if (!host.empty() && stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        LZClose(packed);
        return staged->target + ": it is a folder";
    }
    staged->file = BeginReplacement(staged->target.c_str(), ATTR_NORMAL);
    if (staged->file == HFILE_ERROR) {
        const int error = errno;
        LZClose(packed);
        return staged->target + ": " + std::strerror(error);
    }
    std::uint64_t copied = 0;
    const LONG result = LZCopyCounted(packed, staged->file, &copied);
    const int error = errno;
    LZClose(packed);
    if (result == 0)
        return {};
    DropReplacement(staged->file);
    staged->file = HFILE_ERROR;
    if (result == LZERROR_WRITE)
        return staged->target + ": " +
               (error ? std::strerror(error) : "the disk takes no more bytes");
    return source + ": " + LZErrorText(result);
}

// Expands every piece first, flushes them all to the disk, and puts them in place only when all
// expanded and were flushed whole, so that one bad piece or a full disk leaves the old
// installation as it was (only a rename that fails after that could leave it mixed). The reason of
// the first failure, or "".
std::string CopyPieces(const std::string& targetDir) {
    StagedPiece staged[std::size(Distribution)];
    std::string failure;
    for (std::size_t i = 0; i < std::size(Distribution) && failure.empty(); ++i)
        failure = StagePiece(Distribution[i], targetDir, &staged[i]);
    // All on the disk before any takes its place: a full disk may only tell at the flush.
    for (StagedPiece& piece : staged)
        if (failure.empty() && !SyncReplacement(piece.file))
            failure = piece.target + ": " + std::strerror(errno);
    for (StagedPiece& piece : staged) {
        if (piece.file == HFILE_ERROR)
            continue;
        if (!failure.empty()) {
            DropReplacement(piece.file);
        } else if (!CommitReplacement(piece.file)) {
            failure = piece.target + ": " + std::strerror(errno);
        }
    }
    return failure;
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
    if (std::string failure = CopyPieces(targetDir); !failure.empty()) {
        SetCursor(before);
        std::string text = "Cann't open or create file\r\n" + failure + ".";
        MessageBox(owner, text.c_str(), InstallCaption, MB_OK);
        return 1;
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
