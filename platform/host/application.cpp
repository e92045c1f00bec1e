// The application's life on Qt: the display check, the program's one QApplication (made once, by
// whoever starts first, and never replaced), and the window host put under the window manager.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <xcb/xcb.h>

#include "platform/gdi/gdi.h"
#include "platform/host/host.h"
#include "platform/host/host_internal.h"

namespace {

std::string programName = program_invocation_short_name; // until argv[0] says
void (*startFailureReport)(const std::string& error) = nullptr;

// Says why the program cannot go on and ends it with status 1, from where returning is not
// possible (inside Qt's construction or its event delivery).
[[noreturn]] void EndWithError(const std::string& error, bool starting) {
    if (starting && startFailureReport)
        startFailureReport(error);
    else
        std::fprintf(stderr, "%s: %s\n", programName.c_str(), error.c_str());
    std::fflush(nullptr);
    std::_Exit(1);
}

// Qt ends the program when its platform plugin cannot start (no plugin of that name, no
// compositor behind WAYLAND_DISPLAY, a display that went away): while the application is being
// made, that fatal message becomes the clear error and status 1 instead of an abort.
QtMessageHandler previousHandler = nullptr;
void StartMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        if (previousHandler)
            previousHandler(type, context, text);
        return;
    }
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    EndWithError(std::string("cannot start Qt's display platform") +
                     (platform && *platform ? std::string(" '") + platform + "'" : std::string()) +
                     " (run with QT_QPA_PLATFORM=offscreen to draw without a screen)",
                 true);
}

// The program's Qt application. An allocation that fails while Qt delivers an event to one of
// our windows ends the program with a clear message, never an abort from an exception Qt cannot
// carry.
class ProgramApplication : public QApplication {
  public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::bad_alloc&) {
            EndWithError("out of memory", false);
        }
    }
};

// Whether a display can be reached before Qt is asked (Qt aborts the program otherwise). The
// X connection that proves it is handed back open in `keep`: a server with no other client
// resets when its last client leaves, and would then refuse the connection Qt makes next.
bool DisplayReachable(std::string* why, xcb_connection_t** keep) {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::string p = platform ? platform : "";
    if (!p.empty() && p.rfind("xcb", 0) != 0 && p.rfind("wayland", 0) != 0)
        return true; // offscreen, vnc, minimal, ...: nothing to connect to
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (p.rfind("wayland", 0) == 0 || (p.empty() && wayland && *wayland)) {
        if (wayland && *wayland) {
            // Qt falls back to X when no compositor answers; an X display then stays held too.
            const char* display = std::getenv("DISPLAY");
            if (p.empty() && display && *display) {
                xcb_connection_t* connection = xcb_connect(display, nullptr);
                if (xcb_connection_has_error(connection) == 0)
                    *keep = connection;
                else
                    xcb_disconnect(connection);
            }
            return true;
        }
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
    const bool ok = error == 0;
    if (ok)
        *keep = connection;
    else
        xcb_disconnect(connection);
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
        xcb_connection_t* check = nullptr;
        if (!DisplayReachable(&why, &check)) {
            if (error)
                *error = why;
            return false;
        }
        if (argc && *argc > 0 && argv[0]) {
            const char* slash = std::strrchr(argv[0], '/');
            programName = slash ? slash + 1 : argv[0];
        }
        QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
            Qt::HighDpiScaleFactorRoundingPolicy::Round);
        // Qt keeps a reference to the argument count for the application's life.
        static int fallbackArgc = 1;
        static char* fallbackArgv[] = {program_invocation_name, nullptr};
        int& ac = argc ? *argc : fallbackArgc;
        char** av = argc ? argv : fallbackArgv;
        previousHandler = qInstallMessageHandler(StartMessageHandler);
        new ProgramApplication(ac, av);
        qInstallMessageHandler(previousHandler);
        // Qt holds its own connection now.
        if (check)
            xcb_disconnect(check);
    }
    return true;
}

void SetStartFailureReport(void (*report)(const std::string& error)) {
    startFailureReport = report;
}

bool StartWindowHost(int* argc, char** argv, std::string* error) {
    if (SurfaceHost* running = host::QtSurfaceHost()) {
        SetSurfaceHost(running);
        return true;
    }
    if (!StartQtApplication(argc, argv, error))
        return false;
    SurfaceHost* surfaceHost = host::StartQtSurfaceHost();
    const HostScreen screen = surfaceHost->Screen();
    SetScreenSize(screen.width, screen.height);
    SetSurfaceHost(surfaceHost);
    return true;
}

bool WindowHostRunning() {
    return host::QtSurfaceHost() && GetSurfaceHost() == host::QtSurfaceHost();
}
