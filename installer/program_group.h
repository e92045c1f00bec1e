// The program group for an installed Noxtel, asked of the program-group service "PROGMAN" over
// DDE: the group "Noxtel © for Windows" (group file ZERBO), shown, with the program and its help
// file as items.
#pragma once

#include <string>
#include <vector>

#include "platform/user/user.h"

// The four command texts for `targetDir`, in the order they are sent (Windows character set).
std::vector<std::string> GroupCommands(const std::string& targetDir);

// Sends `commands`, each as its own execute transaction of CF_TEXT with its zero byte and a
// 10-second time-out, on one conversation with "PROGMAN" on the topic "PROGMAN". Reports its own
// failures in message boxes owned by `owner` (caption "DDE Error") and ignores the answers.
void CreateProgramGroup(HWND owner, const std::vector<std::string>& commands);
