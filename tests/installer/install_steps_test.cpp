// The installer's steps without its window: the start-up checks, the Install step with every
// question answered by the test, and the program group over DDE.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sys/resource.h>
#include <thread>

#include "installer/install_steps.h"
#include "installer/program_group.h"
#include "platform/dde/dde_service.h"
#include "platform/dde/progman.h"
#include "platform/kernel/kernel_testing.h"
#include "platform/kernel/system.h"
#include "platform/lz/szdd.h"
#include "platform/user/user_testing.h"
#include "tests/platform/temp_home.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The program stand-in: a script that records the folder it was started in.
const std::string ProgramScript = "#!/bin/sh\npwd > \"$HOME/started.tmp\"\n"
                                  "mv \"$HOME/started.tmp\" \"$HOME/started\"\n";
const std::string HelpFile(3000, 'h');
const std::string Library =
    "BWCC library bytes, long enough for the window to repeat: " + std::string(500, 'w');

std::string Random(std::size_t size) {
    std::mt19937 generator(7);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = char(generator());
    return bytes;
}

std::string Packed(const std::string& data, char last) {
    Bytes packed = lz::CompressSzdd(Bytes(data.begin(), data.end()), std::uint8_t(last));
    return std::string(packed.begin(), packed.end());
}

class Install : public testing::Test {
  protected:
    void SetUp() override {
        ResetWindowManagerForTesting();
        TakeMessageBoxRequestsForTesting();
        TakeBeepsForTesting();
        dist = home.Root + "/dist";
        TempHome::Write(dist + "/NOXTEL.EX_", Packed(ProgramScript, 'E'));
        TempHome::Write(dist + "/NOXTEL.HL_", Packed(HelpFile, 'P'));
        TempHome::Write(dist + "/BWCC.DL_", Packed(Library, 'L'));
        ASSERT_EQ(chdir(dist.c_str()), 0);
        SetMessageBoxAnswerForTesting([this](const MessageBoxRequest& r) {
            auto it = answers.find(r.text);
            return it != answers.end() ? it->second : IDOK;
        });
    }
    void TearDown() override {
        SetMessageBoxAnswerForTesting(nullptr);
        ReleaseInstanceClaimsForTesting();
        SetVersionForTesting(3, 10);
    }
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const auto& r : TakeMessageBoxRequestsForTesting())
            texts.push_back(r.text);
        return texts;
    }
    std::string C(const std::string& rest) { return home.Root + "/c/" + rest; }

    TempHome home;
    std::string dist;
    std::map<std::string, int> answers = {
        {"Invalid direcory name or it already exists!\r\nContinue?", IDYES},
        {"Do You wish to create program group?", IDYES},
        {"Do You wish to start Noxtel?", IDYES},
    };
};

const std::string GroupQuestion = "Do You wish to create program group?";
const std::string StartQuestion = "Do You wish to start Noxtel?";
const std::string ExistsQuestion = "Invalid direcory name or it already exists!\r\nContinue?";

