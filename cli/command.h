// The commands of noxsky. Each command lives in its own source file and registers itself with a
// static CommandRegistration; main dispatches `noxsky COMMAND ARG...` to it.
#pragma once

#include <map>
#include <string>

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
