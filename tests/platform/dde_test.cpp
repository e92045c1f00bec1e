// The DDE management library and the program-group service behind "PROGMAN".
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dde/ddeml.h"
#include "platform/dde/progman.h"
#include "platform/kernel/resource_table.h"
#include "tests/platform/temp_home.h"
#include "tests/support/run_program.h"

namespace fs = std::filesystem;

namespace {

HDDEDATA Callback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, DWORD, DWORD) {
    return nullptr;
}

// ---- The command parser ----

std::string Show(const std::vector<dde::GroupCommand>& commands) {
    std::string out;
    for (const auto& c : commands) {
        out += c.Name + "(";
        for (std::size_t i = 0; i < c.Args.size(); ++i)
            out += (i ? "|" : "") + c.Args[i];
        out += ")";
    }
    return out;
}

TEST(GroupCommands, AreParsedWithTheirArguments) {
    struct Case {
        const char* text;
        const char* parsed;
    } cases[] = {
        {"[CreateGroup(Noxtel \xA9 for Windows,ZERBO)]",
         "CreateGroup(Noxtel \xA9 for Windows|ZERBO)"},
        {"[AddItem(C:\\NOXTEL\\NOXTEL.EXE,Noxtel 1.1)]",
         "AddItem(C:\\NOXTEL\\NOXTEL.EXE|Noxtel 1.1)"},
        {"  [ ShowGroup ( Main , 1 ) ]  ", "ShowGroup(Main|1)"},
        {"[A(x)][B(y,,z)]", "A(x)B(y||z)"},
        {"[Reload]", "Reload()"},
        {"[Reload()]", "Reload()"},
        {"[AddItem(\"C:\\A,B (1)\\X.EXE\",\"[Odd], name\")]",
         "AddItem(C:\\A,B (1)\\X.EXE|[Odd], name)"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto commands = dde::ParseGroupCommands(c.text, &error);
        ASSERT_TRUE(commands) << c.text << ": " << error;
        EXPECT_EQ(Show(*commands), c.parsed);
    }
}

TEST(GroupCommands, MalformedTextIsRefused) {
    const char* cases[] = {
        "",
        "   ",
        "CreateGroup(x)",
        "[CreateGroup(x)",
        "[CreateGroup(x]",
        "[CreateGroup(x))]",
        "[(x)]",
        "[AddItem(a(b),c)]",
        "[AddItem(a\"b)]",
        "[AddItem(\"open)]",
        "[AddItem(\"a\"b)]",
        "[AddItem(C:\\X.EXE,name)][",
        "[AddItem(x)]junk",
        "[AddItem(x\ny)]",
        "[AddItem(x\ry)]",
        "[A[B(x)]",
    };
    for (const char* text : cases)
        EXPECT_FALSE(dde::ParseGroupCommands(text)) << testing::PrintToString(text);
}

TEST(GroupCommands, ExecValuesQuoteEveryArgumentByTheDesktopEntryRules) {
    EXPECT_EQ(dde::DesktopExecValue({"/home/a/NOXTEL/NOXTEL.EXE"}),
              "\"/home/a/NOXTEL/NOXTEL.EXE\"");
    EXPECT_EQ(dde::DesktopExecValue({"/my files/x", "100%"}), "\"/my files/x\" \"100%%\"");
    // A backslash is escaped by the quoting rule and again by the string rule.
    EXPECT_EQ(dde::DesktopExecValue({"a\\b", "$HOME", "`x`", "say \"hi\""}),
              "\"a\\\\\\\\b\" \"\\\\$HOME\" \"\\\\`x\\\\`\" \"say \\\\\"hi\\\\\"\"");
}

// ---- The DDE calls, with a service of the test's own ----

struct Recorder : dde::Service {
    struct Talk : dde::Conversation {
        Recorder& owner;
        explicit Talk(Recorder& o) : owner(o) {}
        dde::ExecuteResult Execute(std::string_view command, unsigned long timeout) override {
            owner.commands.emplace_back(command);
            owner.timeouts.push_back(timeout);
            return owner.answers.empty() ? dde::ExecuteResult::Processed
                                         : owner.answers.at(owner.commands.size() - 1);
        }
    };
    std::unique_ptr<dde::Conversation> Connect(std::string_view topic) override {
        topics.emplace_back(topic);
        return std::make_unique<Talk>(*this);
    }
    std::vector<std::string> topics, commands;
    std::vector<unsigned long> timeouts;
    std::vector<dde::ExecuteResult> answers;
};

class DdeCalls : public testing::Test {
  protected:
    void SetUp() override {
        recorder = std::make_shared<Recorder>();
        dde::RegisterService("TESTSERV", recorder);
        ASSERT_EQ(DdeInitialize(&instance, Callback, APPCMD_CLIENTONLY, 0), DMLERR_NO_ERROR);
        ASSERT_NE(instance, 0u);
    }
    void TearDown() override {
        DdeUninitialize(instance);
        dde::RegisterService("TESTSERV", nullptr);
    }
    HDDEDATA Execute(HCONV conversation, const std::string& text, DWORD* result = nullptr) {
        return DdeClientTransaction(reinterpret_cast<const BYTE*>(text.c_str()),
                                    DWORD(text.size() + 1), conversation, nullptr, CF_TEXT,
                                    XTYP_EXECUTE, 10000, result);
    }
    std::shared_ptr<Recorder> recorder;
    DWORD instance = 0;
};

TEST_F(DdeCalls, ExecuteTransactionsReachTheServiceInOrderOnOneConversation) {
    HSZ service = DdeCreateStringHandle(instance, "testserv", CP_WINANSI);
    HSZ topic = DdeCreateStringHandle(instance, "Progman", CP_WINANSI);
    ASSERT_NE(service, nullptr);
    ASSERT_NE(topic, service) << "each call makes its own handle";
    char text[20];
    EXPECT_EQ(DdeQueryString(instance, topic, text, sizeof text, CP_WINANSI), 7u);
    EXPECT_STREQ(text, "Progman");
    HCONV conversation = DdeConnect(instance, service, topic, nullptr);
    ASSERT_NE(conversation, nullptr);
    EXPECT_EQ(DdeGetLastError(instance), DMLERR_NO_ERROR);
    DWORD result = 0;
    EXPECT_NE(Execute(conversation, "[One()]", &result), nullptr);
    EXPECT_EQ(result, DDE_FACK);
    EXPECT_NE(Execute(conversation, "[Two()]"), nullptr);
    EXPECT_EQ(recorder->topics, std::vector<std::string>{"Progman"});
    EXPECT_EQ(recorder->commands, (std::vector<std::string>{"[One()]", "[Two()]"}));
    EXPECT_EQ(recorder->timeouts, (std::vector<unsigned long>{10000, 10000}));
    EXPECT_TRUE(DdeDisconnect(conversation));
    EXPECT_FALSE(DdeDisconnect(conversation));
    EXPECT_EQ(Execute(conversation, "[Three()]"), nullptr) << "no conversation any more";
    EXPECT_TRUE(DdeFreeStringHandle(instance, service));
    EXPECT_FALSE(DdeFreeStringHandle(instance, service));
    EXPECT_TRUE(DdeFreeStringHandle(instance, topic));
}

TEST_F(DdeCalls, RefusedAndTimedOutCommandsFailOneByOne) {
    recorder->answers = {dde::ExecuteResult::NotProcessed, dde::ExecuteResult::TimedOut,
                         dde::ExecuteResult::Busy, dde::ExecuteResult::Processed};
    HSZ name = DdeCreateStringHandle(instance, "TESTSERV", CP_WINANSI);
    HCONV conversation = DdeConnect(instance, name, name, nullptr);
    ASSERT_NE(conversation, nullptr);
    UINT errors[] = {DMLERR_NOTPROCESSED, DMLERR_EXECACKTIMEOUT, DMLERR_BUSY, DMLERR_NO_ERROR};
    for (UINT error : errors) {
        HDDEDATA done = Execute(conversation, "[X]");
        EXPECT_EQ(done != nullptr, error == DMLERR_NO_ERROR);
        EXPECT_EQ(DdeGetLastError(instance), error);
    }
    // Only synchronous execute transactions of text are served.
    BYTE data[] = "[X]";
    EXPECT_EQ(
        DdeClientTransaction(data, 4, conversation, nullptr, CF_TEXT, XTYP_POKE, 1000, nullptr),
        nullptr);
    EXPECT_EQ(DdeGetLastError(instance), DMLERR_INVALIDPARAMETER);
    EXPECT_EQ(recorder->commands.size(), 4u);
}

TEST_F(DdeCalls, AServiceThatIsNotThereGivesNoConversation) {
    HSZ service = DdeCreateStringHandle(instance, "NOSUCH", CP_WINANSI);
    EXPECT_EQ(DdeConnect(instance, service, service, nullptr), nullptr);
    EXPECT_EQ(DdeGetLastError(instance), DMLERR_NO_CONV_ESTABLISHED);
    EXPECT_EQ(DdeGetLastError(instance), DMLERR_NO_ERROR) << "reading the error clears it";
    DWORD second = 0;
    EXPECT_EQ(DdeInitialize(&second, nullptr, APPCMD_CLIENTONLY, 0), DMLERR_INVALIDPARAMETER);
    EXPECT_EQ(DdeGetLastError(12345), DMLERR_DLL_NOT_INITIALIZED);
}

// ---- The program-group service ----

class ProgramGroups : public testing::Test {
  protected:
    // The four commands of an install into `folder`, on one conversation with PROGMAN.
    bool Send(const std::vector<std::string>& commands) {
        DWORD instance = 0;
        EXPECT_EQ(DdeInitialize(&instance, Callback, APPCMD_CLIENTONLY, 0), DMLERR_NO_ERROR);
        HSZ name = DdeCreateStringHandle(instance, "PROGMAN", CP_WINANSI);
        HCONV conversation = DdeConnect(instance, name, name, nullptr);
        bool connected = conversation != nullptr;
        for (const std::string& c : commands) {
            if (!conversation)
                break;
            results.push_back(DdeClientTransaction(reinterpret_cast<const BYTE*>(c.c_str()),
                                                   DWORD(c.size() + 1), conversation, nullptr,
                                                   CF_TEXT, XTYP_EXECUTE, 10000,
                                                   nullptr) != nullptr);
            char why[512];
            DdeQueryRefusal(conversation, why, sizeof why);
            refusals.push_back(why);
        }
        if (conversation)
            DdeDisconnect(conversation);
        DdeFreeStringHandle(instance, name);
        DdeUninitialize(instance);
        return connected;
    }
    static std::vector<std::string> InstallCommands(const std::string& folder) {
        return {"[CreateGroup(Noxtel \xA9 for Windows,ZERBO)]",
                "[ShowGroup(Noxtel \xA9 for Windows,1)]",
                "[AddItem(" + folder + "\\NOXTEL.EXE,Noxtel 1.1)]",
                "[AddItem(" + folder + "\\NOXTEL.HLP,Noxtel help)]"};
    }
    std::string Data(const std::string& rest) { return home.Root + "/data/" + rest; }
    TempHome home;
    std::vector<bool> results;
    std::vector<std::string> refusals; // "" for a command done
};

TEST_F(ProgramGroups, TheInstallCommandsMakeAMenuFolderWithTwoEntries) {
    // The program, which opens its help file with the viewer built into it.
    TempHome::Write(home.Root + "/c/NOXTEL/NOXTEL.EXE", "#!/bin/sh\n");
    fs::permissions(home.Root + "/c/NOXTEL/NOXTEL.EXE", fs::perms::owner_all);
    ASSERT_TRUE(Send(InstallCommands("C:\\NOXTEL")));
    EXPECT_EQ(results, (std::vector<bool>{true, true, true, true}));
    const std::string folder = home.Root + "/c/NOXTEL";
    EXPECT_EQ(TempHome::Read(Data("desktop-directories/noxtel-zerbo.directory")),
              "[Desktop Entry]\nVersion=1.0\nType=Directory\nName=Noxtel \xC2\xA9 for Windows\n");
    EXPECT_EQ(TempHome::Read(Data("applications/noxtel-zerbo-noxtel-1-1.desktop")),
              "[Desktop Entry]\nVersion=1.0\nType=Application\nName=Noxtel 1.1\n"
              "Exec=\"" +
                  folder + "/NOXTEL.EXE\"\nPath=" + folder +
                  "\nTerminal=false\nCategories=X-Noxtel-Group-noxtel-zerbo;\n");
    EXPECT_EQ(TempHome::Read(Data("applications/noxtel-zerbo-noxtel-help.desktop")),
              "[Desktop Entry]\nVersion=1.0\nType=Application\nName=Noxtel help\n"
              "Exec=\"" +
                  folder + "/NOXTEL.EXE\" \"--help-file\" \"" + folder + "/NOXTEL.HLP\"\nPath=" +
                  folder + "\nTerminal=false\nCategories=X-Noxtel-Group-noxtel-zerbo;\n");
    std::string menu =
        TempHome::Read(home.Root + "/config/menus/applications-merged/noxtel-zerbo.menu");
    EXPECT_NE(menu.find("<Name>Noxtel \xC2\xA9 for Windows</Name>"), std::string::npos) << menu;
    EXPECT_NE(menu.find("<Directory>noxtel-zerbo.directory</Directory>"), std::string::npos);
    EXPECT_NE(menu.find("<Category>X-Noxtel-Group-noxtel-zerbo</Category>"), std::string::npos);

    for (const char* file : {"applications/noxtel-zerbo-noxtel-1-1.desktop",
                             "applications/noxtel-zerbo-noxtel-help.desktop",
                             "desktop-directories/noxtel-zerbo.directory"}) {
        ProgramRun check = RunProgram("/usr/bin/desktop-file-validate", {Data(file)});
        EXPECT_EQ(check.Status, 0) << file << ": " << check.Out << check.Err;
        EXPECT_EQ(check.Out.find("error"), std::string::npos) << check.Out;
        EXPECT_EQ(check.Out.find("warning"), std::string::npos) << check.Out;
    }
}

TEST_F(ProgramGroups, AFolderWithBlanksAndShellCharactersStaysOneArgument) {
    const std::string folder = home.Root + "/my $HOME `x` folder";
    fs::create_directories(folder);
    ASSERT_TRUE(Send(InstallCommands(folder)));
    EXPECT_EQ(results, (std::vector<bool>{true, true, true, true}));
    std::string entry = TempHome::Read(Data("applications/noxtel-zerbo-noxtel-1-1.desktop"));
    EXPECT_NE(entry.find("Exec=\"" + home.Root + "/my \\\\$HOME \\\\`x\\\\` folder/NOXTEL.EXE\"\n"),
              std::string::npos)
        << entry;
    ProgramRun check = RunProgram("/usr/bin/desktop-file-validate",
                                  {Data("applications/noxtel-zerbo-noxtel-1-1.desktop")});
    EXPECT_EQ(check.Status, 0) << check.Out << check.Err;
}

TEST_F(ProgramGroups, ItemsNeedAGroupAndShowGroupAnExistingOne) {
    ASSERT_TRUE(Send({"[AddItem(C:\\X.EXE,X)]", "[ShowGroup(Nothing,1)]", "[Unknown(1)]",
                      "[CreateGroup()]", "[CreateGroup(G)][AddItem(C:\\X.EXE,X)]"}));
    EXPECT_EQ(results, (std::vector<bool>{false, false, false, false, true}));
    EXPECT_TRUE(fs::exists(Data("applications/noxtel-g-x.desktop")));
    // A later conversation finds the group by its name.
    results.clear();
    ASSERT_TRUE(Send({"[ShowGroup(g,1)]", "[AddItem(C:\\Y.EXE)]"}));
    EXPECT_EQ(results, (std::vector<bool>{true, true}));
    EXPECT_TRUE(fs::exists(Data("applications/noxtel-g-y.desktop")));
}

// Looking a group up reads the menu folders' files: a named pipe among them would block.
TEST_F(ProgramGroups, ANamedPipeAmongTheMenuFoldersIsPassedOver) {
    fs::create_directories(Data("desktop-directories"));
    ASSERT_EQ(mkfifo(Data("desktop-directories/noxtel-aaa.directory").c_str(), 0600), 0);
    ASSERT_TRUE(Send({"[CreateGroup(G)]"}));
    results.clear();
    ASSERT_TRUE(Send({"[ShowGroup(g,1)]", "[AddItem(C:\\Y.EXE)]"}));
    EXPECT_EQ(results, (std::vector<bool>{true, true}));
    EXPECT_TRUE(fs::exists(Data("applications/noxtel-g-y.desktop")));
}

TEST_F(ProgramGroups, AHelpFileWithoutItsProgramIsOpenedByTheDesktop) {
    fs::create_directories(home.Root + "/c/DOCS");
    ASSERT_TRUE(Send({"[CreateGroup(G)]", "[AddItem(C:\\DOCS\\GUIDE.HLP,Guide)]"}));
    EXPECT_EQ(results, (std::vector<bool>{true, true}));
    std::string entry = TempHome::Read(Data("applications/noxtel-g-guide.desktop"));
    EXPECT_NE(entry.find("Exec=\"xdg-open\" \"" + home.Root + "/c/DOCS/GUIDE.HLP\"\n"),
              std::string::npos)
        << entry;
}

TEST_F(ProgramGroups, ItemsCarryTheIconOfTheProgramThatAsks) {
    static const char picture[] =
        "/* XPM */\nstatic const char *p[] = {\"1 1 1 1\", \"a c #FF0000\", "
        "\"a\"};\n";
    static const EmbeddedResource icons[] = {
        {nullptr, 3, "FIRST", 0, reinterpret_cast<const unsigned char*>(picture),
         sizeof picture - 1},
        {nullptr, 3, "SECOND", 0, reinterpret_cast<const unsigned char*>("other"), 5}};
    RegisterEmbeddedResources(nullptr, icons, 2);
    fs::create_directories(home.Root + "/c/NOXTEL");
    ASSERT_TRUE(Send(InstallCommands("C:\\NOXTEL")));
    EXPECT_EQ(results, (std::vector<bool>{true, true, true, true}));
    for (const char* item : {"noxtel-zerbo-noxtel-1-1", "noxtel-zerbo-noxtel-help"}) {
        std::string icon = Data("icons/") + item + ".xpm";
        EXPECT_EQ(TempHome::Read(icon), picture);
        std::string file = Data("applications/") + item + ".desktop";
        EXPECT_NE(TempHome::Read(file).find("\nIcon=" + icon + "\n"), std::string::npos);
        ProgramRun check = RunProgram("/usr/bin/desktop-file-validate", {file});
        EXPECT_EQ(check.Status, 0) << check.Out << check.Err;
        EXPECT_EQ(check.Out.find("warning"), std::string::npos) << check.Out;
    }
}

TEST_F(ProgramGroups, CommandsAreRefusedWithTheReasonWhenTheDesktopCannotBeWritten) {
    TempHome::Write(home.Root + "/file", "");
    setenv("XDG_DATA_HOME", (home.Root + "/file/data").c_str(), 1);
    ASSERT_TRUE(Send(InstallCommands("C:\\NOXTEL")));
    EXPECT_EQ(results, (std::vector<bool>(4, false)));
    EXPECT_EQ(refusals[0], "cannot make the folder " + home.Root + "/file/data: Not a directory");
    setenv("XDG_DATA_HOME", (home.Root + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home.Root + "/file/config").c_str(), 1);
    results.clear();
    refusals.clear();
    ASSERT_TRUE(Send(InstallCommands("C:\\NOXTEL")));
    EXPECT_EQ(results, (std::vector<bool>(4, false)));
    EXPECT_NE(
        refusals[3].find("cannot make the folder " + home.Root + "/file/config: Not a directory"),
        std::string::npos)
        << refusals[3];
    EXPECT_FALSE(fs::exists(Data("applications/noxtel-zerbo-noxtel-1-1.desktop")));
}

// A command that fails after the conversation wrote files takes them back: no menu folder is
// left without its items, a file that was there before has its old bytes again, and the later
// commands make nothing.
TEST_F(ProgramGroups, AFailedItemTakesBackWhatTheConversationWrote) {
    fs::create_directories(Data("desktop-directories"));
    TempHome::Write(Data("desktop-directories/noxtel-zerbo.directory"), "an older group\n");
    fs::create_directories(Data("applications/noxtel-zerbo-noxtel-1-1.desktop")); // a folder
    ASSERT_TRUE(Send(InstallCommands("C:\\NOXTEL")));
    EXPECT_EQ(results, (std::vector<bool>{true, true, false, false}));
    EXPECT_NE(refusals[2].find("noxtel-zerbo-noxtel-1-1.desktop: Is a directory"),
              std::string::npos)
        << refusals[2];
    EXPECT_EQ(refusals[3].rfind("an earlier command failed: ", 0), 0u) << refusals[3];
    EXPECT_EQ(TempHome::Read(Data("desktop-directories/noxtel-zerbo.directory")),
              "an older group\n");
    EXPECT_FALSE(fs::exists(home.Root + "/config/menus/applications-merged/noxtel-zerbo.menu"));
    EXPECT_FALSE(fs::exists(Data("applications/noxtel-zerbo-noxtel-help.desktop")));
    if (fs::exists(Data("icons"))) {
        EXPECT_TRUE(fs::is_empty(Data("icons")));
    }
}

// Without a home folder to find the menu folders in, the commands say so.
TEST_F(ProgramGroups, AHomeUnsetOrRelativeIsTheReasonGiven) {
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
    struct Case {
        const char* home; // nullptr: unset
        const char* says;
    } cases[] = {{nullptr, "HOME is not set"}, {"relative/home", "HOME is not an absolute path"}};
    for (const Case& c : cases) {
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        results.clear();
        refusals.clear();
        ASSERT_TRUE(Send(InstallCommands("C:\\NOXTEL"))) << "a conversation all the same";
        EXPECT_EQ(results, (std::vector<bool>(4, false)));
        EXPECT_NE(refusals[0].find(c.says), std::string::npos) << refusals[0];
    }
}

TEST_F(ProgramGroups, RefusedCommandsSayWhy) {
    ASSERT_TRUE(Send({"[AddItem(C:\\X.EXE,X)]", "[ShowGroup(Nothing,1)]", "[Unknown(1)]",
                      "[CreateGroup(G)", "[CreateGroup(G)]"}));
    EXPECT_EQ(refusals,
              (std::vector<std::string>{
                  "there is no group to add the item to", "there is no group Nothing",
                  "there is no command Unknown",
                  "the command is not understood: a command without its closing ']'", ""}));
}

} // namespace
