// The planetarium's application object: the class library's application with the accelerators
// "MENUACCEL" and the main window StarMapWindow.
#pragma once

#include "platform/classlib/application.h"
#include "window/star_map_window.h"

// The application's name as the class library keeps it: the name of the application object,
// which would title a main window that had no title of its own. The planetarium's window has one,
// so the name is shown nowhere; it is an internal code word, kept as it is.
inline constexpr const char* kStarMapAppName = "DADERO";

class StarMapApp : public Application {
  public:
    explicit StarMapApp(LPCSTR name = kStarMapAppName) : Application(name) {}

    // The class library's own set-up, then the accelerator table "MENUACCEL" of the program's
    // module, kept as the application's table so that the loop translates it for the main window.
    void InitInstance() override;
    // The main window, titled "Nox V 2.2 " until the first scene rebuild names its centre,
    // starting in the start state.
    void InitMainWindow() override;

    // What the main window starts in where it is not the planetarium's own start (noxtel's
    // command line, noxsky); before the application's set-up makes the window.
    void SetStartState(const StartState& start) { start_ = start; }
    // Whether the main window has its button bar (it has unless told, before the set-up, that
    // none shows: a map drawn only for a file).
    void SetButtonBar(bool shown) { buttonBar_ = shown; }

  private:
    StartState start_;
    bool buttonBar_ = true;
};

// The main window's title before the first rebuild.
inline constexpr const char* kStartTitle = "Nox V 2.2 ";
