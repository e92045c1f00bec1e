// The application's life on Qt: the display check, the program's one QApplication (made once, by
// whoever starts first, and never replaced), and the window host put under the window manager.
#include <QApplication>

#include <cstdlib>
#include <string>
#include <xcb/xcb.h>

#include "platform/gdi/gdi.h"
#include "platform/host/host.h"
#include "platform/host/host_internal.h"

namespace {

// Whether a display can be reached before Qt is asked (Qt aborts the program otherwise).
bool DisplayReachable(std::string* why) {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::string p = platform ? platform : "";
    if (!p.empty() && p.rfind("xcb", 0) != 0 && p.rfind("wayland", 0) != 0)
        return true; // offscreen, vnc, minimal, ...: nothing to connect to
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (p.rfind("wayland", 0) == 0 || (p.empty() && wayland && *wayland)) {
        if (wayland && *wayland)
            return true;
        *why = "no Wayland display: WAYLAND_DISPLAY is not set";
        return false;
    }
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        *why = "no display: DISPLAY is not set (run with QT_QPA_PLATFORM=offscreen to draw "
               "without a screen)";
        return false;
    }
    // A full X connection, authentication included: a server that refuses us would make Qt
    // abort just as a missing one would.
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(display, &screen);
    const int error = xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    const bool ok = error == 0;
    if (!ok)
        *why = std::string("cannot connect to the display ") + display +
               " (run with QT_QPA_PLATFORM=offscreen to draw without a screen)";
    return ok;
}

} // namespace

bool StartQtApplication(int* argc, char** argv, std::string* error) {
    QCoreApplication* existing = QCoreApplication::instance();
    if (existing && !qobject_cast<QApplication*>(existing)) {
        if (error)
            *error = "a Qt application without widgets exists already; the program's start "
                     "makes its one Qt application with StartQtApplication";
        return false;
    }
    if (!existing) {
        std::string why;
        if (!DisplayReachable(&why)) {
            if (error)
                *error = why;
            return false;
        }
        QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
            Qt::HighDpiScaleFactorRoundingPolicy::Round);
        // Qt keeps a reference to the argument count for the application's life.
        static int fallbackArgc = 1;
        static char name[] = "noxtel";
        static char* fallbackArgv[] = {name, nullptr};
        int& ac = argc ? *argc : fallbackArgc;
        char** av = argc ? argv : fallbackArgv;
        new QApplication(ac, av);
    }
    return true;
}

bool StartWindowHost(int* argc, char** argv, std::string* error) {
    if (WindowHost* running = host::QtWindowHost()) {
        SetWindowHost(running);
        return true;
    }
    if (!StartQtApplication(argc, argv, error))
        return false;
    WindowHost* windowHost = host::StartQtWindowHost();
    SetWindowHost(windowHost);
    HostMetrics m = windowHost->Metrics();
    SetScreenSize(m.screenWidth, m.screenHeight);
    return true;
}

bool WindowHostRunning() {
    return host::QtWindowHost() && GetWindowHost() == host::QtWindowHost();
}
