// The accelerator resource's text: a bad text is refused with a message naming the line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/user/resource_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    std::vector<ACCEL> table;
    if (!ParseAcceleratorText(reinterpret_cast<const char*>(data), size, table, &error) &&
        error.empty())
        std::abort(); // a refusal always says why
    (void)VirtualKeyFromName(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
