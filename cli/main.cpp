// noxsky: the command-line companion of the sky map. `noxsky COMMAND ARG...` runs one command.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "cli/command.h"
#include "cli/output.h"
#include "options/option_values.h"

void PrintError(const std::string& command, const std::string& message) {
    std::fprintf(stderr, "noxsky: error: %s%s%s\n", command.c_str(), command.empty() ? "" : ": ",
                 message.c_str());
}

int FailUsage(const std::string& command, const char* usage, const std::string& message) {
    PrintError(command, message);
    std::fputs(usage, stderr);
    return kUsageErrorStatus;
}

std::optional<int> FinishParse(const std::string& command, const char* usage, const char* help,
                               const ParseResult& parsed, const std::string& problem) {
    if (parsed.What == ParseResult::Status::Help) {
        std::fputs(usage, stdout);
        std::fputs(help, stdout);
        return 0;
    }
    if (!problem.empty())
        return FailUsage(command, usage, problem);
    if (parsed.What == ParseResult::Status::Refused)
        return FailUsage(command, usage, parsed.Error.Message);
    return std::nullopt;
}

std::map<std::string, Command>& CommandRegistry() {
    static std::map<std::string, Command> registry;
    return registry;
}

CommandRegistration::CommandRegistration(const char* name, const char* help, CommandHandler run) {
    CommandRegistry()[name] = Command{help, run};
}

namespace {

void PrintUsage(std::FILE* out) {
    std::fprintf(out, "usage: noxsky COMMAND [ARG...]\n\ncommands:\n");
    for (const auto& [name, command] : CommandRegistry()) {
        std::fprintf(out, "  %-10s %s\n", name.c_str(), command.Help.c_str());
    }
    std::fprintf(out,
                 "\n`noxsky COMMAND --help` describes a command; `noxsky --version` says which\n"
                 "version this is.\n");
}

// Runs the command line and answers the exit status.
int Run(int argc, char** argv) {
    // A file that grows past the size limit is a write error (EFBIG) that the command reports,
    // not a signal that kills it half way.
    std::signal(SIGXFSZ, SIG_IGN);
    if (argc < 2) {
        PrintUsage(stderr);
        return kUsageErrorStatus;
    }
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0 ||
        std::strcmp(argv[1], "help") == 0) {
        PrintUsage(stdout);
        return FinishStandardOutput("", 0);
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("noxsky %s\n", NOXTEL_VERSION);
        return 0;
    }
    const auto found = CommandRegistry().find(argv[1]);
    if (found == CommandRegistry().end()) {
        PrintError("", "unknown command " + QuoteWord(argv[1]));
        std::fprintf(stderr, "\n");
        PrintUsage(stderr);
        return kUsageErrorStatus;
    }
    int status = kFailureStatus;
    try {
        status = found->second.Run(argc - 2, argv + 2);
    } catch (const std::bad_alloc&) {
        PrintError(argv[1], "out of memory");
        return kFailureStatus;
    }
    return FinishStandardOutput(argv[1], status);
}

} // namespace

// Once the command has written what it writes, the process ends without taking its objects
// apart (see kTearDownAtExit).
int main(int argc, char** argv) {
    int status = Run(argc, argv);
    if (std::fflush(nullptr) != 0 && status == 0)
        status = FinishStandardOutput(argc > 1 ? argv[1] : "", 1);
    if (kTearDownAtExit)
        return status;
    std::_Exit(status);
}