TEST_F(Install, CopiesTheThreeFilesMakesTheGroupAndStartsTheProgramThere) {
    EXPECT_EQ(RunInstall(nullptr, "C:\\NOXTEL"), std::nullopt);
    EXPECT_EQ(TempHome::Read(C("NOXTEL/NOXTEL.EXE")), ProgramScript);
    EXPECT_EQ(TempHome::Read(C("NOXTEL/NOXTEL.HLP")), HelpFile);
    EXPECT_EQ(TempHome::Read(C("NOXTEL/BWCC.DLL")), Library);
    EXPECT_TRUE(fs::exists(home.Root + "/data/applications/noxtel-zerbo-noxtel-1-1.desktop"));
    EXPECT_TRUE(fs::exists(home.Root + "/data/applications/noxtel-zerbo-noxtel-help.desktop"));
    EXPECT_EQ(Texts(), (std::vector<std::string>{GroupQuestion, StartQuestion}));
    for (int i = 0; i < 250 && !fs::exists(home.Root + "/started"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(TempHome::Read(home.Root + "/started"), C("NOXTEL") + "\n");
}

TEST_F(Install, TheQuestionsAreOwnedByTheWindowWithTheirButtonsAndIcons) {
    answers[StartQuestion] = IDNO;
    fs::create_directories(C("NOXTEL"));
    HWND owner = reinterpret_cast<HWND>(std::uintptr_t(77));
    EXPECT_EQ(RunInstall(owner, "C:\\NOXTEL"), std::nullopt);
    auto requests = TakeMessageBoxRequestsForTesting();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].text, ExistsQuestion);
    EXPECT_EQ(requests[0].type, MB_YESNO);
    EXPECT_EQ(requests[1].type, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(requests[2].type, MB_YESNO | MB_ICONQUESTION);
    for (const auto& r : requests) {
        EXPECT_EQ(r.owner, owner);
        EXPECT_EQ(r.caption, "Noxtel Install");
    }
    EXPECT_FALSE(fs::exists(home.Root + "/started"));
}

TEST_F(Install, AnExistingFolderIsUsedOnYesAndEndsTheInstallerOnNo) {
    fs::create_directories(C("NOXTEL"));
    TempHome::Write(C("NOXTEL/NOXTEL.EXE"), "an older program, longer than the new one is");
    answers[GroupQuestion] = IDNO;
    answers[StartQuestion] = IDNO;
    EXPECT_EQ(RunInstall(nullptr, "c:\\noxtel"), std::nullopt);
    EXPECT_EQ(TempHome::Read(C("NOXTEL/NOXTEL.EXE")), ProgramScript) << "copied over";
    EXPECT_EQ(Texts(), (std::vector<std::string>{ExistsQuestion, GroupQuestion, StartQuestion}));
    EXPECT_FALSE(fs::exists(home.Root + "/data/applications"));

    fs::remove_all(C("NOXTEL"));
    fs::create_directories(C("NOXTEL"));
    answers[ExistsQuestion] = IDNO;
    EXPECT_EQ(RunInstall(nullptr, "C:\\NOXTEL"), 0);
    EXPECT_TRUE(fs::is_empty(C("NOXTEL")));
    EXPECT_EQ(Texts(), std::vector<std::string>{ExistsQuestion});
}

// The names in a folder, sorted.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(Install, AReinstallReplacesEachFileWholeAndNeverWritesThroughALink) {
    fs::create_directories(C("NOXTEL"));
    TempHome::Write(C("NOXTEL/NOXTEL.EXE"), "the old program");
    TempHome::Write(home.Root + "/victim.txt", "not the installer's");
    fs::create_symlink(home.Root + "/victim.txt", C("NOXTEL/NOXTEL.HLP"));
    struct stat before {};
    ASSERT_EQ(stat(C("NOXTEL/NOXTEL.EXE").c_str(), &before), 0);
    answers[GroupQuestion] = IDNO;
    answers[StartQuestion] = IDNO;
    EXPECT_EQ(RunInstall(nullptr, "C:\\NOXTEL"), std::nullopt);
    EXPECT_EQ(TempHome::Read(home.Root + "/victim.txt"), "not the installer's");
    EXPECT_FALSE(fs::is_symlink(C("NOXTEL/NOXTEL.HLP")));
    EXPECT_EQ(TempHome::Read(C("NOXTEL/NOXTEL.HLP")), HelpFile);
    struct stat after {};
    ASSERT_EQ(stat(C("NOXTEL/NOXTEL.EXE").c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "a new file, not the old one rewritten";
    EXPECT_EQ(TempHome::Read(C("NOXTEL/NOXTEL.EXE")), ProgramScript);
    EXPECT_EQ(after.st_mode & 0111, 0111 & ~umask(umask(0))) << "the program can be run";
    EXPECT_EQ(Names(C("NOXTEL")),
              (std::vector<std::string>{"BWCC.DLL", "NOXTEL.EXE", "NOXTEL.HLP"}));
}

// One bad piece of the distribution, or a target that cannot take its file: nothing is replaced
// (every piece is expanded first), the box names the file and the reason, the status is 1, and
// no temporary file is left.
TEST_F(Install, OneBadPieceOrTargetLeavesTheOldInstallationWhole) {
    const std::string library = Packed(Library + std::string(Random(20000)), 'L');
    ASSERT_GT(library.size(), 5000u);
    struct Case {
        const char* name;
        std::function<void()> spoil;
        std::string says; // after "Cann't open or create file\r\n"
    };
    const std::string bwcc = dist + "/BWCC.DL_";
    const std::string target = C("NOXTEL/");
    const Case cases[] = {
        {"missing", [&] { fs::remove(bwcc); }, "BWCC.DL_: " + std::string(std::strerror(ENOENT))},
        {"folder", [&] { fs::remove(bwcc), fs::create_directory(bwcc); },
         "BWCC.DL_: it is a folder"},
        {"named pipe", [&] { fs::remove(bwcc), mkfifo(bwcc.c_str(), 0600); },
         "BWCC.DL_: it is not a regular file but a named pipe"},
        {"link to /dev/zero", [&] { fs::remove(bwcc), fs::create_symlink("/dev/zero", bwcc); },
         "BWCC.DL_: it is not a regular file but a character device"},
        {"cut to 5000 bytes", [&] { TempHome::Write(bwcc, library.substr(0, 5000)); },
         "BWCC.DL_: it is cut short or damaged, or cannot be read"},
        {"empty", [&] { TempHome::Write(bwcc, ""); }, "BWCC.DL_: it is empty"},
        {"not compressed", [&] { TempHome::Write(bwcc, Library); },
         "BWCC.DL_: it is not a compressed file"},
        {"target a folder",
         [&] { fs::remove(target + "NOXTEL.HLP"), fs::create_directory(target + "NOXTEL.HLP"); },
         "C:\\NOXTEL\\NOXTEL.HLP: it is a folder"},
    };
    for (const Case& c : cases) {
        fs::remove_all(C("NOXTEL"));
        fs::create_directories(C("NOXTEL"));
        for (const char* name : {"NOXTEL.EXE", "NOXTEL.HLP", "BWCC.DLL"})
            TempHome::Write(target + name, std::string("the old ") + name);
        TempHome::Write(dist + "/NOXTEL.EX_", Packed(ProgramScript, 'E'));
        fs::remove_all(bwcc);
        TempHome::Write(bwcc, library);
        c.spoil();
        EXPECT_EQ(RunInstall(nullptr, "C:\\NOXTEL"), 1) << c.name;
        EXPECT_EQ(Texts(), (std::vector<std::string>{
                               ExistsQuestion, "Cann't open or create file\r\n" + c.says + "."}))
            << c.name;
        std::vector<std::string> names = Names(C("NOXTEL"));
        EXPECT_EQ(names, (std::vector<std::string>{"BWCC.DLL", "NOXTEL.EXE", "NOXTEL.HLP"}))
            << c.name;
        for (const char* name : {"NOXTEL.EXE", "BWCC.DLL"})
            EXPECT_EQ(TempHome::Read(target + name), std::string("the old ") + name) << c.name;
    }
}

// A full disk (here a file size limit) while a piece expands.
TEST_F(Install, AFullDiskLeavesTheOldInstallationWhole) {
    fs::create_directories(C("NOXTEL"));
    for (const char* name : {"NOXTEL.EXE", "NOXTEL.HLP", "BWCC.DLL"})
        TempHome::Write(C("NOXTEL/") + name, std::string("the old ") + name);
    struct rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    struct rlimit small = before;
    small.rlim_cur = 1000; // the program fits, the 3,000-byte help file does not
    auto old = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::optional<int> status = RunInstall(nullptr, "C:\\NOXTEL");
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, old);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{ExistsQuestion,
                                        "Cann't open or create file\r\nC:\\NOXTEL\\NOXTEL.HLP: " +
                                            std::string(std::strerror(EFBIG)) + "."}));
    EXPECT_EQ(Names(C("NOXTEL")),
              (std::vector<std::string>{"BWCC.DLL", "NOXTEL.EXE", "NOXTEL.HLP"}));
    EXPECT_EQ(TempHome::Read(C("NOXTEL/NOXTEL.EXE")), "the old NOXTEL.EXE");
}

