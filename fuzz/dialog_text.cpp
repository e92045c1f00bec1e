// The dialog template's text: a bad text is refused with a message naming the line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/user/resource_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    DialogTemplate dialog;
    if (!ParseDialogText(reinterpret_cast<const char*>(data), size, dialog, &error) &&
        error.empty())
        std::abort(); // a refusal always says why
    DWORD style = 0;
    (void)ParseStyle(std::string(reinterpret_cast<const char*>(data), size), style);
    return 0;
}
