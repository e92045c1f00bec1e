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
#include "platform/gdi/recording.h"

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

    // The map's paint as the window's first paint in Open recorded it, from the erased client
    // area on (the client area is left erased): once, for the map alone (not the whole client
    // area, --window, --outer or --frame) and only if that paint was on the client area of the
    // size asked for; nothing otherwise.
    std::optional<DisplayList> TakeFirstPaint();

  private:
    std::unique_ptr<StarMapApp> app_;
    DisplayList firstPaint_;
    bool firstPaintKept_ = false;
};

// The start of `noxsky render`: reads `table` (which fills `options`) as ReadSceneCommand does,
// with `check` after the words, and opens `session`. Answers nothing when the command goes on;
// otherwise why it ends (as ReadSceneCommand, or a failure when the window cannot be made).
CommandCheck StartRenderCommand(const char* usage, int argc, char** argv, const OptionTable& table,
                                const std::function<OptionRefusal()>& check,
                                const SceneOptions& options, RenderSession& session);