TEST_F(Install, AFolderThatCannotBeMadeEndsAtTheFirstCopy) {
    TempHome::Write(C("FILE"), "a file, not a folder");
    EXPECT_EQ(RunInstall(nullptr, "C:\\FILE"), 1);
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           ExistsQuestion, "Cann't open or create file\r\nC:\\FILE\\NOXTEL.EXE: " +
                                               std::string(std::strerror(ENOTDIR)) + "."}));
    EXPECT_EQ(RunInstall(nullptr, "C:\\NO\\PARENT"), 1);
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{
                  ExistsQuestion, "Cann't open or create file\r\nC:\\NO\\PARENT\\NOXTEL.EXE: " +
                                      std::string(std::strerror(ENOENT)) + "."}));
}

TEST_F(Install, FolderTextsThatCouldAddACommandOrChangeAnEntryAreRefusedBeforeAnything) {
    const char* texts[] = {
        "C:\\NOX)]",
        "C:\\NOX]",
        "C:\\[NOX",
        "C:\\NOX(1",
        "C:\\A,B",
        "C:\\\"NOX\"",
        "C:\\NOX\n",
        "C:\\NOX\t1",
        "C:\\N\x7FX",
        "",
        "   ",
        "C:\\X.EXE,Evil)][AddItem(C:\\EVIL.EXE",
        // A percent sign, which a desktop entry's program path cannot hold; the wildcards; a
        // byte the Windows character set leaves undefined.
        "C:\\PCT 50%",
        "C:\\A?B",
        "C:\\A*",
        "C:\\\x81",
    };
    for (const char* text : texts) {
        EXPECT_EQ(RunInstall(nullptr, text), InstallRefused) << testing::PrintToString(text);
        auto requests = TakeMessageBoxRequestsForTesting();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].type, MB_OK | MB_ICONEXCLAMATION);
        EXPECT_EQ(requests[0].caption, "Noxtel Install");
    }
    EXPECT_TRUE(fs::is_empty(home.Root + "/c"));
    EXPECT_FALSE(fs::exists(home.Root + "/data/applications"));
    EXPECT_EQ(GetCursor(), nullptr) << "the cursor is given back";
    // Blanks, dots and other punctuation are names like any other.
    EXPECT_EQ(RefuseTargetDir("C:\\My Programs\\Noxtel 1.1;'$&"), "");
}

