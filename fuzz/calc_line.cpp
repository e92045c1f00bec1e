// The `noxsky calc -` line reader: every line of the input is split into words and evaluated,
// as noxsky does with each line of its standard input. A bad line is an error result, never a
// crash, a sanitizer report or an exception other than CalcError.
#include <cstddef>
#include <cstdint>
#include <string>

#include "cli/calc_function.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= input.size()) {
        std::size_t end = input.find('\n', start);
        if (end == std::string::npos)
            end = input.size();
        try {
            (void)EvaluateCall(SplitWords(input.substr(start, end - start)));
        } catch (const CalcError&) {
        }
        start = end + 1;
    }
    return 0;
}
