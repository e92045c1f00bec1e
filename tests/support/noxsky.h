// Running the built noxsky from a test. The test target defines NOXSKY_PATH as the program's
// path.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_program.h"

inline ProgramRun Noxsky(const std::vector<std::string>& args, const std::string& input = {}) {
    return RunProgram(NOXSKY_PATH, args, input);
}

// The words of `args` as noxsky's arguments: Noxsky("ephem --tsv"). (A pointer rather than a
// string, so that a braced list of two words can only mean the list.)
inline ProgramRun Noxsky(const char* args, const std::string& input = {}) {
    return Noxsky(Words(args), input);
}

// The tab-separated fields of one line of a --tsv answer or a recorded table.
inline std::vector<std::string> TsvFields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');)
        fields.push_back(cell);
    return fields;
}