// ---- The program group ----

struct Recorder : dde::Service {
    struct Talk : dde::Conversation {
        Recorder& owner;
        explicit Talk(Recorder& o) : owner(o) {}
        dde::ExecuteResult Execute(std::string_view command, unsigned long timeout) override {
            owner.commands.emplace_back(command);
            owner.timeouts.push_back(timeout);
            return owner.refuse.count(int(owner.commands.size()) - 1)
                       ? dde::ExecuteResult::NotProcessed
                       : dde::ExecuteResult::Processed;
        }
        std::string Refusal() const override { return "the disk is full"; }
        ~Talk() override { ++owner.disconnects; }
    };
    std::unique_ptr<dde::Conversation> Connect(std::string_view) override {
        ++connects;
        return std::make_unique<Talk>(*this);
    }
    std::vector<std::string> commands;
    std::vector<unsigned long> timeouts;
    std::set<int> refuse; // the commands, counted from 0, that are refused
    int connects = 0, disconnects = 0;
};

class ProgramGroup : public Install {
  protected:
    void SetUp() override {
        Install::SetUp();
        recorder = std::make_shared<Recorder>();
        dde::RegisterService("PROGMAN", recorder);
    }
    void TearDown() override {
        dde::RegisterService("PROGMAN", std::make_shared<dde::ProgramGroupService>());
        Install::TearDown();
    }
    std::shared_ptr<Recorder> recorder;
};

TEST_F(ProgramGroup, TheFourCommandsGoInOrderOnOneConversation) {
    CreateProgramGroup(nullptr, GroupCommands("C:\\NOXTEL"));
    EXPECT_EQ(recorder->commands,
              (std::vector<std::string>{"[CreateGroup(Noxtel \xA9 for Windows,ZERBO)]",
                                        "[ShowGroup(Noxtel \xA9 for Windows,1)]",
                                        "[AddItem(C:\\NOXTEL\\NOXTEL.EXE,Noxtel 1.1)]",
                                        "[AddItem(C:\\NOXTEL\\NOXTEL.HLP,Noxtel help)]"}));
    EXPECT_EQ(recorder->commands[2].size(), 42u);
    EXPECT_EQ(recorder->commands[3].size(), 43u);
    EXPECT_EQ(recorder->timeouts, (std::vector<unsigned long>(4, 10000)));
    EXPECT_EQ(recorder->connects, 1);
    EXPECT_EQ(recorder->disconnects, 1);
    EXPECT_TRUE(TakeMessageBoxRequestsForTesting().empty());
}

TEST_F(ProgramGroup, ASixtyTwoCharacterFolderMakesCommandsSentWhole) {
    std::string folder = "C:\\" + std::string(59, 'N');
    ASSERT_EQ(folder.size(), 62u);
    CreateProgramGroup(nullptr, GroupCommands(folder));
    ASSERT_EQ(recorder->commands.size(), 4u);
    EXPECT_EQ(recorder->commands[2].size(), 95u);
    EXPECT_EQ(recorder->commands[3].size(), 96u);
    EXPECT_EQ(recorder->commands[3], "[AddItem(" + folder + "\\NOXTEL.HLP,Noxtel help)]");
}

