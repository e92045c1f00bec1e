// The main window set up on the window manager alone with the state that noxsky's options give:
// the view, the place, the date and time and the layers, on a client area of the size asked for,
// after one full scene rebuild. `noxsky render` draws with it, so that its pixels are the
// window's own.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "cli/scene_command.h"
#include "options/scene_options.h"

class StarMapWindow;
class StarMapApp;

class RenderSession {
  public:
    RenderSession();
    ~RenderSession();
    RenderSession(const RenderSession&) = delete;
    RenderSession& operator=(const RenderSession&) = delete;

    // Creates the main window on the window manager alone (no host) and brings it into the state
    // of `options`. Answers false with the reason in `error`.
    bool Open(const SceneOptions& options, std::string& error);

    StarMapWindow& Window() const;

  private:
    std::unique_ptr<StarMapApp> app_;
};

// The start of `noxsky render`: reads `table` (which fills `options`) as ReadSceneCommand does,
// with `check` after the words, and opens `session`. Answers nothing when the command goes on;
// otherwise the exit status it ends with (1 when the window cannot be made, after printing the
// reason).
std::optional<int> StartRenderCommand(const char* usage, int argc, char** argv,
                                      const OptionTable& table,
                                      const std::function<OptionRefusal()>& check,
                                      const SceneOptions& options, RenderSession& session);
