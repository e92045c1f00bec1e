// The menu resource's text: a bad text is refused with a message, a good one makes a menu that
// is destroyed again without leaking.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/user/resource_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const HMENU menu = ParseMenuText(reinterpret_cast<const char*>(data), size, &error);
    if (menu != nullptr) {
        DestroyMenu(menu);
    } else if (error.empty()) {
        std::abort(); // a refusal always says why
    }
    return 0;
}
