// The viewer window behind WinHelp and noxhelp (private to the help layer).
#pragma once

#include <string>
#include <vector>

#include "platform/help/help_file.h"
#include "platform/user/user.h"

namespace help_detail {

// Creates a viewer window showing `file` at `topic`, owned by `owner` (null: none). With
// `quitOnClose` closing it ends the message loop. Answers null when the window cannot be made.
HWND CreateViewer(HWND owner, HelpFile file, const std::string& path, int topic, bool quitOnClose);
// Shows `topic` in an existing viewer (as a new step in its history) and brings it forward.
void ShowTopic(HWND viewer, int topic);
// The file a viewer shows.
const HelpFile* ViewerFile(HWND viewer);
// The viewer that `owner` opened for the file at `path` (any file when `path` is empty), or null.
HWND FindViewer(HWND owner, const std::string& path);

} // namespace help_detail
