// `noxsky calc` end to end: the built program, its output lines and its exit status.
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct NoxskyRun {
    std::string Out;
    int Status = -1;
};

// Runs noxsky with `args`, feeding `input` on standard input.
NoxskyRun Noxsky(const std::string& args, const std::string& input = "") {
    char name[] = "/tmp/noxsky-calc-XXXXXX";
    const int fd = mkstemp(name);
    EXPECT_GE(fd, 0);
    close(fd);
    std::ofstream(name) << input;
    const std::string command =
        std::string("'") + NOXSKY_PATH + "' " + args + " < " + name + " 2>/dev/null";
    NoxskyRun run;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            run.Out.append(buffer, n);
        }
        const int status = pclose(pipe);
        run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    unlink(name);
    return run;
}

TEST(NoxskyCalc, EvaluatesEachLineOfStandardInputInOrder) {
    const NoxskyRun run = Noxsky("calc -", "Project 0 1 0 0 0\n"
                                           "Project 0 1 0 3.14159 0\n"
                                           "Project 0 1 0 0.5 0.25\n"
                                           "Unproject 0 1 0 0 0\n"
                                           "Unproject 0 1 0 3.2 0\n");
    EXPECT_EQ(run.Out, "1\t0\t0\n"
                       "0\tnan\tnan\n"
                       "1\t-0.54630255699157715\t0.29096058011054993\n"
                       "1\t0\t0\n"
                       "0\tnan\tnan\n");
    EXPECT_EQ(run.Status, 0);
}

TEST(NoxskyCalc, AnErrorLineKeepsTheRunGoingAndTheStatusIsTwo) {
    const NoxskyRun run = Noxsky("calc -", "Nowhere 1 2\n"
                                           "Project 0 1 0 0\n"
                                           "Project 0 1 zero 0 0\n"
                                           "\n"
                                           "Project 0 1 0 0 0\n");
    EXPECT_EQ(run.Out, "error: unknown function 'Nowhere' (noxsky calc --help lists them)\n"
                       "error: Project takes 5 arguments (sinDec0 cosDec0 ra0 ra dec), got 4\n"
                       "error: ra0: 'zero' is not a number\n"
                       "error: empty line\n"
                       "1\t0\t0\n");
    EXPECT_EQ(run.Status, 2);
}

TEST(NoxskyCalc, EvaluatesOneCallFromItsArguments) {
    EXPECT_EQ(Noxsky("calc Project 0 1 0 0 0").Out, "1\t0\t0\n");
    const NoxskyRun bad = Noxsky("calc Project 0 1 0 0 x");
    EXPECT_EQ(bad.Out, "error: dec: 'x' is not a number\n");
    EXPECT_EQ(bad.Status, 2);
}

TEST(NoxskyCalc, HelpListsEveryFunctionWithItsArguments) {
    const NoxskyRun run = Noxsky("calc --help");
    EXPECT_EQ(run.Status, 0);
    EXPECT_NE(run.Out.find("  Project sinDec0 cosDec0 ra0 ra dec  ->  visible x y\n"),
              std::string::npos);
    EXPECT_NE(run.Out.find("  Unproject sinDec0 cosDec0 ra0 x y  ->  ok ra dec\n"),
              std::string::npos);
}

TEST(Noxsky, AnUnknownCommandExitsWithStatusTwo) {
    EXPECT_EQ(Noxsky("frobnicate").Status, 2);
    EXPECT_EQ(Noxsky("").Status, 2);
    EXPECT_EQ(Noxsky("--help").Status, 0);
}

} // namespace
