// Texts of the Windows character set (code page 1252) for the host, which names files and writes
// desktop files in UTF-8.
#pragma once

#include <string>
#include <string_view>

// `text` as UTF-8; a byte the code page leaves undefined becomes U+FFFD.
std::string AnsiToUtf8(std::string_view text);
