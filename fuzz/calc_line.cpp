// The `noxsky calc -` line reader: every line of the input is read, split into words and
// evaluated, as noxsky does with each line of its standard input. A bad line is an error result,
// never a crash, a sanitizer report or an exception; a line kept is never
// longer than a line may be.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "cli/calc_function.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    for (bool tooLong = false; ReadCalcLine(input, line, tooLong);) {
        if (line.size() > kCalcLineLimit)
            std::abort();
        if (tooLong)
            continue;
        (void)EvaluateCall(SplitWords(line));
    }
    return 0;
}
