// The start that `noxsky scene` and `noxsky render` share: the help, the options read and
// checked, the errors in noxsky's one form.
#pragma once

#include <functional>
#include <optional>

#include "cli/command.h"
#include "options/options.h"

// Prints `usage` and the options of `table` (the state options and the command's own) for
// --help, reads the options and, once every word is read, asks `check` (if any) for what the
// table cannot check word by word. Answers nothing when the command goes on; otherwise why it
// ends: after the help (status 0, nothing to say), or a usage error with the reason.
CommandCheck ReadSceneCommand(const char* usage, int argc, char** argv, const OptionTable& table,
                              const std::function<OptionRefusal()>& check = {});
