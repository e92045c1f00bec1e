// The main window set up offscreen with the state that noxsky's options give: the view, the
// place, the date and time and the layers, on a client area of the size asked for, after one
// full scene rebuild.
#pragma once

#include <memory>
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

    // Starts the offscreen window host, creates the main window and brings it into the state of
    // `options`. Answers false with the reason in `error`.
    bool Open(const SceneOptions& options, std::string& error);

    StarMapWindow& Window() const;

  private:
    std::unique_ptr<StarMapApp> app_;
};
