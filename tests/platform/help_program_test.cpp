// noxhelp's exit status: a wrong command line, checking a sound, a missing and a damaged file,
// and a start without a display.
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tests/support/run_program.h"

namespace {

TEST(NoxhelpProgram, RefusesAWrongCommandLineWithStatus2) {
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {"--help"}, {"a.hlp", "b.hlp"}, {"--check"}, {""}}) {
        ProgramRun r = RunProgram(NOXHELP, args);
        EXPECT_EQ(r.Status, 2) << (args.empty() ? "" : args[0]);
        EXPECT_NE(r.Err.find("usage: noxhelp FILE.hlp"), std::string::npos);
    }
}

TEST(NoxhelpProgram, ChecksAFile) {
    ProgramRun good = RunProgram(NOXHELP, {"--check", NOXTEL_HELP_FILE});
    EXPECT_EQ(good.Status, 0) << good.Err;
    EXPECT_NE(good.Out.find("topics"), std::string::npos);
    EXPECT_NE(good.Out.find("index \"index\""), std::string::npos);

    ProgramRun missing = RunProgram(NOXHELP, {"--check", "/no/such.hlp"});
    EXPECT_EQ(missing.Status, 1);
    EXPECT_NE(missing.Err.find("The help file /no/such.hlp cannot be opened"), std::string::npos);
    // A name of 100 kB is named by its first 60 bytes.
    const std::string huge = "/tmp/" + std::string(100000, 'h') + ".hlp";
    ProgramRun named = RunProgram(NOXHELP, {"--check", huge});
    EXPECT_EQ(named.Status, 1);
    EXPECT_EQ(named.Err, "noxhelp: The help file " + huge.substr(0, 60) +
                             "... (100009 bytes) cannot be opened: File name too long.\n");

    std::ifstream in(NOXTEL_HELP_FILE, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    bytes.resize(bytes.size() / 2);
    std::string cut = testing::TempDir() + std::to_string(getpid()) + "-cut.hlp";
    std::ofstream(cut, std::ios::binary) << bytes;
    ProgramRun damaged = RunProgram(NOXHELP, {"--check", cut});
    EXPECT_EQ(damaged.Status, 1);
    EXPECT_NE(damaged.Err.find("it is cut short"), std::string::npos) << damaged.Err;
    std::remove(cut.c_str());
}

// A named pipe with no writer would keep the reader waiting for good; a folder is no help file
// that is too large.
TEST(NoxhelpProgram, RefusesAPipeOrAFolderAtOnceSayingWhatItIs) {
    const std::string pipe = testing::TempDir() + std::to_string(getpid()) + "-pipe.hlp";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const auto start = std::chrono::steady_clock::now();
    ProgramRun piped = RunProgram(NOXHELP, {"--check", pipe});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    std::remove(pipe.c_str());
    EXPECT_EQ(piped.Status, 1);
    EXPECT_NE(piped.Err.find("The help file " + pipe +
                             " cannot be opened: it is not a regular file but a named pipe."),
              std::string::npos)
        << piped.Err;

    ProgramRun folder = RunProgram(NOXHELP, {"--check", testing::TempDir()});
    EXPECT_EQ(folder.Status, 1);
    EXPECT_NE(folder.Err.find("cannot be opened: it is a folder."), std::string::npos)
        << folder.Err;
    EXPECT_EQ(folder.Err.find("too large"), std::string::npos) << folder.Err;
}

TEST(NoxhelpProgram, SaysThatItNeedsADisplay) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("QT_QPA_PLATFORM");
    ProgramRun r = RunProgram(NOXHELP, {NOXTEL_HELP_FILE});
    EXPECT_EQ(r.Status, 1) << r.Err;
    EXPECT_NE(r.Err.find("noxhelp needs a display"), std::string::npos) << r.Err;

    // A missing file is said on the terminal as well as in the message box.
    ProgramRun missing = RunProgram(NOXHELP, {"/no/such.hlp"});
    EXPECT_EQ(missing.Status, 1);
    EXPECT_NE(missing.Err.find("The help file /no/such.hlp cannot be opened"), std::string::npos);
    // A name of 100 kB is named by its first 60 bytes.
    const std::string huge = "/tmp/" + std::string(100000, 'h') + ".hlp";
    ProgramRun named = RunProgram(NOXHELP, {"--check", huge});
    EXPECT_EQ(named.Status, 1);
    EXPECT_EQ(named.Err, "noxhelp: The help file " + huge.substr(0, 60) +
                             "... (100009 bytes) cannot be opened: File name too long.\n");
}

} // namespace
