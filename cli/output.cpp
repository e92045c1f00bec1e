#include "cli/output.h"

#include "cli/command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace {

// The error number of the first failed write or read that was seen, for the message.
int firstOutputError = 0;
bool reported = false;

void Report(const std::string& command, const char* what, int code) {
    PrintError(command,
               std::string("cannot ") + what + ": " +
                   (code != 0 ? std::strerror(code) : "an input or output error occurred"));
}

} // namespace

bool StandardOutputFailed() {
    // A write that has already failed left its reason in errno; a failing flush gives a fresh one.
    const int earlier = errno;
    const bool failedBefore = !std::cout.good() || std::ferror(stdout) != 0;
    errno = 0;
    std::cout.flush();
    std::fflush(stdout);
    const bool failed = !std::cout.good() || std::ferror(stdout) != 0;
    if (failed && firstOutputError == 0)
        firstOutputError = errno != 0 ? errno : failedBefore ? earlier : 0;
    return failed;
}

int FinishStandardOutput(const std::string& command, int status) {
    if (!StandardOutputFailed())
        return status;
    if (!reported)
        Report(command, "write standard output", firstOutputError);
    reported = true;
    return kFailureStatus;
}

bool CheckStandardInput(const std::string& command) {
    const int code = errno;
    if (!std::cin.bad() && std::ferror(stdin) == 0)
        return true;
    Report(command, "read standard input", code);
    return false;
}
