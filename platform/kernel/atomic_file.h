// Writing a file whole or not at all. The bytes go to a new temporary file in the same folder,
// which is written, flushed to the disk and closed with every error checked, and then renamed
// over the file; on any failure the temporary file is removed and the old file is untouched.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Replaces (or creates) `path` with `bytes`. False with a message naming the path and the reason
// ("cannot write out.png: No space left on device") in `error`.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error);
