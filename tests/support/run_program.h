// Running a built program from a test: its standard output, its standard error and its exit
// status, with the arguments passed as they are (no shell in between).
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct ProgramRun {
    std::string Out;
    std::string Err;
    // The exit status; -1 when the program could not be started or was ended by a signal (`Err`
    // then ends with a line that says which).
    int Status = -1;
};

// Runs `path` with `args`, each one argument as given, and `input` on its standard input; waits
// for it to end. The environment is the test's own.
ProgramRun RunProgram(const std::string& path, const std::vector<std::string>& args,
                      const std::string& input = {});

// The words of `text` separated by spaces, for tables of command lines: "--size 10x10" is
// {"--size", "10x10"}. An empty argument needs a list of its own.
std::vector<std::string> Words(std::string_view text);

// The words of `text` followed by `rest`, each of which stays one argument whatever it holds
// (a path with spaces).
std::vector<std::string> Words(std::string_view text, const std::vector<std::string>& rest);
