// The main window set up on the window manager alone with the state that noxsky's options give: the
// view, the place, the date and time and the layers, on a client area of the size asked for, after
// one full scene rebuild.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "cli/scene_options.h"

class StarMapWindow;
class StarMapApp;

class SceneSession {
  public:
    SceneSession();
    ~SceneSession();
    SceneSession(const SceneSession&) = delete;
    SceneSession& operator=(const SceneSession&) = delete;

    // Creates the main window on the window manager alone (no host) and brings it into the state of
    // `options`. Answers false with the reason in `error`.
    bool Open(const SceneOptions& options, std::string& error);

    StarMapWindow& Window() const;

  private:
    std::unique_ptr<StarMapApp> app_;
};

// The start that `noxsky scene` and `noxsky render` share: prints `usage` and the state options
// for --help, reads the options (admitting --output when `allowOutput`) and opens `session`.
// Answers nothing when the command goes on with `options` and `session`; otherwise the exit
// status it ends with: 0 after the help, 2 for bad options and 1 when the window cannot be made,
// after printing the reason as "noxsky COMMAND: ...".
std::optional<int> StartSceneCommand(const char* command, const char* usage, int argc, char** argv,
                                     bool allowOutput, SceneOptions& options,
                                     SceneSession& session);
