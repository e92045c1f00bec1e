// The window host: shows the platform windows as Qt widgets and turns Qt's input into their
// messages. The only code that includes Qt lives behind this header.
#pragma once

#include <string>

// Starts Qt (once) and puts the host under the window manager. Answers false with a clear
// message in `error` when no display can be reached (no DISPLAY / WAYLAND_DISPLAY and no
// QT_QPA_PLATFORM such as "offscreen"); nothing is started then. `argc`/`argv` may be null.
// An existing QApplication is used as it is; a plain Qt application (the one the drawing layer
// opens when text is drawn before the host starts) is replaced by a QApplication, as long as it
// shows no window and runs no event loop.
bool StartWindowHost(int* argc, char** argv, std::string* error);
bool WindowHostRunning();
