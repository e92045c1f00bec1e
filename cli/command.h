// The commands of noxsky. Each command lives in its own source file and registers itself with a
// static CommandRegistration; main dispatches `noxsky COMMAND ARG...` to it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>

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

// Why a command ends before its work is done. A command's steps do not print their errors: they
// answer one of these (in a CommandResult, or as a CommandCheck), and the command's run function
// says it with EndCommand, the one place that prints it, and ends with its status.
struct CommandError {
    int Status = kUsageErrorStatus;
    // The error, said as PrintError says it; empty when nothing is left to say (after --help,
    // whose text is printed already, with status 0).
    std::string Message;
    // For a usage error, the command's usage lines, printed on standard error after the error.
    const char* Usage = nullptr;
};

// A usage error of a command (kUsageErrorStatus), its usage lines after it.
inline CommandError CommandUsageError(const char* usage, std::string message) {
    return CommandError{kUsageErrorStatus, std::move(message), usage};
}
// A failure of a command (kFailureStatus).
inline CommandError Failure(std::string message) {
    return CommandError{kFailureStatus, std::move(message), nullptr};
}

// The answer of a step that makes something: its value, or the error that ends the command.
template <class T> class CommandResult {
  public:
    CommandResult(T value) : answer_(std::move(value)) {}
    CommandResult(CommandError error) : answer_(std::move(error)) {}

    explicit operator bool() const { return answer_.index() == 0; }
    T& operator*() { return std::get<0>(answer_); }
    const T& operator*() const { return std::get<0>(answer_); }
    T* operator->() { return &std::get<0>(answer_); }
    const T* operator->() const { return &std::get<0>(answer_); }
    const CommandError& Error() const { return std::get<1>(answer_); }

  private:
    std::variant<T, CommandError> answer_;
};

// The answer of a step that only checks: nothing when the command goes on, else the error that
// ends it.
using CommandCheck = std::optional<CommandError>;

// Says `error` (its message under `command`'s name, then its usage lines, if any) and answers its
// exit status.
int EndCommand(const std::string& command, const CommandError& error);

// Ends a command's reading of its words: for --help its usage and help on standard output (an
// end with status 0 and nothing to say); for a `problem` (the words' own, or a refused word's when
// it is empty) a usage error; nothing when the command goes on.
CommandCheck FinishParse(const char* usage, const char* help, const ParseResult& parsed,
                         const std::string& problem);
