// What the installer does, apart from its window: the start-up checks, and the Install step from
// the directory to the start of the program. Every message is a message box with the caption
// "Noxtel Install".
#pragma once

#include <optional>
#include <string>

#include "platform/user/user.h"

constexpr const char* InstallCaption = "Noxtel Install";
constexpr int TargetDirCapacity = 62; // the most characters of the directory field

// The start-up checks: the platform's version (3.10 or later) and no other installer of this
// user running. Answers the exit code when the installer must not start (after telling why).
std::optional<int> CheckStartUp();

// Why `targetDir` cannot be used, or "" when it can: it must not be empty, nor hold a character
// that the group commands or a desktop entry would read as syntax ('[', ']', '(', ')', ',', '"',
// '%'), the wildcards '?' and '*' that no file name holds, a control character or a byte that the
// Windows character set leaves undefined.
std::string RefuseTargetDir(const std::string& targetDir);

// The Install step for `targetDir`, with `owner` as the messages' owner: the directory, the three
// copies, the program group and the start of the program, each with its question or message.
// The three files are expanded beside their targets first and put in place only when all three
// expanded whole; a bad piece or a target that cannot be written is said with the file and the
// reason, and ends the installer with status 1, the old files as they were.
// Answers the exit code when the installer ends at once (an answer No, a failed copy), nothing
// when it went to the end (the caller then closes the window), and -1 when the directory text was
// refused and the window stays as it was.
std::optional<int> RunInstall(HWND owner, const std::string& targetDir);
constexpr int InstallRefused = -1;
