// The compiled help file as the viewer reads it: damaged bytes are refused with a reason, never
// read out of bounds; a file that is read finds its topics.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/help/help_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto file = ParseHelpFile(std::string(reinterpret_cast<const char*>(data), size), &error);
    if (!file && error.empty())
        std::abort(); // a refusal always says why
    if (file) {
        (void)file->Find("index");
        (void)file->FindContext(1);
    }
    return 0;
}
