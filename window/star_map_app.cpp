#include "window/star_map_app.h"

#include "window/star_map_window.h"

void StarMapApp::InitInstance() {
    Application::InitInstance();
    HAccTable = LoadAccelerators(hInstance, "MENUACCEL");
}

void StarMapApp::InitMainWindow() {
    auto* window = new StarMapWindow(nullptr, kStartTitle, buttonBar_);
    window->SetStartState(start_);
    MainWindow = window;
}
