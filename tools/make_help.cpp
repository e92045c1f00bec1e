// nox_make_help: compiles the help topics into a help file.
//
//   nox_make_help --output FILE.hlp SOURCE...
//
// Exit status 0 when the file was written, 1 for faults in the sources (each reported as
// file:line: what, and nothing written), 2 for a wrong command line.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/help_compiler.h"

int main(int argc, char** argv) {
    std::string output;
    std::vector<std::string> inputs;
    bool usable = true;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--output" && i + 1 < argc)
            output = argv[++i];
        else if (!arg.empty() && arg[0] == '-')
            usable = false;
        else
            inputs.push_back(arg);
    }
    if (!usable || output.empty() || inputs.empty()) {
        std::fprintf(stderr, "usage: nox_make_help --output FILE.hlp SOURCE...\n");
        return 2;
    }
    std::vector<helpc::Source> sources;
    for (const std::string& name : inputs) {
        std::ifstream in(name, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: cannot be read\n", name.c_str());
            return 1;
        }
        std::ostringstream text;
        text << in.rdbuf();
        sources.push_back(helpc::Source{name, text.str()});
    }
    helpc::Result result = helpc::Compile(sources);
    for (const std::string& e : result.errors)
        std::fprintf(stderr, "%s\n", e.c_str());
    if (!result.errors.empty())
        return 1;
    std::string error;
    if (!helpc::WriteFileAtomically(output, result.bytes, &error)) {
        std::fprintf(stderr, "nox_make_help: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
