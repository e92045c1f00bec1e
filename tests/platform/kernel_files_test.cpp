// DOS-style paths, files and folders, the version, the previous-instance claim and WinExec.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "platform/kernel/dos_paths.h"
#include "platform/kernel/files.h"
#include "platform/kernel/kernel_testing.h"
#include "platform/kernel/system.h"
#include "tests/platform/temp_home.h"

namespace fs = std::filesystem;

namespace {

constexpr UINT SW_SHOWNORMAL = 1; // the window manager's value, which the kernel does not see

TEST(DosPaths, MapDrivesToTheirFoldersAndUseHostPathsAsTheyAre) {
    TempHome home;
    const std::string c = home.Root + "/c";
    fs::create_directories(c + "/Noxtel/Sub");
    TempHome::Write(c + "/Noxtel/noxtel.exe", "x");
    struct Case {
        std::string dos;
        std::string host;
    } cases[] = {
        {"C:\\NOXTEL", c + "/Noxtel"}, // the folder's own case
        {"c:/noxtel/NOXTEL.EXE", c + "/Noxtel/noxtel.exe"},
        {"C:\\NOXTEL\\SUB\\NEW.TXT", c + "/Noxtel/Sub/NEW.TXT"}, // a new name as written
        {"C:\\NEW\\NOXTEL", c + "/NEW/NOXTEL"},
        {"C:\\", c},
        {"C:", c},
        {"C:\\..\\..\\NOXTEL", c + "/Noxtel"}, // ".." stays on the drive
        {"C:\\NOXTEL\\.\\SUB\\..", c + "/Noxtel"},
        {"C:\\\\NOXTEL\\\\", c + "/Noxtel"},
        {"D:\\GAMES", home.Root + "/data/noxtel/drive_d/GAMES"},
        {home.Root + "/c/noxtel", c + "/Noxtel"}, // host paths match case too
        {"/usr/../usr/bin", "/usr/../usr/bin"},
        {"relative\\name", "relative/name"},
        {"C:\\Caf\xE9", c + "/Caf\xC3\xA9"}, // the Windows character set, written as UTF-8
    };
    for (const Case& k : cases)
        EXPECT_EQ(HostPath(k.dos), k.host) << k.dos;
    EXPECT_TRUE(fs::is_directory(home.Root + "/data/noxtel/drive_d")) << "a drive is made on use";
    EXPECT_EQ(DriveFolder('1'), "");
}

TEST(DosPaths, DriveCIsUnderTheDataFolderUnlessSet) {
    TempHome home;
    unsetenv("NOXTEL_DRIVE_C");
    EXPECT_EQ(DriveFolder('c'), home.Root + "/data/noxtel/drive_c");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DriveFolder('C'), home.Root + "/.local/share/noxtel/drive_c");
}

TEST(Folders, MakeDirectoryFailsForAnExistingNameOrAMissingParent) {
    TempHome home;
    TempHome::Write(home.Root + "/c/FILE", "");
    EXPECT_EQ(MakeDirectory("C:\\NOXTEL"), 0);
    EXPECT_TRUE(fs::is_directory(home.Root + "/c/NOXTEL"));
    EXPECT_EQ(MakeDirectory("C:\\NOXTEL"), -1);
    EXPECT_EQ(MakeDirectory("c:\\noxtel"), -1) << "the same folder in another case";
    EXPECT_EQ(MakeDirectory("C:\\FILE"), -1);
    EXPECT_EQ(MakeDirectory("C:\\NO\\PARENT"), -1);
    EXPECT_EQ(MakeDirectory(""), -1);
    EXPECT_EQ(ChangeDirectory("C:\\noxtel"), 0);
    EXPECT_EQ(fs::current_path(), fs::path(home.Root + "/c/NOXTEL"));
    EXPECT_EQ(ChangeDirectory("C:\\MISSING"), -1);
}

