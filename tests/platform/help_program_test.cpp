// noxhelp's exit status: a wrong command line, checking a sound, a missing and a damaged file,
// and a start without a display.
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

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
}

} // namespace