TEST_F(ProgramGroup, WithoutProgramManagerTheInstallBeepsSaysSoAndGoesOn) {
    dde::RegisterService("PROGMAN", nullptr);
    answers[StartQuestion] = IDNO;
    HWND owner = reinterpret_cast<HWND>(std::uintptr_t(5));
    EXPECT_EQ(RunInstall(owner, "C:\\NOXTEL"), std::nullopt);
    auto requests = TakeMessageBoxRequestsForTesting();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].text, GroupQuestion);
    EXPECT_EQ(requests[1].text, "Cannot communicate with Program Manager");
    EXPECT_EQ(requests[1].caption, "DDE Error");
    EXPECT_EQ(requests[1].type, MB_ICONHAND);
    EXPECT_EQ(requests[1].owner, owner);
    EXPECT_EQ(requests[2].text, StartQuestion);
    EXPECT_EQ(TakeBeepsForTesting(), std::vector<UINT>{MB_ICONHAND});
}

TEST_F(ProgramGroup, ADesktopThatCannotBeWrittenIsSaidWithTheReasonAndTheInstallGoesOn) {
    dde::RegisterService("PROGMAN", std::make_shared<dde::ProgramGroupService>());
    TempHome::Write(home.Root + "/blocked", "");
    setenv("XDG_DATA_HOME", (home.Root + "/blocked/data").c_str(), 1);
    answers[StartQuestion] = IDNO;
    EXPECT_EQ(RunInstall(nullptr, "C:\\NOXTEL"), std::nullopt);
    auto requests = TakeMessageBoxRequestsForTesting();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].text, "The program group could not be created: cannot make the folder " +
                                    home.Root + "/blocked/data: Not a directory.");
    EXPECT_EQ(requests[1].caption, "DDE Error");
    EXPECT_EQ(requests[1].type, MB_ICONHAND);
    EXPECT_EQ(requests[2].text, StartQuestion);
    EXPECT_EQ(TakeBeepsForTesting(), std::vector<UINT>{MB_ICONHAND});
}

TEST_F(ProgramGroup, ARefusedCommandIsSaidOnceAfterAllWereSent) {
    recorder->refuse = {2, 3};
    CreateProgramGroup(nullptr, GroupCommands("C:\\NOXTEL"));
    EXPECT_EQ(recorder->commands.size(), 4u);
    EXPECT_EQ(Texts(), std::vector<std::string>{"The program group could not be created: the disk "
                                                "is full."});
}

// ---- Start-up ----

TEST_F(Install, OnlyPlatformsFromThreeTenOnStart) {
    struct Case {
        BYTE major, minor;
        bool starts;
    } cases[] = {{2, 10, false}, {3, 0, false}, {3, 9, false},
                 {3, 10, true},  {3, 95, true}, {4, 0, true}};
    for (const Case& c : cases) {
        SetVersionForTesting(c.major, c.minor);
        std::optional<int> refused = CheckStartUp();
        EXPECT_EQ(!refused, c.starts) << int(c.major) << "." << int(c.minor);
        auto requests = TakeMessageBoxRequestsForTesting();
        if (!c.starts) {
            EXPECT_EQ(refused, 1);
            ASSERT_EQ(requests.size(), 1u);
            EXPECT_EQ(requests[0].text, "Windows 3.1  or higher is needed!");
            EXPECT_EQ(requests[0].owner, nullptr);
            EXPECT_EQ(requests[0].type, MB_OK);
        }
        ReleaseInstanceClaimsForTesting();
    }
}

// Under a Turkish locale the C library's tolower('I') is not 'i': names and commands are still
// matched by ASCII rules.
TEST_F(Install, UnderATurkishLocaleTheGroupIsMadeAndTheLockKeepsItsName) {
    ASSERT_NE(setlocale(LC_ALL, "tr_TR.UTF-8"), nullptr)
        << "tr_TR.UTF-8 is missing (tools/setup.sh makes it)";
    answers[StartQuestion] = IDNO;
    EXPECT_EQ(RunInstall(nullptr, "C:\\NOXTEL"), std::nullopt);
    EXPECT_EQ(Texts(), (std::vector<std::string>{GroupQuestion, StartQuestion}));
    EXPECT_TRUE(fs::exists(home.Root + "/data/applications/noxtel-zerbo-noxtel-1-1.desktop"));
    EXPECT_TRUE(fs::exists(home.Root + "/data/applications/noxtel-zerbo-noxtel-help.desktop"));
    std::string lock = InstanceLockPath("Install");
    EXPECT_EQ(lock.substr(lock.rfind('/')), "/noxtel-install.lock");
    setlocale(LC_ALL, "C");
}

TEST_F(Install, ASecondInstallerIsRefused) {
    int other = open(InstanceLockPath("Install").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(CheckStartUp(), 1);
    EXPECT_EQ(Texts(), std::vector<std::string>{"Install for Noxtel already running!"});
    close(other);
    EXPECT_EQ(CheckStartUp(), std::nullopt);
}

} // namespace
