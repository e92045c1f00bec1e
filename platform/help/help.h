// The help viewer and the call programs open it with.
//
// The viewer is a top-level window of our own (owned by the window that asked for help, so the
// owner stays usable beside it) that shows one topic of a help file at a time: the text wrapped
// to the window, links underlined in the link colour, Back, Index and Keywords buttons and a
// vertical scroll bar. By keyboard: Tab and Shift+Tab move through the links and the buttons,
// Enter follows a link or presses a button, Backspace or Alt+Left goes back, Alt+I opens the
// index, Alt+K the keywords, the arrow and page keys scroll, and Escape closes the window.
#pragma once

#include <string>

#include "platform/user/user.h"

// WinHelp commands.
constexpr UINT HELP_CONTEXT = 1; // the topic whose context number is `data`
constexpr UINT HELP_QUIT = 2;    // closes the owner's viewers
constexpr UINT HELP_INDEX = 3;   // the file's index topic
constexpr UINT HELP_CONTENTS = HELP_INDEX;

// Opens the help file `file` in a viewer owned by `owner` (or brings the one that shows it
// already to the front) at the topic `command` and `data` ask for, or closes the owner's
// viewers (HELP_QUIT). A relative file name is taken from the program's own folder. A file that
// is missing or damaged, or a context number without a topic, is said in a message box owned by
// `owner`; the answer is then FALSE. It answers at once: the viewer runs beside its owner.
BOOL WinHelp(HWND owner, LPCSTR file, UINT command, DWORD data);

// Where `name` lies: itself when absolute, otherwise inside `folder`, matched there in any case
// (platform/kernel/dos_paths.h).
std::string ResolveHelpPath(const std::string& name, const std::string& folder);
// The folder of the running program (from /proc/self/exe), without a trailing slash.
std::string ProgramFolder();

// The viewer on its own, as the noxhelp program uses it: opens `path` at its index in a
// top-level window without owner that ends the message loop (PostQuitMessage(0)) when it is
// closed. When the file cannot be read, says why in a message box and answers null.
HWND OpenStandaloneHelpViewer(const std::string& path);
// The same viewer, and the message loop until it is closed: the program's exit status, 1 when
// the file cannot be shown (for noxhelp and `noxtel --help-file`).
int RunStandaloneHelpViewer(const std::string& path);
