// The program-group service's command parser on any text: it must answer, and what it accepts
// must hold no control character and come out the same when its commands are written again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/dde/progman.h"

namespace {

std::string Write(const std::vector<dde::GroupCommand>& commands) {
    std::string text;
    for (const auto& c : commands) {
        text += "[" + c.Name + "(";
        for (std::size_t i = 0; i < c.Args.size(); ++i)
            text += (i ? ",\"" : "\"") + c.Args[i] + "\"";
        text += ")]";
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto commands = dde::ParseGroupCommands(text);
    if (!commands)
        return 0;
    for (const auto& c : *commands) {
        if (c.Name.empty())
            std::abort();
        for (const std::string& arg : c.Args)
            for (char ch : arg)
                if ((static_cast<unsigned char>(ch) < 0x20 && ch != '\t') || ch == '"')
                    std::abort();
    }
    auto again = dde::ParseGroupCommands(Write(*commands));
    if (!again || again->size() != commands->size())
        std::abort();
    for (std::size_t i = 0; i < commands->size(); ++i)
        if ((*again)[i].Name != (*commands)[i].Name || (*again)[i].Args != (*commands)[i].Args)
            std::abort();
    return 0;
}
