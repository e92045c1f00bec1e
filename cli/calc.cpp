// `noxsky calc`: evaluates the engine's functions from the command line, one call from the
// arguments or one call per line of standard input.
#include <cstdio>
#include <iostream>
#include <string>

#include "cli/calc_function.h"
#include "cli/command.h"
#include "cli/output.h"
#include "options/options.h"

namespace {

std::string Join(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) {
        text += text.empty() ? "" : " ";
        text += w;
    }
    return text;
}

// Prints one result or error line; returns false for an error.
bool EvaluateAndPrint(const std::vector<std::string>& words) {
    try {
        std::cout << EvaluateCall(words) << '\n';
        return true;
    } catch (const CalcError& e) {
        std::cout << "error: " << e.what() << '\n';
        return false;
    }
}

void PrintHelp() {
    std::cout << "usage: noxsky calc NAME ARG...   evaluate one call\n"
                 "       noxsky calc -             evaluate one call per line of standard input\n"
                 "\n"
                 "Results are tab separated: reals with 17 significant digits of the value in its\n"
                 "own type, integers as integers, booleans as 0 and 1. A line that cannot be\n"
                 "evaluated prints \"error: \" and the reason, and the exit status is then 2;\n"
                 "so does a line longer than 65536 bytes, which is skipped.\n"
                 "Angles are radians unless the name says degrees.\n\nfunctions:\n";
    for (const CalcFunction& f : CalcFunctions()) {
        std::cout << "  " << f.Name;
        for (const std::string& a : f.Args) {
            std::cout << ' ' << a;
        }
        std::cout << "  ->  " << Join(f.Results) << '\n';
    }
}

int RunCalc(int argc, char** argv) {
    constexpr const char* kShortUsage =
        "usage: noxsky calc NAME ARG... | noxsky calc - | noxsky calc --help\n";
    // The words of the call; the arguments may be negative numbers, so every word after the
    // function's name is one of them.
    std::vector<std::string> words;
    OptionTable table;
    table.OperandsEndOptions = true;
    table.TakeOperand = [&words](const std::string& word) {
        words.push_back(word);
        return OptionRefusal();
    };
    const ParseResult parsed = ParseOptions(table, std::vector<std::string>(argv, argv + argc));
    if (parsed.What == ParseResult::Status::Help) {
        PrintHelp();
        return 0;
    }
    if (parsed.What == ParseResult::Status::Refused) {
        PrintError("calc", parsed.Error.Message);
        std::cerr << kShortUsage;
        return 2;
    }
    if (words.empty()) {
        std::cerr << kShortUsage;
        return 2;
    }
    if (words.size() == 1 && words[0] == "-") {
        bool ok = true;
        std::string line;
        for (bool tooLong = false; ReadCalcLine(std::cin, line, tooLong);) {
            if (tooLong) {
                std::cout << "error: the line is longer than " << kCalcLineLimit
                          << " bytes; it is skipped\n";
                ok = false;
            } else {
                ok = EvaluateAndPrint(SplitWords(line)) && ok;
            }
            if (StandardOutputFailed())
                return 1; // main reports it
        }
        if (!CheckStandardInput("calc"))
            return 1;
        return ok ? 0 : 2;
    }
    return EvaluateAndPrint(words) ? 0 : 2;
}

const CommandRegistration registration("calc", "evaluate the engine's functions (calc --help)",
                                       &RunCalc);

} // namespace
