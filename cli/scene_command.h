// The start that `noxsky scene` and `noxsky render` share: the help, the options read and
// checked, the errors in noxsky's one form.
#pragma once

#include <functional>
#include <optional>

#include "options/options.h"

// Prints `usage` and the options of `table` (the state options and the command's own) for
// --help, reads the options and, once every word is read, asks `check` (if any) for what the
// table cannot check word by word. Answers nothing when the command goes on; otherwise the exit
// status it ends with: 0 after the help, 2 for bad options, after printing the reason as an error
// of `command`.
std::optional<int> ReadSceneCommand(const char* command, const char* usage, int argc, char** argv,
                                    const OptionTable& table,
                                    const std::function<OptionRefusal()>& check = {});
