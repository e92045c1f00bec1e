// The commands of noxsky. Each command lives in its own source file and registers itself with a
// static CommandRegistration; main dispatches `noxsky COMMAND ARG...` to it.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "options/options.h"

// Runs a command with the words after its name (argv[0] is the first of them). Returns the exit
// status of the program.
using CommandHandler = int (*)(int argc, char** argv);

struct Command {
    std::string Help; // one line for the usage text
    CommandHandler Run = nullptr;
};

// Every registered command by name. A function-local static, so that it exists before the first
// registration runs, whatever the order of static initialisation.
std::map<std::string, Command>& CommandRegistry();

struct CommandRegistration {
    CommandRegistration(const char* name, const char* help, CommandHandler run);
};

// The one form of noxsky's errors on standard error: "noxsky: error: COMMAND: MESSAGE" (without
// the command's part when `command` is empty). A usage error (a word that is not understood, a
// value out of range) makes the exit status 2, a failure (a file that cannot be written) 1.
void PrintError(const std::string& command, const std::string& message);
inline constexpr int kUsageErrorStatus = 2;
inline constexpr int kFailureStatus = 1;
// A query that names nothing: a failure too.
inline constexpr int kNothingFoundStatus = kFailureStatus;

// A usage error of a command: the error, then the command's usage lines on standard error;
// answers kUsageErrorStatus.
int FailUsage(const std::string& command, const char* usage, const std::string& message);

// Ends a command's reading of its words: for --help its usage and help on standard output
// (status 0); for a `problem` (the words' own, or a refused word's when it is empty) a usage
// error (FailUsage); nothing when the command goes on.
std::optional<int> FinishParse(const std::string& command, const char* usage, const char* help,
                               const ParseResult& parsed, const std::string& problem);
