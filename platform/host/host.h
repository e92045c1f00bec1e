// Starting the program on Qt. The only code that includes Qt lives behind this header: the
// program's one Qt application and the window host of the window manager. Whoever starts the
// program (noxtel's main, the test mains) calls one of these first; nothing below makes a Qt
// application of its own.
#pragma once

#include <string>

// Makes the program's one QApplication (once; an existing QApplication is used as it is).
// Answers false with a
// clear message in `error` when no display can be reached (no DISPLAY / WAYLAND_DISPLAY and no
// QT_QPA_PLATFORM such as "offscreen", or a display that refuses us); nothing is made then. A Qt
// application without widgets made by someone else is refused, not replaced. `argc`/`argv` may
// be null.
bool StartQtApplication(int* argc, char** argv, std::string* error);

// How the program says that it cannot start, for the failure that Qt does not let
// StartQtApplication return from: a platform plugin that cannot start (an unknown
// QT_QPA_PLATFORM, a WAYLAND_DISPLAY with no compositor behind it). The report is called with the
// error, and the program then ends with status 1; without one, "PROGRAM: ERROR" is printed on
// standard error. An allocation that fails later while Qt delivers an event to a window ends the
// program the same way with "PROGRAM: out of memory".
void SetStartFailureReport(void (*report)(const std::string& error));

// StartQtApplication, then puts the window host under the window manager (once), so that its
// windows show on the display and take Qt's input.
bool StartWindowHost(int* argc, char** argv, std::string* error);
bool WindowHostRunning();
