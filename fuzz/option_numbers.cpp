// The words that noxsky's options read as numbers, dates, clock times and sizes. Each parser
// either refuses the word or answers a value within its documented range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "options/option_values.h"

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto number = ParseNumber(text))
        Check(std::isfinite(*number));
    for (int digits = 1; digits <= 12; ++digits) {
        if (const auto whole = ParseInteger(text, digits))
            Check(*whole >= 0 && text.size() <= std::size_t(digits));
    }
    if (const auto numbers = ParseNumbers<3>(text)) {
        for (double value : *numbers)
            Check(std::isfinite(value));
    }
    if (const auto date = ParseDate(text))
        Check(date->Year >= 1 && date->Year <= 9999 && date->Month >= 1 && date->Month <= 12 &&
              date->Day >= 1 && date->Day <= 31);
    if (const auto time = ParseTime(text))
        Check(time->Hour >= 0 && time->Hour <= 23 && time->Minute >= 0 && time->Minute <= 59);
    if (const auto pixels = ParseSize(text))
        Check(pixels->Width >= 0 && pixels->Height >= 0);
    (void)SplitList(text, ',');
    return 0;
}
