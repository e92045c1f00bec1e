// The program runner that the end-to-end tests share: arguments pass as they are, the two
// outputs and the exit status come back apart, and a large input cannot stall the run.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/run_program.h"

namespace {

TEST(RunProgram, PassesEachArgumentAsItIsAndKeepsTheOutputsApart) {
    const ProgramRun run =
        RunProgram("/bin/sh", {"-c", "printf '%s|' \"$@\"; printf 'to stderr' >&2; exit 3", "sh",
                               "a b", "'quoted'", "", "$HOME", "*"});
    EXPECT_EQ(run.Out, "a b|'quoted'||$HOME|*|");
    EXPECT_EQ(run.Err, "to stderr");
    EXPECT_EQ(run.Status, 3);
}

TEST(RunProgram, FeedsALargeInputWhileReadingALargeOutput) {
    std::string input;
    for (int i = 0; input.size() < (1 << 20); ++i)
        input += std::to_string(i) + "\n";
    const ProgramRun run = RunProgram("/bin/cat", {}, input);
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, input);
}

TEST(RunProgram, SaysWhyAProgramDidNotEnd) {
    const ProgramRun missing = RunProgram("/nonexistent/program", {});
    EXPECT_EQ(missing.Status, -1);
    EXPECT_NE(missing.Err.find("cannot start /nonexistent/program"), std::string::npos);
    // A program that ends without reading its input is no failure of the runner.
    const ProgramRun killed =
        RunProgram("/bin/sh", {"-c", "kill -9 $$"}, std::string(1 << 20, 'x'));
    EXPECT_EQ(killed.Status, -1);
    EXPECT_NE(killed.Err.find("ended by signal"), std::string::npos) << killed.Err;
}

} // namespace
