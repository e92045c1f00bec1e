#include "window/star_map_app.h"

#include "window/star_map_window.h"

void StarMapApp::InitInstance() {
    Application::InitInstance();
    HAccTable = LoadAccelerators(hInstance, "MENUACCEL");
}

void StarMapApp::InitMainWindow() {
    MainWindow = new StarMapWindow(nullptr, kStartTitle);
}
