// The help compiler: topic sources (the text format of resources/help/README.md) in, the
// compiled help file out. It uses the standard library only, so that the build runs it before
// anything else exists.
#pragma once

#include <string>
#include <vector>

namespace helpc {

// One source file: its name (for the messages) and its text, UTF-8.
struct Source {
    std::string name;
    std::string text;
};

// The faults found, each "file:line: what" (or "file: what" where no line is to blame).
struct Result {
    std::vector<std::string> errors;
    std::string bytes; // the compiled file; empty when there were errors
};

// Reads every source in order, checks the whole (topic ids, links, context numbers, the index
// topic) and lays the help file out.
Result Compile(const std::vector<Source>& sources);

// Writes `bytes` to `path` through a temporary file beside it that is renamed over it, so that a
// reader never sees half a file and a failed write leaves the old one; false with `error` set
// when it cannot.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error);

} // namespace helpc