TEST(Files, CreateCutsOpenReadsAndProgramsGetExecuteBits) {
    TempHome home;
    TempHome::Write(home.Root + "/c/Old.txt", "old contents");
    HFILE file = _lcreat("C:\\OLD.TXT", 0);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(_lwrite(file, "new", 3), 3u);
    EXPECT_EQ(_llseek(file, 0, FILE_BEGIN), 0);
    char buffer[20];
    EXPECT_EQ(_lread(file, buffer, sizeof buffer), 3u);
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(TempHome::Read(home.Root + "/c/Old.txt"), "new") << "the existing file, cut";

    HFILE program = _lcreat("C:\\RUN.EXE", 0);
    ASSERT_NE(program, HFILE_ERROR);
    _lclose(program);
    struct stat st;
    ASSERT_EQ(stat((home.Root + "/c/RUN.EXE").c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IXUSR);
    ASSERT_EQ(stat((home.Root + "/c/Old.txt").c_str(), &st), 0);
    EXPECT_FALSE(st.st_mode & S_IXUSR);

    EXPECT_EQ(_lopen("C:\\MISSING.TXT", OF_READ), HFILE_ERROR);
    EXPECT_EQ(_lcreat("C:\\NO\\SUCH\\FOLDER.TXT", 0), HFILE_ERROR);
    OFSTRUCT info;
    EXPECT_NE(OpenFile("C:\\old.txt", &info, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(std::string(info.szPathName), home.Root + "/c/Old.txt");
    EXPECT_EQ(OpenFile("C:\\MISSING.TXT", &info, OF_READ), HFILE_ERROR);
    EXPECT_EQ(info.nErrCode, ENOENT);
}

// Only regular files are opened: a named pipe with no writer would block the caller for good, a
// folder would fail at the first read.
TEST(Files, AFolderOrANamedPipeIsRefusedAtOnce) {
    TempHome home;
    ASSERT_EQ(mkdir((home.Root + "/c/FOLDER.DA_").c_str(), 0700), 0);
    ASSERT_EQ(mkfifo((home.Root + "/c/PIPE.DA_").c_str(), 0600), 0);
    const auto start = std::chrono::steady_clock::now();
    OFSTRUCT info;
    for (int mode : {OF_READ, OF_READWRITE}) {
        EXPECT_EQ(_lopen("C:\\FOLDER.DA_", mode), HFILE_ERROR);
        EXPECT_EQ(errno, EISDIR);
        EXPECT_EQ(OpenFile("C:\\PIPE.DA_", &info, UINT(mode)), HFILE_ERROR);
        EXPECT_EQ(info.nErrCode, EINVAL);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    TempHome::Write(home.Root + "/c/Plain.txt", "plain");
    HFILE file = _lopen("C:\\PLAIN.TXT", OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    char buffer[8];
    EXPECT_EQ(_lread(file, buffer, sizeof buffer), 5u);
    EXPECT_EQ(fcntl(file, F_GETFL) & O_NONBLOCK, 0) << "a regular file reads as usual";
    _lclose(file);
}

// The names in a folder, sorted.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Files, AReplacementTakesTheNamesPlaceWholeOrLeavesItAsItWas) {
    TempHome home;
    const std::string c = home.Root + "/c";
    TempHome::Write(home.Root + "/victim", "someone else's");
    std::filesystem::create_symlink(home.Root + "/victim", c + "/LINKED.TXT");
    HFILE file = BeginReplacement("C:\\LINKED.TXT", ATTR_NORMAL);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(_lwrite(file, "new", 3), 3u);
    EXPECT_EQ(TempHome::Read(c + "/LINKED.TXT"), "someone else's") << "not yet in place";
    EXPECT_TRUE(CommitReplacement(file));
    EXPECT_EQ(TempHome::Read(c + "/LINKED.TXT"), "new");
    EXPECT_FALSE(std::filesystem::is_symlink(c + "/LINKED.TXT")) << "the link replaced";
    EXPECT_EQ(TempHome::Read(home.Root + "/victim"), "someone else's");

    TempHome::Write(c + "/KEPT.EXE", "old");
    file = BeginReplacement("C:\\KEPT.EXE", ATTR_NORMAL);
    ASSERT_NE(file, HFILE_ERROR);
    _lwrite(file, "half", 4);
    DropReplacement(file);
    EXPECT_EQ(TempHome::Read(c + "/KEPT.EXE"), "old");
    EXPECT_EQ(Names(c), (std::vector<std::string>{"KEPT.EXE", "LINKED.TXT"}));
    EXPECT_FALSE(CommitReplacement(file)) << "a dropped handle is gone";

    file = BeginReplacement("C:\\NEW.EXE", ATTR_NORMAL);
    EXPECT_TRUE(SyncReplacement(file)) << "flushed first, as the installer does";
    EXPECT_FALSE(std::filesystem::exists(c + "/NEW.EXE")) << "not yet in place";
    ASSERT_TRUE(CommitReplacement(file));
    EXPECT_FALSE(SyncReplacement(file)) << "a committed handle is gone";
    struct stat st {};
    ASSERT_EQ(stat((c + "/NEW.EXE").c_str(), &st), 0);
    EXPECT_NE(st.st_mode & S_IXUSR, 0u) << "a program can be run";
    EXPECT_EQ(BeginReplacement("C:\\NO\\FOLDER.TXT", ATTR_NORMAL), HFILE_ERROR);
    EXPECT_EQ(errno, ENOENT);
}

TEST(Files, AReplacementEndedByASignalLeavesNoTemporaryFile) {
    TempHome home;
    const std::string c = home.Root + "/c";
    TempHome::Write(c + "/PROGRAM.EXE", "old");
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        pid_t child = fork();
        if (child == 0) {
            HFILE file = BeginReplacement("C:\\PROGRAM.EXE", ATTR_NORMAL);
            _lwrite(file, "half", 4);
            raise(signal);
            _exit(3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
        EXPECT_EQ(Names(c), std::vector<std::string>{"PROGRAM.EXE"}) << signal;
        EXPECT_EQ(TempHome::Read(c + "/PROGRAM.EXE"), "old");
    }
}

// A signal while the new file is synced and renamed: the temporary file is removed, or it is
// already the file. Sent at random moments into a loop of commits.
TEST(Files, ASignalDuringTheCommitLeavesNoTemporaryFile) {
    TempHome home;
    const std::string c = home.Root + "/c";
    TempHome::Write(c + "/PROGRAM.EXE", "old");
    std::mt19937 generator(5);
    const std::string bytes(65536, 'p');
    for (int round = 0; round < 30; ++round) {
        const int signal = std::array{SIGTERM, SIGINT, SIGHUP}[round % 3];
        pid_t child = fork();
        if (child == 0) {
            for (;;) {
                HFILE file = BeginReplacement("C:\\PROGRAM.EXE", ATTR_NORMAL);
                _lwrite(file, bytes.data(), UINT(bytes.size()));
                CommitReplacement(file);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + generator() % 20000));
        kill(child, signal);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
        EXPECT_EQ(Names(c), std::vector<std::string>{"PROGRAM.EXE"}) << "round " << round;
    }
}

// A replacement whose process was killed outright leaves its temporary file (named with its
// process id); the next replacement of that name removes it, and only it.
TEST(Files, ATemporaryFileOfAKilledProcessGoesWithTheNextReplacement) {
    TempHome home;
    const std::string c = home.Root + "/c";
    TempHome::Write(c + "/PROGRAM.EXE", "old");
    pid_t child = fork();
    if (child == 0) {
        HFILE file = BeginReplacement("C:\\PROGRAM.EXE", ATTR_NORMAL);
        _lwrite(file, "half", 4);
        raise(SIGKILL);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(Names(c).size(), 2u) << "the killed process's file is left";
    // A running process's file (init's id), another name's and an odd name stay.
    const std::vector<std::string> others = {".PROGRAM.EXE.1.5.tmp", ".OTHER.EXE.999999.5.tmp",
                                             ".PROGRAM.EXE.x.5.tmp"};
    for (const std::string& name : others)
        TempHome::Write(c + "/" + name, "");
    HFILE file = BeginReplacement("C:\\PROGRAM.EXE", ATTR_NORMAL);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_TRUE(CommitReplacement(file));
    std::vector<std::string> left = others;
    left.push_back("PROGRAM.EXE");
    std::sort(left.begin(), left.end());
    EXPECT_EQ(Names(c), left);
}

TEST(Version, IsThreeTenUnlessATestSaysOtherwise) {
    DWORD v = GetVersion();
    EXPECT_EQ(v & 0xFF, 3u);
    EXPECT_EQ((v >> 8) & 0xFF, 10u);
    SetVersionForTesting(3, 0);
    EXPECT_EQ(LOWORD(GetVersion()), 0x0003);
    SetVersionForTesting(3, 10);
    EXPECT_EQ(LOWORD(GetVersion()), 0x0A03);
}

TEST(PreviousInstance, IsAnotherHolderOfTheLock) {
    std::string path = InstanceLockPath("Install");
    ASSERT_FALSE(path.empty());
    // Another program's claim: a lock on its own open of the file.
    int other = open(path.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_TRUE(HasPreviousInstance("Install"));
    EXPECT_TRUE(HasPreviousInstance("INSTALL")) << "case does not matter";
    close(other);
    EXPECT_FALSE(HasPreviousInstance("Install")) << "the other program has ended";
    EXPECT_FALSE(HasPreviousInstance("Install")) << "our own claim is no previous instance";
    int third = open(path.c_str(), O_RDWR);
    EXPECT_NE(flock(third, LOCK_EX | LOCK_NB), 0) << "we hold the claim now";
    close(third);
    ReleaseInstanceClaimsForTesting();
    EXPECT_FALSE(HasPreviousInstance("Other Program"));
    ReleaseInstanceClaimsForTesting();
}

// A stand-in program: a script that writes its folder, its arguments and its session's leader.
void WriteProgram(const std::string& path) {
    TempHome::Write(
        path, "#!/bin/sh\n"
              "{ pwd; echo \"$@\"; cut -d' ' -f6 /proc/$$/stat; } > \"$(dirname \"$0\")/ran.tmp\"\n"
              "mv \"$(dirname \"$0\")/ran.tmp\" \"$(dirname \"$0\")/ran\"\n");
    chmod(path.c_str(), 0755);
}

std::string WaitFor(const std::string& path) {
    for (int i = 0; i < 200 && !fs::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return TempHome::Read(path);
}

TEST(WinExec, StartsTheProgramFromTheCurrentFolderInAnyCaseDetached) {
    TempHome home;
    fs::create_directories(home.Root + "/c/NOXTEL");
    WriteProgram(home.Root + "/c/NOXTEL/Noxtel.Exe");
    ASSERT_EQ(ChangeDirectory("C:\\NOXTEL"), 0);
    EXPECT_GT(WinExec("noxtel one two", SW_SHOWNORMAL), 31u);
    std::string ran = WaitFor(home.Root + "/c/NOXTEL/ran");
    EXPECT_EQ(ran.substr(0, ran.find('\n')), home.Root + "/c/NOXTEL");
    EXPECT_NE(ran.find("\none two\n"), std::string::npos) << ran;
    long session = std::stol(ran.substr(ran.rfind('\n', ran.size() - 2) + 1));
    EXPECT_NE(session, long(getsid(0))) << "the program runs in a session of its own";
}

TEST(WinExec, AnswersTheReasonWhenNothingStarts) {
    TempHome home;
    fs::create_directories(home.Root + "/c/NOXTEL");
    TempHome::Write(home.Root + "/c/NOXTEL/DATA.EXE", "not runnable");
    chmod((home.Root + "/c/NOXTEL/DATA.EXE").c_str(), 0644);
    ASSERT_EQ(ChangeDirectory("C:\\NOXTEL"), 0);
    EXPECT_EQ(WinExec("noxtel", SW_SHOWNORMAL), WINEXEC_FILE_NOT_FOUND);
    EXPECT_EQ(WinExec("", SW_SHOWNORMAL), WINEXEC_FILE_NOT_FOUND);
    EXPECT_EQ(WinExec("data", SW_SHOWNORMAL), WINEXEC_BAD_FORMAT);
}

} // namespace
