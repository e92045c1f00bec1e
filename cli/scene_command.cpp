#include "cli/scene_command.h"

#include <cstdio>
#include <string>
#include <vector>

#include "cli/command.h"
#include "options/scene_options.h"

std::optional<int> ReadSceneCommand(const char* command, const char* usage, int argc, char** argv,
                                    const OptionTable& table,
                                    const std::function<OptionRefusal()>& check) {
    const ParseResult parsed = ParseOptions(table, std::vector<std::string>(argv, argv + argc));
    if (parsed.What == ParseResult::Status::Help) {
        std::printf("%s%s", usage, OptionsHelp(table, kSceneHelpLabelWidth).c_str());
        return 0;
    }
    OptionRefusal refusal;
    if (parsed.What == ParseResult::Status::Refused)
        refusal = parsed.Error.Message;
    else if (check)
        refusal = check();
    if (refusal) {
        PrintError(command, *refusal);
        return kUsageErrorStatus;
    }
    return std::nullopt;
}
