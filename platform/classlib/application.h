// The class library's application type: the program's name and instance, the main-window
// factory, the accelerator table, and the message loop that runs until the main window closes.
#pragma once

#include <string>

#include "platform/classlib/window.h"
#include "platform/user/user.h"

class Dialog;

class Application {
  public:
    // `instance` null: the program's own module.
    explicit Application(LPCSTR name, HINSTANCE instance = nullptr, int cmdShow = SW_SHOWNORMAL);
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Runs InitApplication, InitInstance and the message loop, and answers the exit code: the
    // code given to PostQuitMessage, or a creation status when the main window could not be
    // created. The program's start has put a window host under the window manager before, if
    // the windows are to be seen (platform/host's StartWindowHost).
    int Run();

    // ---- Virtual operations ----
    virtual void InitApplication();
    // Calls InitMainWindow, creates the main window through MakeWindow and shows it.
    virtual void InitInstance();
    // The main-window factory: sets MainWindow (default: a plain window titled with the name).
    virtual void InitMainWindow();
    virtual void MessageLoop();
    // Translates the application's accelerators for the main window, for messages to it or to
    // its child windows; TRUE when `msg` was used.
    virtual BOOL ProcessAppMsg(MSG& msg);
    virtual BOOL CanClose();
    // Shows a message box for a bad creation status.
    virtual void Error(int status);

    // Runs `dialog` modally and deletes it; answers the button that closed it (IDOK, IDCANCEL),
    // or -1 when the dialog could not be made (its template, a control class or memory missing; the
    // reason on standard error), which a message box naming the dialog reports.
    int ExecDialog(Dialog* dialog);

    // Creates `window`'s platform window now. On failure reports the status, deletes the object
    // and answers null.
    Window* MakeWindow(Window* window);

    std::string Name;
    HINSTANCE hInstance = nullptr;
    int CmdShow = SW_SHOWNORMAL;
    HACCEL HAccTable = nullptr;
    Window* MainWindow = nullptr;
    int Status = 0;
};

// The running application object, or null.
Application* GetApplicationObject();
