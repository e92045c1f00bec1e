// A path as an error message names it: whole when it is of an ordinary length (at most
// kMessagePathWhole bytes), otherwise by its first kMessagePathLimit bytes (cut at a whole UTF-8
// character) and "... (N bytes)", as the option words are, so that a name of 100 kB never makes a
// message of 100 kB.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

constexpr std::size_t kMessagePathWhole = 240;
constexpr std::size_t kMessagePathLimit = 60;

inline std::string PathInMessage(std::string_view path) {
    if (path.size() <= kMessagePathWhole)
        return std::string(path);
    std::size_t cut = kMessagePathLimit;
    while (cut > 0 && (static_cast<unsigned char>(path[cut]) & 0xC0) == 0x80)
        --cut; // not inside a character
    return std::string(path.substr(0, cut)) + "... (" + std::to_string(path.size()) + " bytes)";
}
