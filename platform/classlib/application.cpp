// The application type: start-up, the main window, the message loop with accelerators.
#include "platform/classlib/application.h"

#include <string>

#include "platform/classlib/dialog.h"
#include "platform/kernel/kernel.h"
#include "platform/user/headless.h"

namespace {
Application* current = nullptr;
}

Application* GetApplicationObject() {
    return current;
}

Application::Application(LPCSTR name, HINSTANCE instance, int cmdShow)
    : Name(name ? name : ""), hInstance(instance ? instance : GetProgramInstance()),
      CmdShow(cmdShow) {
    current = this;
    SetPendingMessageFilter([this](MSG& m) { return ProcessAppMsg(m) != FALSE; });
}

Application::~Application() {
    delete MainWindow;
    MainWindow = nullptr;
    if (current == this) {
        current = nullptr;
        SetPendingMessageFilter(nullptr);
    }
}

int Application::Run() {
    InitApplication();
    if (Status == 0)
        InitInstance();
    if (Status != 0)
        return Status;
    MessageLoop();
    return Status;
}

void Application::InitApplication() {}

void Application::InitInstance() {
    InitMainWindow();
    if (!MainWindow) {
        Status = WindowStatus::InvalidMainWindow;
        Error(Status);
        return;
    }
    if (MakeWindow(MainWindow) && MainWindow)
        ShowWindow(MainWindow->HWindow, CmdShow);
}

void Application::InitMainWindow() {
    MainWindow = new Window(nullptr, Name.c_str());
}

void Application::MessageLoop() {
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        if (!ProcessAppMsg(msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    Status = int(msg.wParam);
}

BOOL Application::ProcessAppMsg(MSG& msg) {
    // Only keys meant for the main window or one of its child windows: another top-level
    // window of the program (the help viewer, say) keeps its own keys.
    if (HAccTable && MainWindow && MainWindow->HWindow &&
        (msg.hwnd == MainWindow->HWindow || IsChild(MainWindow->HWindow, msg.hwnd)))
        return TranslateAccelerator(MainWindow->HWindow, HAccTable, &msg) ? TRUE : FALSE;
    return FALSE;
}

BOOL Application::CanClose() {
    return MainWindow ? MainWindow->CanClose() : TRUE;
}

void Application::Error(int status) {
    std::string why;
    switch (status) {
    case WindowStatus::OutOfMemory:
        why = "out of memory";
        break;
    case WindowStatus::InvalidMainWindow:
        why = "there is no main window";
        break;
    case WindowStatus::InvalidChild:
        why = "a child window could not be created";
        break;
    case WindowStatus::InvalidWindow:
        why = "the window could not be created";
        break;
    default:
        why = "unknown error";
    }
    std::string text = "Error " + std::to_string(status) + ": " + why + ".";
    MessageBox(nullptr, text.c_str(), Name.c_str(), MB_OK | MB_ICONSTOP);
}

Window* Application::MakeWindow(Window* window) {
    if (!window)
        return nullptr;
    if (window->Create())
        return window;
    int status = window->Status ? window->Status : WindowStatus::InvalidWindow;
    if (window == MainWindow)
        Status = status;
    Error(status);
    delete window;
    return nullptr;
}

int Application::ExecDialog(Dialog* dialog) {
    if (!dialog)
        return -1;
    int result = dialog->Execute();
    if (result < 0) {
        std::string text = "The dialog \"" + dialog->TemplateName + "\" could not be opened.";
        MessageBox(MainWindow ? MainWindow->HWindow : nullptr, text.c_str(), Name.c_str(),
                   MB_OK | MB_ICONSTOP);
    }
    delete dialog;
    return result;
}
