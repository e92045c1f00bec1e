#include "cli/render_session.h"

#include <algorithm>

#include "cli/command.h"
#include "cli/output.h"
#include "options/start_options.h"
#include "platform/user/headless.h"
#include "platform/user/user.h"
#include "window/client_area.h"
#include "window/star_map_app.h"
#include "window/star_map_window.h"

namespace {

// The application whose main window starts in the state of the command's options (set before
// the window computes anything, so that it rebuilds and paints once), in the chart style asked
// for, created with the outer size that gives the client area asked for.
class SessionApp : public StarMapApp {
  public:
    explicit SessionApp(const SceneOptions& options)
        : StarMapApp(kStarMapAppName), options_(options) {
        SetStartState(StartStateOf(options));
        // The bar only where it shows, over --window's area or in the whole window.
        SetButtonBar(options.WholeWindow || options.Outer || options.Frame);
    }

    void InitMainWindow() override {
        StarMapApp::InitMainWindow();
        static_cast<StarMapWindow*>(MainWindow)
            ->SetChartStyle(options_.PrintStyle ? ChartStyle::Print : ChartStyle::Screen);
        WindowAttributes& attr = MainWindow->Attr;
        attr.X = 0;
        attr.Y = 0;
        attr.W = options_.Width + 2 * GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXVSCROLL);
        attr.H = options_.Height + 2 * GetSystemMetrics(SM_CYFRAME) +
                 GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU) +
                 GetSystemMetrics(SM_CYHSCROLL);
    }

  private:
    const SceneOptions options_;
};

} // namespace

RenderSession::RenderSession() = default;
// A session lasts as long as noxsky's process, which ends without taking it apart (cli/main.cpp):
// the window, its application and their catalogues are left to the operating system.
RenderSession::~RenderSession() {
    if (!kTearDownAtExit)
        (void)app_.release();
}

StarMapWindow& RenderSession::Window() const {
    return *static_cast<StarMapWindow*>(app_->MainWindow);
}

bool RenderSession::Open(const SceneOptions& options, std::string& error) {
    SetDisplaySize(SceneScreenWidth(options), std::max(options.Height, 1));

    app_ = std::make_unique<SessionApp>(options);
    // The map alone is never shown: the window paints its own framebuffer once, in its first
    // rebuild, and showing it would only paint the same pixels again. The whole client area
    // (--window) is shown, so that its child windows (the button bar) paint too.
    app_->CmdShow = options.WholeWindow || options.Outer || options.Frame ? SW_SHOWNORMAL : SW_HIDE;
    app_->InitApplication();
    app_->InitInstance();
    if (app_->MainWindow == nullptr || app_->MainWindow->HWindow == nullptr) {
        error = "the main window could not be created";
        return false;
    }
    DispatchPendingMessages();
    if (!FitClientArea(Window().HWindow, options.Width, options.Height)) {
        error = "the client area cannot be made " + std::to_string(options.Width) + "x" +
                std::to_string(options.Height);
        return false;
    }
    return true;
}

std::optional<int> StartRenderCommand(const char* usage, int argc, char** argv,
                                      const OptionTable& table,
                                      const std::function<OptionRefusal()>& check,
                                      const SceneOptions& options, RenderSession& session) {
    if (const std::optional<int> status =
            ReadSceneCommand("render", usage, argc, argv, table, check))
        return status;
    std::string error;
    if (!session.Open(options, error)) {
        PrintError("render", error);
        return kFailureStatus;
    }
    return std::nullopt;
}
